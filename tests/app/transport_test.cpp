// The transport commands over the virtual drive: skips, pause and resume, repeat modes, Stop,
// Eject, a failed play, and commands with the device closed.
#include <QImage>

#include "app/player_panel.h"
#include "player_fixture.h"

namespace {

// StartStopped polls once so the disc is read, then asserts the stopped caption before a test
// sends any command.
class Transport : public PlayerScenario {
  protected:
    // A three-track disc, read and stopped.
    void StartStopped(const std::string& tracks = "0:20.00,0:35.00,0:12.40") {
        Start(tracks);
        Poll();
        ASSERT_EQ(Caption(), "Plavona - Stopped ");
    }
    // Renders the panel's surface, so two pictures show whether the panel redrew.
    QImage PanelPicture() { return window().Panel()->Surface().toImage(); }
};

// playing decides whether expectedTrack is checked on the drive or as nextTrack. currentTrack is
// checked in both cases.
struct SkipCase {
    const char* name;
    bool playing;
    int command;
    int skips;
    int16_t expectedTrack;
};

TEST_F(Transport, SkipsWrapAroundTheDiscWhilePlayingAndWhileStopped) {
    // On three tracks, three forward skips from track 1 go 2, 3, then wrap to 1. One back skip
    // from track 1 wraps to 3.
    const SkipCase cases[] = {
        {"forward past the last track, playing", true, kSkipForwardButton, 3, 1},
        {"back past the first track, playing", true, kSkipBackButton, 1, 3},
        {"forward past the last track, stopped", false, kSkipForwardButton, 3, 1},
        {"back past the first track, stopped", false, kSkipBackButton, 1, 3},
        {"forward by one, stopped", false, kSkipForwardButton, 1, 2},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartStopped();
        if (c.playing) {
            window().RunCommand(kPlayButton);
            Poll();
        }
        for (int i = 0; i < c.skips; ++i) {
            window().RunCommand(c.command);
        }
        if (c.playing) {
            EXPECT_TRUE(DrivePlaying());
            EXPECT_EQ(DriveTrack(), c.expectedTrack);
        } else {
            EXPECT_FALSE(DrivePlaying());
            EXPECT_EQ(state().nextTrack, c.expectedTrack);
        }
        EXPECT_EQ(state().currentTrack, c.expectedTrack);
        // Torn down by hand so each case starts on a fresh player.
        TearDown();
    }
}

// A skip while stopped redraws the panel and moves the next play, but sends nothing to the drive,
// whose seconds stay the same.
TEST_F(Transport, ASkipWhileStoppedMovesThePanelAndTheNextPlayButNotTheDrive) {
    StartStopped();
    const QImage before = PanelPicture();
    const DiscPosition drivePosition = DrivePosition();
    window().RunCommand(kSkipForwardButton);
    EXPECT_NE(PanelPicture(), before);
    EXPECT_FALSE(DrivePlaying());
    EXPECT_EQ(DrivePosition().seconds, drivePosition.seconds);

    // The poll sets currentTrack to 2 and raises skippedWhileStopped. The next Play starts on
    // track 2, and the poll after it clears the flag.
    Poll();
    EXPECT_EQ(state().currentTrack, 2);
    EXPECT_TRUE(state().skippedWhileStopped);

    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 2);
    Poll();
    EXPECT_EQ(state().currentTrack, 2);
    EXPECT_FALSE(state().skippedWhileStopped);
}

TEST_F(Transport, PauseDisablesTheSkipsAndResumeEnablesThemAndPlaysOn) {
    StartStopped();
    window().RunCommand(kPlayButton);
    Seconds(4);
    Poll();
    window().RunCommand(kPauseButton);
    EXPECT_FALSE(ButtonOn(kSkipBackButton));
    EXPECT_FALSE(ButtonOn(kSkipForwardButton));
    EXPECT_FALSE(Grayed(kResumeItem));
    EXPECT_TRUE(Grayed(kPauseItem));

    // While paused the skip item is ignored: still paused, still on track 1.
    window().RunCommand(kSkipNextItem);  // does nothing while paused
    EXPECT_TRUE(state().paused);
    EXPECT_EQ(DrivePosition().track, 1);

    window().RunCommand(kPauseButton);
    EXPECT_TRUE(ButtonOn(kSkipBackButton));
    EXPECT_TRUE(ButtonOn(kSkipForwardButton));
    EXPECT_TRUE(Grayed(kResumeItem));
    EXPECT_FALSE(Grayed(kPauseItem));
    // Track 1 starts at 0:02 and 4 seconds played before the pause, so resuming continues at 6
    // seconds, and one more second gives 7.
    EXPECT_EQ(DrivePosition().seconds, 2 + 4);
    Seconds(1);
    EXPECT_EQ(DrivePosition().seconds, 2 + 5);
}

TEST_F(Transport, ResumeItemTogglesPauseLikeThePauseItem) {
    StartStopped();
    window().RunCommand(kPlayButton);
    Poll();
    window().RunCommand(kResumeItem);
    EXPECT_TRUE(state().paused);
    window().RunCommand(kResumeItem);
    EXPECT_FALSE(state().paused);
    window().RunCommand(kPauseItem);
    EXPECT_TRUE(state().paused);
}

// Disk repeat grays Track Repeat, and Stop clears disk repeat. Track repeat stays set across a
// Stop and is cleared only by Eject.
TEST_F(Transport, StopEndsDiskRepeatWhileTrackRepeatSurvivesStopButNotEject) {
    StartStopped();
    window().RunCommand(kDiskRepeatItem);
    EXPECT_TRUE(Checked(kDiskRepeatItem));
    EXPECT_TRUE(Grayed(kTrackRepeatItem));
    window().RunCommand(kPlayButton);
    window().RunCommand(kStopButton);
    EXPECT_FALSE(state().diskRepeat);
    EXPECT_FALSE(Checked(kDiskRepeatItem));
    EXPECT_FALSE(Grayed(kTrackRepeatItem));
    EXPECT_FALSE(DrivePlaying());

    window().RunCommand(kTrackRepeatItem);
    window().RunCommand(kPlayButton);
    window().RunCommand(kStopButton);
    EXPECT_TRUE(state().trackRepeat);
    EXPECT_TRUE(Checked(kTrackRepeatItem));

    window().RunCommand(kEjectButton);
    EXPECT_FALSE(state().trackRepeat);
    EXPECT_FALSE(Checked(kTrackRepeatItem));
}

TEST_F(Transport, TrackRepeatPlaysTheTrackAgainWhenTheDriveMovesOn) {
    // Three 5-second tracks: 6 seconds in, the drive is in track 2, and the poll reports 2. The
    // tick then sends play back to track 1, still playing.
    StartStopped("0:05.00,0:05.00,0:05.00");
    window().RunCommand(kTrackRepeatItem);
    window().RunCommand(kPlayButton);
    Poll();
    Seconds(6);  // into track 2
    Poll();
    EXPECT_EQ(state().currentTrack, 2);
    Ticks(1);
    EXPECT_EQ(state().currentTrack, 1);
    EXPECT_EQ(DriveTrack(), 1);
    EXPECT_TRUE(DrivePlaying());
}

TEST_F(Transport, DiskRepeatStartsAgainAtTrackOneAtTheEndOfTheDisc) {
    // Play starts on track 2 of two 5-second tracks. 6 seconds runs past the disc's end, and disk
    // repeat sends play back to track 1 with the mode kept.
    StartStopped("0:05.00,0:05.00");
    window().RunCommand(kDiskRepeatItem);
    window().RunCommand(kSkipForwardButton);
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 2);
    Poll();
    Seconds(6);  // past the end of the disc
    Poll();
    EXPECT_TRUE(DrivePlaying());
    EXPECT_EQ(DriveTrack(), 1);
    EXPECT_TRUE(state().diskRepeat);
}

TEST_F(Transport, RestartGoesBackToTheStartOfTheCurrentTrack) {
    StartStopped();
    window().RunCommand(kSkipForwardButton);
    window().RunCommand(kPlayButton);
    Seconds(5);
    Poll();
    window().RunCommand(kRestartTrackItem);
    const DiscPosition position = DrivePosition();
    EXPECT_EQ(position.track, 2);
    // trackTable is indexed by track number, so entry 2 holds the start of the current track.
    EXPECT_EQ(position.seconds, state().trackTable[2].startSec);
}

// Eject clears deviceOpen, the track count and the current track at once. The caption shows No
// Disk only after the poll, and no message is raised.
TEST_F(Transport, EjectEmptiesTheDriveAndTheNextPollShowsNoDisk) {
    StartStopped();
    window().RunCommand(kEjectButton);
    EXPECT_FALSE(state().deviceOpen);
    EXPECT_EQ(state().tracksOnDisc, 0);
    EXPECT_EQ(state().currentTrack, 0);
    Poll();
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(Transport, AFailedPlayDisablesEverythingUntilTheNextPoll) {
    StartStopped();
    // The player still believes a disc is present, so Play reaches the empty drive and fails with
    // a General Information box.
    drive().Eject();  // by hand, unseen until the next poll
    window().RunCommand(kPlayButton);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().caption, "General Information");
    // The loops walk every id from Play to Eject, so each button in that range is off and each
    // item grayed. Only the next poll that finds a disc undoes this.
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        EXPECT_FALSE(ButtonOn(id)) << id;
    }
    for (int id = kPlayItem; id <= kEjectItem; ++id) {
        EXPECT_TRUE(Grayed(id)) << id;
    }
    drive().Insert(drive().image());
    Poll();
    EXPECT_TRUE(ButtonOn(kPlayButton));
    EXPECT_FALSE(Grayed(kPlayItem));
}

// With the device closed, every command in the button range leaves the player stopped on next
// track 1 and current track 0, turns no button on, and raises no message.
TEST_F(Transport, CommandsDoNothingWhileTheDeviceIsClosed) {
    Start();
    ASSERT_FALSE(state().deviceOpen);
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        window().RunCommand(id);
        EXPECT_TRUE(state().stopped) << id;
        EXPECT_FALSE(state().playing) << id;
        EXPECT_FALSE(state().paused) << id;
        EXPECT_EQ(state().nextTrack, 1) << id;
        EXPECT_EQ(state().currentTrack, 0) << id;
        EXPECT_FALSE(ButtonOn(id)) << id;
    }
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(Caption(), "Plavona");
}

TEST_F(Transport, ADiscOf99TracksIsPlayedAsFiftyWithoutLosingTheWay) {
    std::string tracks = "0:02.00";
    for (int i = 1; i < 99; ++i) {
        tracks += ",0:02.00";
    }
    StartStopped(tracks);
    // Only 50 of the 99 tracks are taken into the table, so a back skip from track 1 wraps to 50.
    EXPECT_EQ(state().tracksOnDisc, 50);
    window().RunCommand(kSkipBackButton);
    EXPECT_EQ(state().nextTrack, 50);
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 50);
    Seconds(5);  // the drive plays on into tracks the table does not hold
    Poll();
    Ticks(3);
    // Five seconds of 2-second tracks take the drive past track 50. Restart and a forward skip
    // still land on track 1.
    EXPECT_GT(state().currentTrack, 50);
    window().RunCommand(kRestartTrackItem);
    window().RunCommand(kSkipForwardButton);
    EXPECT_EQ(DriveTrack(), 1);
}

}  // namespace
