// The disks window in the player: a disc edited there while it is in the drive is loaded again,
// and a deleted disc leaves the window (closed with the last one). These need "&Disk Libray" to
// reach the player's disks window through the menu's routing.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "library/library.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disks_window.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_commands.h"
#include "player_fixture.h"
#include "support/modal_driver.h"
#include "support/person_input.h"

namespace {

class DisksInPlayer : public PlayerScenario {
  protected:
    // The disc in the drive saved to the library, and the disks window opened over it.
    DisksWindow* SaveAndOpenLibrary() {
        StartWithFields("0:20.00,0:35.00");
        Poll();
        pane_->artist = "Miles Davis";
        pane_->title = "Kind of Blue";
        window().RunCommand(kSaveDiskInfoItem);
        EXPECT_EQ(state().libraryRecordCount, 1);
        window().RunCommand(kDiskLibraryItem);
        auto* disks = window().findChild<DisksWindow*>();
        EXPECT_NE(disks, nullptr);
        if (disks != nullptr) {
            EXPECT_FALSE(disks->isHidden());
            EXPECT_EQ(disks->y(), DisksWindow::kYWithDisc);
            disks->grab();
        }
        return disks;
    }
};

TEST_F(DisksInPlayer, ADiscEditedWhileInTheDriveShowsItsNewTextsOnTheNextTick) {
    DisksWindow* disks = SaveAndOpenLibrary();
    ASSERT_NE(disks, nullptr);
    disks->OpenAt({100, 26 + 5});
    DiskEditDialog* dialog = disks->EditDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->ArtistEdit()->setText("Miles Davis Sextet");
    dialog->SongList()->item(0)->setText("00:20-So What");
    dialog->findChild<QPushButton*>("saveButton")->click();
    EXPECT_TRUE(state().reloadPending);
    Ticks(1);
    EXPECT_FALSE(state().reloadPending);
    EXPECT_EQ(pane_->artist, "Miles Davis Sextet");
    EXPECT_EQ(songs_->titles[0], "So What");
    EXPECT_EQ(window().Record().artist, "Miles Davis Sextet");
}

TEST_F(DisksInPlayer, DeletingTheLastDiscClosesTheWindow) {
    DisksWindow* disks = SaveAndOpenLibrary();
    ASSERT_NE(disks, nullptr);
    disks->OpenAt({100, 26 + 5});
    ASSERT_NE(disks->EditDialog(), nullptr);
    ModalDriver yes([](QWidget* modal) { modal->findChild<QPushButton*>("yesButton")->click(); });
    disks->EditDialog()->Delete();
    EXPECT_EQ(state().libraryRecordCount, 0);
    EXPECT_TRUE(state().recountPending);
    Ticks(1);
    EXPECT_EQ(window().findChild<DisksWindow*>(), nullptr);
    EXPECT_FALSE(state().recountPending);
}

// "&Close CD Database" with a disc open in the edit dialog: the dialog goes through its own Cancel
// while the library can still store what was typed.
TEST_F(DisksInPlayer, ClosingTheLibrarySettlesAnOpenEditDialogFirst) {
    const struct {
        const char* name;
        const char* typed;  // appended to the artist; empty: nothing changed
        const char* answer;
        const char* artistAfter;
    } cases[] = {
        {"changed, Yes", " Sextet", "yesButton", "Miles Davis Sextet"},
        {"changed, No", " Sextet", "noButton", "Miles Davis"},
        {"unchanged", "", nullptr, "Miles Davis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisksWindow* disks = SaveAndOpenLibrary();
        ASSERT_NE(disks, nullptr);
        disks->window()->show();
        QTest::mouseDClick(disks, Qt::LeftButton, {}, QPoint(101, 26 + 6));
        QPointer<DiskEditDialog> dialog = disks->EditDialog();
        ASSERT_FALSE(dialog.isNull());
        QTest::keyClick(dialog->ArtistEdit(), Qt::Key_End);
        QTest::keyClicks(dialog->ArtistEdit(), c.typed);
        QString asked;
        ModalDriver answer([&](QWidget* modal) {
            asked = modal->findChild<QLabel*>("question")->text();
            QTest::mouseClick(modal->findChild<QPushButton*>(c.answer), Qt::LeftButton);
        });
        const size_t boxesBefore = boxes_.shown.size();
        window().RunCommand(kCloseDatabaseItem);
        EXPECT_EQ(answer.acted(), c.answer != nullptr);
        if (c.answer != nullptr) {
            EXPECT_EQ(asked, "Save the changed Disk Information?");
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isNull() || dialog->isHidden());
        EXPECT_FALSE(state().libraryOpen);
        EXPECT_FALSE(LibraryIsOpen());
        EXPECT_EQ(boxes_.shown.size(), boxesBefore) << "no failure shown";

        window().RunCommand(kOpenDatabaseItem);
        ASSERT_TRUE(state().libraryOpen);
        EXPECT_EQ(state().libraryRecordCount, 1);
        DiscRecord stored;
        ASSERT_TRUE(LibraryReadDisc(LibraryFindDisc(state().trackTable, 2).recordNumber, stored));
        EXPECT_EQ(stored.artist, c.artistAfter);
        window().hide();
        TearDown();
    }
}

// Leaving the player with a disc open in the edit dialog (its close box, Disk > Exit; the desktop's
// media controls and the session's end close the window as the close box does): the dialog goes
// through its own Cancel and its question before the player's own questions.
TEST_F(DisksInPlayer, LeavingThePlayerSettlesAnOpenEditDialogFirst) {
    const struct {
        const char* way;
        std::function<void(PlayerWindow&)> leave;
        const char* answer;
        const char* artistAfter;
    } cases[] = {
        {"close box, Yes", [](PlayerWindow& w) { w.windowHandle()->close(); }, "yesButton",
         "Miles Davis Sextet"},
        {"close box, No", [](PlayerWindow& w) { w.windowHandle()->close(); }, "noButton",
         "Miles Davis"},
        {"Exit, Yes", [](PlayerWindow& w) { w.MenuBar()->Action(kExitItem)->trigger(); },
         "yesButton", "Miles Davis Sextet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        DisksWindow* disks = SaveAndOpenLibrary();
        ASSERT_NE(disks, nullptr);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        DoubleClickAsPerson(disks, QPoint(101, 26 + 6));
        QPointer<DiskEditDialog> dialog = disks->EditDialog();
        ASSERT_FALSE(dialog.isNull());
        QTest::keyClick(dialog->ArtistEdit(), Qt::Key_End);
        QTest::keyClicks(dialog->ArtistEdit(), " Sextet");
        QString asked;
        ModalDriver answer([&](QWidget* modal) {
            if (auto* question = modal->findChild<QLabel*>("question")) {
                asked = question->text();
            }
            QTest::mouseClick(modal->findChild<QPushButton*>(c.answer), Qt::LeftButton);
        });
        c.leave(window());
        QCoreApplication::processEvents();
        EXPECT_TRUE(answer.acted());
        EXPECT_EQ(asked, "Save the changed Disk Information?");
        EXPECT_TRUE(dialog.isNull() || dialog->isHidden());
        EXPECT_FALSE(window().isVisible()) << "the player went";
        DiscRecord stored;
        ASSERT_TRUE(LibraryReadDisc(LibraryFindDisc(state().trackTable, 2).recordNumber, stored));
        EXPECT_EQ(stored.artist, c.artistAfter);
        TearDown();
    }
}

}  // namespace
