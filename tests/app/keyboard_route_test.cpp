// The keyboard's way through the player: the artist field first for a disc the library does not
// know, Tab and Shift+Tab through every field and usable button and round again, F6 from group to
// group.
#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <QTest>

#include "app/bitmap_button.h"
#include "library/library.h"
#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "library_ui/disks_window.h"
#include "library_ui/song_list_window.h"
#include "library_ui/song_title_edit.h"
#include "library_ui/track_button.h"
#include "platform/menu_bar_view.h"
#include "player_fixture.h"

namespace {

class KeyboardRoute : public PlayerScenario {
  protected:
    void StartShown(const std::string& tracks = "0:20.00,0:35.00,0:12.40") {
        Start(tracks);
        window().show();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        Poll();
    }
    SongListWindow* List() { return window().findChild<SongListWindow*>(); }
    DiskTitlePane* Pane() { return window().findChild<DiskTitlePane*>(); }
    QWidget* Focused() { return QApplication::focusWidget(); }
    QString Name(QWidget* w) {
        if (w == nullptr) {
            return "(none)";
        }
        return w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
    }
    // Where the focus is after each of `count` presses of `key`.
    QStringList Route(int count, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QStringList names;
        for (int k = 0; k < count; ++k) {
            QTest::keyClick(Focused(), key, modifiers);
            names << Name(Focused());
        }
        return names;
    }
};

TEST_F(KeyboardRoute, AnUnknownDiscStartsInTheArtistField) {
    StartShown();
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Focused(), Pane()->ArtistEdit());
}

TEST_F(KeyboardRoute, TabGoesThroughEveryFieldAndUsableButtonAndRoundAgain) {
    StartShown();
    ASSERT_EQ(Focused(), Pane()->ArtistEdit());
    // Stopped: Play, the skips and Eject can be used; Stop and Pause are off and passed over.
    const QStringList forward = Route(12, Qt::Key_Tab);
    EXPECT_EQ(forward, (QStringList{"Title", "Song title 1", "Song title 2", "Song title 3", "1",
                                    "2", "3", "Play", "Prev", "Next", "Eject", "Artist"}));
    EXPECT_EQ(Route(5, Qt::Key_Backtab, Qt::ShiftModifier),
              (QStringList{"Eject", "Next", "Prev", "Play", "3"}));
    EXPECT_EQ(Route(4, Qt::Key_Backtab, Qt::ShiftModifier),
              (QStringList{"2", "1", "Song title 3", "Song title 2"}));
    // The arrows still go round inside the song list.
    List()->Edit(3)->setFocus();
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), List()->Edit(1));
}

TEST_F(KeyboardRoute, F6GoesFromGroupToGroupAndSpacePressesATransportButton) {
    StartShown();
    ASSERT_EQ(Focused(), Pane()->ArtistEdit());
    EXPECT_EQ(Route(3, Qt::Key_F6), (QStringList{"Song title 1", "Play", "Artist"}));
    EXPECT_EQ(Route(1, Qt::Key_F6, Qt::ShiftModifier), (QStringList{"Play"}));
    QTest::keyClick(Focused(), Qt::Key_Space);
    EXPECT_TRUE(state().playing);
}

TEST_F(KeyboardRoute, TheDisksWindowIsOneStopOfTheRoute) {
    StartShown();
    for (const char* artist : {"Abba", "Bach"}) {
        DiscRecord record;
        record.artist = artist;
        record.songCount = 1;
        record.songTable[0].times = TrackTimesOfFrames(150, 75 * (60 + artist[0]));
        ASSERT_TRUE(LibraryAddDisc(record, TrackTableOf(record)).stored);
    }
    state().libraryRecordCount = LibraryRecordCount();
    window().RunCommand(kDiskLibraryItem);
    auto* disks = window().findChild<DisksWindow*>();
    ASSERT_NE(disks, nullptr);
    ASSERT_TRUE(disks->isVisible());
    Pane()->ArtistEdit()->setFocus();
    EXPECT_EQ(Route(2, Qt::Key_Tab), (QStringList{"Title", "Disk Library"}));
    EXPECT_TRUE(disks->FocusCueShown()) << "reached by the keyboard";
    EXPECT_EQ(Route(1, Qt::Key_Tab), (QStringList{"Play"}));
    EXPECT_EQ(Route(1, Qt::Key_F6, Qt::ShiftModifier), (QStringList{"Disk Library"}));
}

// After a command the keyboard stays on the control the person was on, or, where the command
// turned that control off, goes to the one they would use next: never to the song list's frame,
// which a screen reader has nothing to read in.
TEST_F(KeyboardRoute, AfterSaveDiskInfoOrPlayTheKeyboardStaysOnAControl) {
    StartShown();
    ASSERT_EQ(Focused(), Pane()->ArtistEdit());
    QTest::keyClicks(Focused(), "Miles");
    QAction* save = window().MenuBar()->Action(kSaveDiskInfoItem);
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_EQ(LibraryRecordCount(), 1);
    EXPECT_EQ(Focused(), Pane()->ArtistEdit());

    // Play pressed with Space on its button.
    EXPECT_EQ(Route(2, Qt::Key_F6), (QStringList{"Song title 1", "Play"}));
    QTest::keyClick(Focused(), Qt::Key_Space);
    ASSERT_TRUE(state().playing);
    auto* button = qobject_cast<BitmapButton*>(Focused());
    ASSERT_NE(button, nullptr) << Name(Focused()).toStdString();
    EXPECT_TRUE(button->Enabled()) << Name(button).toStdString();

    // Play from the menu, with the keyboard on a song's title: it stays there.
    window().MenuBar()->Action(kStopItem)->trigger();
    Poll();
    List()->Edit(2)->setFocus();
    QAction* play = window().MenuBar()->Action(kPlayItem);
    ASSERT_TRUE(play != nullptr && play->isEnabled());
    play->trigger();
    ASSERT_TRUE(state().playing);
    EXPECT_EQ(Focused(), List()->Edit(2));
}

}  // namespace
