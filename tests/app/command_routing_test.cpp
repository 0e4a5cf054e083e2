// Every command number of the two menus reaches its operation, or the window that carries it out;
// F1 on an open menu asks for the item's help instead; closing and opening the library switches
// the menus and carries their states across; the middle area shows one window at a time.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <functional>

#include "library_ui/song_list_window.h"
#include "library_ui/song_title_edit.h"
#include "playback/program_dialog.h"
#include "playback/segment_play_dialog.h"
#include "print/print_dialog.h"
#include "routing_fixture.h"
#include "support/modal_driver.h"
#include "tools/about_dialog.h"

namespace {

// The commands that hand over to another window's interface, each with what that window heard.
TEST_F(CommandRouting, LibraryToolsAndExportCommandsReachTheirWindows) {
    StartReady();
    ShowDisksWindow();
    disks_->filterChanged = true;
    const struct {
        int command;
        Calls heard;
    } cases[] = {
        {kInformationItem, {"disks information"}},
        // A changed filter rebuilds the disks window, shown as it was.
        {kFilterByCategoryItem, {"disks filter", "disks create 6"}},
        {kExportToTextItem, {"export"}},
        {kAddToolItem, {"tools add CDPLAYER"}},
        {kDeleteToolItem, {"tools delete CDPLAYER"}},
        {kFirstToolItem, {"tools run 937"}},
        {939, {"tools run 939"}},
        {kLastToolItem, {"tools run 941"}},
        {kSortByTitleItem, {"disks repaint"}},
        {kSortByTitleItem, {}},  // the order already chosen: nothing
        {kSortByCategoryItem, {"disks repaint"}},
        {kSortByArtistItem, {"disks repaint"}},
        {kFastForwardItem, {"seek open 2 "}},
        {kFastForwardItem, {"seek focus"}},
    };
    for (const auto& c : cases) {
        calls_.clear();
        EXPECT_TRUE(window().RunCommand(c.command)) << c.command;
        EXPECT_EQ(calls_, c.heard) << c.command;
    }
    EXPECT_TRUE(disks_->Showing());
    EXPECT_TRUE(Grayed(kSegmentPlayItem)) << "grayed while the fast forward window is open";
}

TEST_F(CommandRouting, SortOrderChecksOnlyTheChosenItem) {
    StartReady();
    ShowDisksWindow();
    const struct {
        int command;
        int16_t order;
    } cases[] = {{kSortByCategoryItem, 4}, {kSortByTitleItem, 3}, {kSortByArtistItem, 2}};
    for (const auto& c : cases) {
        window().RunCommand(c.command);
        EXPECT_EQ(state().sortOrder, c.order);
        for (int id : {kSortByArtistItem, kSortByTitleItem, kSortByCategoryItem}) {
            EXPECT_EQ(Checked(id), id == c.command) << c.command << " " << id;
        }
    }
}

TEST_F(CommandRouting, HelpItemsOpenTheirTopics) {
    StartReady();
    const struct {
        int command;
        unsigned helpCommand;
        unsigned long context;
    } cases[] = {
        {kHelpIndexItem, HELP_INDEX, 0},         {kHelpMenusItem, HELP_CONTEXT, 1},
        {kHelpDialogsItem, HELP_CONTEXT, 2},     {kHelpToolsItem, HELP_CONTEXT, 3},
        {kHelpDisksWindowItem, HELP_CONTEXT, 5}, {kHelpSongsWindowItem, HELP_CONTEXT, 6},
        {kHelpOnHelpItem, HELP_HELPONHELP, 0},
    };
    for (const auto& c : cases) {
        help_.calls.clear();
        EXPECT_TRUE(window().RunCommand(c.command));
        ASSERT_EQ(help_.calls.size(), 1u) << c.command;
        EXPECT_EQ(help_.calls[0].file, "PLAVONA.HLP");
        EXPECT_TRUE(help_.calls[0].hasOwner);
        EXPECT_EQ(help_.calls[0].command, c.helpCommand) << c.command;
        EXPECT_EQ(help_.calls[0].data, c.context) << c.command;
    }
}

// The modal dialogs of the menus, each recognised while it runs and then closed.
TEST_F(CommandRouting, DialogCommandsRunTheirDialogs) {
    StartReady();
    const struct {
        int command;
        std::function<bool(QWidget*)> isTheDialog;
    } cases[] = {
        {kAboutItem, [](QWidget* w) { return dynamic_cast<AboutDialog*>(w) != nullptr; }},
        {kPrintItem, [](QWidget* w) { return dynamic_cast<PrintDialog*>(w) != nullptr; }},
        {kSegmentPlayItem,
         [](QWidget* w) { return dynamic_cast<SegmentPlayDialog*>(w) != nullptr; }},
        {kProgramTracksItem, [](QWidget* w) { return dynamic_cast<ProgramDialog*>(w) != nullptr; }},
    };
    for (const auto& c : cases) {
        bool recognised = false;
        ModalDriver driver([&](QWidget* modal) {
            recognised = c.isTheDialog(modal);
            modal->close();
        });
        EXPECT_TRUE(window().RunCommand(c.command)) << c.command;
        EXPECT_TRUE(driver.acted()) << c.command;
        EXPECT_TRUE(recognised) << c.command;
    }
    EXPECT_FALSE(state().programMode);
}

// The Disk and Tools items that the player carries out itself, each with what it changed.
TEST_F(CommandRouting, PlayerItemsChangeThePlayer) {
    StartReady();
    pane_->artist = "Artist";
    const struct {
        int command;
        std::function<bool()> changed;
    } cases[] = {
        {kCdPollingItem, [this] { return !state().pollingOn; }},
        {kCdPollingItem, [this] { return state().pollingOn; }},
        {kTrackRepeatItem, [this] { return state().trackRepeat && Grayed(kDiskRepeatItem); }},
        {kTrackRepeatItem, [this] { return !state().trackRepeat; }},
        {kDiskRepeatItem, [this] { return state().diskRepeat && Checked(kDiskRepeatItem); }},
        {kSaveDiskInfoItem, [] { return LibraryRecordCount() == 1; }},
        // Exit asks the close query: a changed artist is offered for saving; Cancel stays.
        {kExitItem,
         [this] {
             return boxes_.shown.size() == 1 &&
                    boxes_.shown[0].text == "Save changed Artist and Title information?";
         }},
    };
    boxes_.answer = [](const RecordedMessageBox&) { return IDCANCEL; };
    for (const auto& c : cases) {
        if (c.command == kExitItem) {
            pane_->artist = "Changed";
        }
        EXPECT_TRUE(window().RunCommand(c.command)) << c.command;
        EXPECT_TRUE(c.changed()) << c.command;
    }
}

// F1 on any item of both menus gives the help of its popup and carries nothing out; numbers no
// item has are not answered.
TEST_F(CommandRouting, F1OnEveryMenuItemGivesItsHelpInstead) {
    StartReady();
    // The help context of each item's popup; 0: the index.
    const struct {
        int command;
        unsigned long context;
    } items[] = {
        {901, 11}, {902, 12}, {903, 12}, {904, 12}, {905, 12}, {906, 13}, {907, 13},
        {908, 13}, {909, 13}, {910, 13}, {911, 13}, {912, 13}, {913, 0},  {914, 0},
        {915, 11}, {917, 14}, {918, 12}, {919, 14}, {920, 15}, {921, 15}, {922, 15},
        {923, 15}, {924, 15}, {925, 14}, {926, 11}, {927, 11}, {928, 14}, {929, 14},
        {930, 14}, {931, 14}, {932, 14}, {933, 11}, {934, 11}, {935, 15}, {936, 14},
        {937, 14}, {938, 14}, {939, 14}, {940, 14}, {941, 14}, {942, 14}, {943, 0},
        {945, 0},  {946, 0},  {947, 15}, {949, 0},  {950, 0},  {951, 0},  {24340, 0},
    };
    pane_->artist = "Unsaved";  // Exit or Save Disk Info carried out would be seen
    const PlayerState before = state();
    for (const auto& item : items) {
        help_.calls.clear();
        calls_.clear();
        window().MenuHelp(item.command);
        ASSERT_EQ(help_.calls.size(), 1u) << item.command;
        EXPECT_EQ(help_.calls[0].command, item.context != 0 ? HELP_CONTEXT : HELP_INDEX)
            << item.command;
        EXPECT_EQ(help_.calls[0].data, item.context) << item.command;
        EXPECT_TRUE(calls_.empty()) << item.command;
    }
    EXPECT_EQ(state().sortOrder, before.sortOrder);
    EXPECT_EQ(state().pollingOn, before.pollingOn);
    EXPECT_TRUE(state().libraryOpen);
    EXPECT_TRUE(state().stopped);
    EXPECT_FALSE(DrivePlaying());
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(LibraryRecordCount(), 0);
    EXPECT_EQ(Menu().name(), "CDPLAYER");

    // Help asked once; the next command runs again.
    for (int unused : {900, 916, 944, 948, 952}) {
        EXPECT_FALSE(window().RunCommand(unused)) << unused;
    }
    window().RunCommand(kCdPollingItem);
    EXPECT_FALSE(state().pollingOn);
}

}  // namespace

namespace {

using MenuHelpKey = CommandRouting;

// F1 typed on the open menu, as the keyboard sends it: the help of the highlighted item, and the
// item is not carried out.
TEST_F(MenuHelpKey, F1OnPlayGivesTheControlTopicAndDoesNotPlay) {
    StartReady();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const struct {
        int popup;
        int command;
        unsigned helpCommand;
        unsigned long context;
    } cases[] = {
        {2, kPlayItem, HELP_CONTEXT, 13},
        {5, kAboutItem, HELP_INDEX, 0},
        {2, kStopItem, HELP_CONTEXT, 13},  // grayed: help all the same
        {3, kFastForwardItem, HELP_CONTEXT, 14},
    };
    for (const auto& c : cases) {
        help_.calls.clear();
        QMenu* menu = window().MenuBar()->PopupMenu(c.popup);
        menu->popup(QPoint(10, 10));
        menu->setActiveAction(window().MenuBar()->Action(c.command));
        ModalDriver driver([](QWidget* modal) { modal->close(); });
        QTest::keyClick(menu, Qt::Key_F1);
        EXPECT_FALSE(menu->isVisible()) << c.command;
        EXPECT_FALSE(driver.acted()) << c.command;
        ASSERT_EQ(help_.calls.size(), 1u) << c.command;
        EXPECT_EQ(help_.calls[0].command, c.helpCommand) << c.command;
        EXPECT_EQ(help_.calls[0].data, c.context) << c.command;
    }
    EXPECT_FALSE(DrivePlaying());
    EXPECT_TRUE(state().stopped);
    EXPECT_TRUE(calls_.empty());

    // Outside the menus, F1 is the index's shortcut.
    help_.calls.clear();
    QTest::keyClick(&window(), Qt::Key_F1);
    ASSERT_EQ(help_.calls.size(), 1u);
    EXPECT_EQ(help_.calls[0].command, unsigned{HELP_INDEX});
}

}  // namespace

namespace {

using PlayerFocus = PlayerScenario;

// The focus given to the player goes on to the song list while it shows: to the title of its
// first row shown, a control, never the list's frame.
TEST_F(PlayerFocus, FocusOnThePlayerMovesToTheSongList) {
    Start();
    Poll();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().setFocus();
    auto* list = window().findChild<SongListWindow*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list->Edit(1));

    window().RunCommand(kStarItem);
    window().setFocus();
    EXPECT_EQ(QApplication::focusWidget(), &window());
}

}  // namespace
