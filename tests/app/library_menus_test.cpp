// Closing and opening the library switches between the two menus; the items' check marks, gray
// states and the track program's items come across, and the user's tools are in each menu once.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "routing_fixture.h"

namespace {

class LibraryMenus : public CommandRouting {
  protected:
    int ToolItems() {
        int count = 0;
        std::function<void(const std::vector<MenuItem>&)> walk = [&](const auto& items) {
            for (const MenuItem& item : items) {
                count += item.kind == MenuItem::Kind::Command && item.command == kFirstToolItem;
                walk(item.items);
            }
        };
        walk(Menu().popups());
        return count;
    }
    // Puts the program in force as the programming dialog does.
    void EnterProgramMode() {
        ASSERT_TRUE(Menu().Modify(kProgramTracksItem, kContinuousPlayItem, "&Continuous Play"));
        ASSERT_TRUE(
            Menu().InsertBefore(kContinuousPlayItem, kReviewProgramItem, "Re&view Program..."));
        state().programMode = true;
        ASSERT_TRUE(SetTimer(&window(), PlayerWindow::kProgramTimer, 3000));
    }
    // Moves the library's files aside (`aside`) or back.
    void MoveLibraryFiles(bool aside) {
        const QFileInfo base(QString::fromStdString(window().LibraryPath()));
        QDir dir = base.dir();
        const QString hidden = QStringLiteral("aside-");
        const QString pattern = (aside ? QString() : hidden) + base.fileName() + ".*";
        const QStringList files = dir.entryList({pattern}, QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        for (const QString& name : files) {
            const QString target = aside ? hidden + name : name.mid(hidden.size());
            ASSERT_TRUE(dir.rename(name, target)) << name.toStdString();
        }
    }
};

TEST_F(LibraryMenus, ClosingWhileTheDisksWindowShowsBringsTheSongListBack) {
    StartReady();
    window().RunCommand(kCdPollingItem);
    ShowDisksWindow();
    ASSERT_EQ(ToolItems(), 1);
    calls_.clear();

    window().RunCommand(kCloseDatabaseItem);
    EXPECT_EQ(Menu().name(), "CDPLAYDB");
    EXPECT_FALSE(state().libraryMenu);
    EXPECT_FALSE(state().libraryOpen);
    EXPECT_FALSE(LibraryIsOpen());
    EXPECT_FALSE(disks_->Showing());
    EXPECT_TRUE(songs_->Showing());
    EXPECT_FALSE(state().songListHidden);
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kSongListItem});
    EXPECT_FALSE(Checked(kCdPollingItem));
    EXPECT_FALSE(Grayed(kPlayItem));
    EXPECT_TRUE(Grayed(kStopItem));
    EXPECT_FALSE(Grayed(kFastForwardItem));
    // An open disk edit dialog is settled before the library closes.
    EXPECT_EQ(calls_, (Calls{"disks cancel edit", "tools fill CDPLAYDB"}));
    EXPECT_EQ(ToolItems(), 1);
    EXPECT_NE(window().MenuBar()->Action(kOpenDatabaseItem), nullptr);

    calls_.clear();
    window().RunCommand(kOpenDatabaseItem);
    EXPECT_EQ(Menu().name(), "CDPLAYER");
    EXPECT_TRUE(state().libraryMenu);
    EXPECT_TRUE(state().libraryOpen);
    EXPECT_EQ(state().libraryRecordCount, 1);
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kSongListItem});
    EXPECT_FALSE(Checked(kCdPollingItem));
    EXPECT_FALSE(LibraryPopupEnabled());
    EXPECT_FALSE(Grayed(kSaveDiskInfoItem));
    EXPECT_EQ(calls_, (Calls{"tools fill CDPLAYER"}));
    EXPECT_EQ(ToolItems(), 1) << "the kept menu's tools are not listed twice";
    EXPECT_NE(window().MenuBar()->Action(kCloseDatabaseItem), nullptr);
}

TEST_F(LibraryMenus, TheDisplayShownStaysCheckedAcrossTheSwitch) {
    StartReady();
    window().RunCommand(kWaveItem);
    window().RunCommand(kCloseDatabaseItem);
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kWaveItem});
    EXPECT_TRUE(DisplayShown(DisplayKind::wave));
    EXPECT_FALSE(songs_->Showing());
    window().RunCommand(kStarItem);
    window().RunCommand(kOpenDatabaseItem);
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kStarItem});
    // Left closed, the player ends with its library already shut.
    window().RunCommand(kCloseDatabaseItem);
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kStarItem});
}

TEST_F(LibraryMenus, ClosingDuringProgramModeKeepsTheProgramItems) {
    StartReady({{3, 12}, {1, 20}});
    EnterProgramMode();
    window().RunCommand(kCloseDatabaseItem);
    EXPECT_TRUE(Menu().Contains(kContinuousPlayItem));
    EXPECT_EQ(Menu().Text(kContinuousPlayItem), "&Continuous Play");
    EXPECT_FALSE(Grayed(kContinuousPlayItem));
    EXPECT_TRUE(Menu().Contains(kReviewProgramItem));
    EXPECT_FALSE(Menu().Contains(kProgramTracksItem));
    EXPECT_TRUE(Grayed(kReviewProgramItem)) << "until the next quiet tick";
    Ticks(1);
    EXPECT_FALSE(Grayed(kReviewProgramItem));

    window().RunCommand(kOpenDatabaseItem);
    EXPECT_TRUE(Menu().Contains(kContinuousPlayItem));
    EXPECT_TRUE(Menu().Contains(kReviewProgramItem));
    EXPECT_FALSE(Menu().Contains(kProgramTracksItem));
    EXPECT_FALSE(Grayed(kSaveProgramItem));
    EXPECT_TRUE(Grayed(kLoadProgramItem));

    // Continuous Play in the closed-library menu puts that menu back; the kept one was put
    // back when it was left.
    window().RunCommand(kCloseDatabaseItem);
    window().RunCommand(kContinuousPlayItem);
    EXPECT_FALSE(state().programMode);
    EXPECT_EQ(Menu().Text(kProgramTracksItem), "&Program Tracks...");
    EXPECT_FALSE(Menu().Contains(kReviewProgramItem));
    window().RunCommand(kOpenDatabaseItem);
    EXPECT_EQ(Menu().Text(kProgramTracksItem), "&Program Tracks...");
    EXPECT_FALSE(Menu().Contains(kContinuousPlayItem));
    EXPECT_FALSE(Menu().Contains(kReviewProgramItem));
}

// The kept menu was left with a disc in the drive; opened again without one, the disc's items
// are grayed.
TEST_F(LibraryMenus, OpeningWithoutADiscGraysTheDiscsItems) {
    StartReady();
    ASSERT_FALSE(Grayed(kSaveDiskInfoItem));
    window().RunCommand(kCloseDatabaseItem);
    drive().Eject();
    Poll();
    window().RunCommand(kOpenDatabaseItem);
    ASSERT_EQ(Menu().name(), "CDPLAYER");
    EXPECT_TRUE(Grayed(kSaveDiskInfoItem));
    EXPECT_TRUE(Grayed(kLoadProgramItem));
    EXPECT_TRUE(Grayed(kSaveProgramItem));
    EXPECT_TRUE(Grayed(kSongListItem));
    EXPECT_TRUE(CheckedWindowItems().empty());
}

// A disc's arrival opens a closed library by itself and brings its menu back.
TEST_F(LibraryMenus, ADiscArrivingOpensTheLibraryAndItsMenu) {
    StartReady();
    window().RunCommand(kCdPollingItem);
    window().RunCommand(kCloseDatabaseItem);
    window().RunCommand(kCdPollingItem);
    drive().Eject();
    Poll();
    ASSERT_EQ(Menu().name(), "CDPLAYDB");
    calls_.clear();
    drive().Insert(drive().image());
    Poll();
    EXPECT_TRUE(state().libraryOpen);
    EXPECT_EQ(Menu().name(), "CDPLAYER");
    EXPECT_TRUE(Checked(kCdPollingItem));
    EXPECT_FALSE(Grayed(kSaveDiskInfoItem));
    EXPECT_EQ(calls_, (Calls{"tools fill CDPLAYER"}));
    EXPECT_EQ(ToolItems(), 1);
}

// Its files gone, the library stays closed with its menu, by the menu and at a disc's arrival
// alike, without a word; back, it opens.
TEST_F(LibraryMenus, ALibraryThatCannotOpenLeavesTheClosedMenu) {
    StartReady();
    window().RunCommand(kCloseDatabaseItem);
    MoveLibraryFiles(true);
    window().RunCommand(kOpenDatabaseItem);
    EXPECT_FALSE(state().libraryOpen);
    EXPECT_EQ(Menu().name(), "CDPLAYDB");
    drive().Eject();
    Poll();
    drive().Insert(drive().image());
    Poll();
    EXPECT_FALSE(state().libraryOpen);
    EXPECT_EQ(Menu().name(), "CDPLAYDB");
    EXPECT_TRUE(boxes_.shown.empty());
    MoveLibraryFiles(false);
    window().RunCommand(kOpenDatabaseItem);
    EXPECT_TRUE(state().libraryOpen);
    EXPECT_EQ(Menu().name(), "CDPLAYER");
}

}  // namespace
