// The player with its own title pane and song list: made at a disc's arrival with the record's
// texts, gone at its removal, following the track that plays, and asked for their texts when the
// disc is saved, ejected or the program closes.
#include <QLineEdit>

#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "library_ui/song_list_window.h"
#include "library_ui/song_title_edit.h"
#include "library_ui/track_button.h"
#include "player_fixture.h"

namespace {

// Each test starts from a stopped disc. List and Pane search the player window's children on every
// call, so they return null once a removal has taken the windows away.
class PlayerLists : public PlayerScenario {
  protected:
    // The default gives tracks of 0:20, 0:35 and 0:12.40. A test may pass its own comma-separated
    // lengths, as the fifty-track test does.
    void StartStopped(const std::string& tracks = "0:20.00,0:35.00,0:12.40") {
        Start(tracks);
        Poll();
        ASSERT_EQ(Caption(), "Plavona - Stopped ");
    }
    SongListWindow* List() { return window().findChild<SongListWindow*>(); }
    DiskTitlePane* Pane() { return window().findChild<DiskTitlePane*>(); }
    // The first poll lets the player see the empty drive and drop its panes. The second reads the
    // same image again, and the texts then come back from the library record.
    void ReinsertDisc() {
        drive().Eject();
        Poll();
        drive().Insert(drive().image());
        Poll();
    }
};

TEST_F(PlayerLists, ArrivalMakesThemEmptyForAnUnknownDiscAndRemovalTakesThemAway) {
    StartStopped();
    ASSERT_NE(List(), nullptr);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(List()->height(), 105);
    EXPECT_EQ(Pane()->ArtistEdit()->text(), "");
    EXPECT_EQ(List()->Edit(1)->text(), "");
    // Save Disk Info is enabled with every text empty. The artist rule is checked only when the
    // command runs.
    EXPECT_FALSE(Grayed(kSaveDiskInfoItem));
    drive().Eject();
    Poll();
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Pane(), nullptr);
}

TEST_F(PlayerLists, TextsTypedAndSavedComeBackWithTheDisc) {
    StartStopped();
    Pane()->ArtistEdit()->setText(QStringLiteral("Bj\u00f6rk"));
    Pane()->TitleEdit()->setText(QStringLiteral("Debut"));
    List()->Edit(1)->setText(QStringLiteral("Human Behaviour"));
    window().RunCommand(kSaveDiskInfoItem);
    // No box appears because an artist was given, and the library gains exactly one record.
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(state().libraryRecordCount, 1);
    // The record keeps the artist as single-byte text, so the letter is written as a byte escape
    // here, while the edit compares as a QString.
    EXPECT_EQ(window().Record().artist, "Bj\xF6rk");

    ReinsertDisc();
    EXPECT_EQ(Pane()->ArtistEdit()->text(), QStringLiteral("Bj\u00f6rk"));
    EXPECT_EQ(Pane()->TitleEdit()->text(), QStringLiteral("Debut"));
    EXPECT_EQ(List()->Edit(1)->text(), QStringLiteral("Human Behaviour"));
    // The texts came straight from the record, so nothing counts as changed and CanClose asks
    // nothing.
    EXPECT_TRUE(window().CanClose());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(PlayerLists, SaveDiskInfoWithAnEmptyArtistSaysSoAndSavesNothing) {
    StartStopped();
    Pane()->TitleEdit()->setText(QStringLiteral("Untitled"));
    window().RunCommand(kSaveDiskInfoItem);
    // A title alone is not enough: one box explains why, and the library stays empty.
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "You need to enter at least the Artist's name to save the disk");
    EXPECT_EQ(state().libraryRecordCount, 0);
}

TEST_F(PlayerLists, EjectAsksAboutAChangedSongTitleAndNoEjectsWithoutSaving) {
    StartStopped();
    List()->Edit(2)->setText(QStringLiteral("Venus as a Boy"));
    // Answering No lets the eject go on without saving. The question speaks of song titles because
    // only a song edit changed.
    boxes_.answer = [](const RecordedMessageBox&) { return IDNO; };
    window().RunCommand(kEjectButton);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Save changed Song Titles information?");
    EXPECT_EQ(boxes_.shown[0].caption, "Save CD Info");
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_YESNOCANCEL | MB_ICONQUESTION});
    EXPECT_EQ(state().libraryRecordCount, 0);
    // The device is closed at once, but the list stays until the next poll sees the empty drive.
    EXPECT_FALSE(state().deviceOpen);
    Poll();
    EXPECT_EQ(List(), nullptr);
}

// One close case: which texts to change, and the question CanClose must raise. A null question
// means CanClose must return true with no box.
struct CloseCase {
    const char* name;
    bool artist, title, song;
    const char* question;  // null: nothing is asked
};

TEST_F(PlayerLists, CloseAsksOnlyAboutWhatChangedAndCancelKeepsTheProgram) {
    // Artist and title share one question, so changing either gives the same text. An artist
    // change together with a song change gives the combined question.
    const CloseCase cases[] = {
        {"nothing changed", false, false, false, nullptr},
        {"title", false, true, false, "Save changed Artist and Title information?"},
        {"artist", true, false, false, "Save changed Artist and Title information?"},
        {"song", false, false, true, "Save changed Song Titles information?"},
        {"all", true, false, true, "Save changed Artist, Title and Songs information?"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartStopped();
        if (c.artist) {
            Pane()->ArtistEdit()->setText(QStringLiteral("A"));
        }
        if (c.title) {
            Pane()->TitleEdit()->setText(QStringLiteral("T"));
        }
        if (c.song) {
            List()->Edit(3)->setText(QStringLiteral("S"));
        }
        // Boxes from starting the player are cleared, so the count holds only what CanClose
        // raised.
        boxes_.shown.clear();
        // Cancel must keep the program open and save nothing whenever a question is asked.
        boxes_.answer = [](const RecordedMessageBox&) { return IDCANCEL; };
        const bool closes = window().CanClose();
        if (c.question == nullptr) {
            EXPECT_TRUE(closes);
            EXPECT_TRUE(boxes_.shown.empty());
        } else {
            EXPECT_FALSE(closes);
            ASSERT_EQ(boxes_.shown.size(), 1u);
            EXPECT_EQ(boxes_.shown[0].text, c.question);
            EXPECT_EQ(state().libraryRecordCount, 0);
        }
        // Each case is torn down by hand so the next StartStopped begins fresh. The framework
        // still calls TearDown once more after the test.
        TearDown();
    }
}

TEST_F(PlayerLists, ATrackButtonPlaysItsTrackAndTheHighlightFollowsOnTheNextTick) {
    StartStopped();
    // The click starts track 3 at once and sets playStarted and songChosen.
    List()->Button(3)->click();
    EXPECT_TRUE(DrivePlaying());
    EXPECT_EQ(DriveTrack(), 3);
    EXPECT_TRUE(state().playStarted);
    EXPECT_TRUE(state().songChosen);
    // The poll alone does not move the highlight, which stays on row 1 until the tick runs and
    // clears songChosen.
    Poll();
    EXPECT_EQ(List()->Edit(1)->palette().color(QPalette::Base), QColor(128, 0, 0));
    EXPECT_EQ(List()->Edit(3)->palette().color(QPalette::Base), QColor(192, 192, 192));
    Ticks(1);
    EXPECT_EQ(List()->Edit(3)->palette().color(QPalette::Base), QColor(128, 0, 0));
    EXPECT_EQ(List()->Edit(1)->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_FALSE(state().songChosen);
    EXPECT_EQ(state().shownTrack, 3);
}

TEST_F(PlayerLists, TheHighlightAndTheViewFollowPlayOnAFiftyTrackDisc) {
    std::string tracks;
    for (int n = 0; n < 50; ++n) {
        tracks += n == 0 ? "0:04.00" : ",0:04.00";
    }
    StartStopped(tracks);
    EXPECT_EQ(List()->ScrollRange(), 43);
    // Nine skips while stopped move the next track from 1 to 10, so Play starts there.
    for (int n = 0; n < 9; ++n) {
        window().RunCommand(kSkipForwardButton);
    }
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 10);
    Poll();
    Ticks(1);
    EXPECT_EQ(List()->Edit(10)->palette().color(QPalette::Base), QColor(128, 0, 0));
    EXPECT_TRUE(List()->RowVisible(9));

    // While a row is being edited the mark and the view stay where the user is.
    Seconds(4);
    Poll();
    // After four more seconds the tick moves currentTrack on to 11. With rowToShow set, row 11
    // keeps the plain colour.
    state().rowToShow = 2;
    Ticks(1);
    EXPECT_EQ(state().currentTrack, 11);
    EXPECT_EQ(List()->Edit(11)->palette().color(QPalette::Base), QColor(192, 192, 192));
}

TEST_F(PlayerLists, AProgramLocksTheTrackButtonsAtTheNextTick) {
    StartStopped();
    // The flag is a one-shot request: the next tick disables the track buttons and clears it.
    state().lockTrackButtons = true;
    Ticks(1);
    EXPECT_FALSE(List()->Button(1)->isEnabled());
    EXPECT_FALSE(state().lockTrackButtons);
}

}  // namespace
