// The polling timer over a virtual drive: a disc arriving, playing to its end, pausing, leaving.
#include "app/player_captions.h"
#include "player_fixture.h"
#include "visuals/splash_window.h"

namespace {

using DiscArrival = PlayerScenario;

TEST_F(DiscArrival, IsReadOnceBehindTheWaitWindowAndLeavesTheStoppedCaption) {
    // Before the first Poll the caption is still the bare name, so Start alone does not read the
    // disc; the first Poll does.
    Start("0:20.00,0:35.00,0:12.40");
    EXPECT_EQ(Caption(), "Plavona");
    Poll();
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
    const WindowPlacement placement = window().Placement();
    // The wait window appears at a fixed offset from the player's placement while the disc is
    // read.
    EXPECT_EQ(window().WaitWindowShownAt(), QPoint(placement.x + 110, placement.y + 180));
    EXPECT_EQ(window().DiscReadCount(), 1);
    EXPECT_TRUE(state().discInfoRead);
    EXPECT_EQ(state().tracksOnDisc, 3);
    // Track 2 starts 20 seconds after track 1, which starts after the 2-second lead-in.
    EXPECT_EQ(state().trackTable[1].startSec, 2);
    EXPECT_EQ(state().trackTable[2].startSec, 22);
    // The second entry of the Start string, 0:35.00, becomes trackTable[2].lengthSec, so the table
    // is indexed by track number from 1.
    EXPECT_EQ(state().trackTable[2].lengthSec, 35);
    // A stopped disc leaves Play available and Stop not, and the menu items mirror the buttons:
    // Play enabled, Stop grayed.
    EXPECT_TRUE(ButtonOn(kPlayButton));
    EXPECT_FALSE(ButtonOn(kStopButton));
    EXPECT_FALSE(Grayed(kPlayItem));
    EXPECT_TRUE(Grayed(kStopItem));

    // Later polls of the same disc must not read it again; the read count stays 1 and no message
    // box is raised.
    Poll();
    Poll();
    EXPECT_EQ(window().DiscReadCount(), 1);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(DiscArrival, AnEmptyDriveShowsNoDiskAndAllButtonsOff) {
    // An empty string gives a drive with no disc in it.
    Start("");
    Poll();
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
    // These loops cover every id from kPlayButton to kEjectButton and from kPlayItem to
    // kEjectItem.
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        EXPECT_FALSE(ButtonOn(id)) << id;
    }
    for (int id = kPlayItem; id <= kEjectItem; ++id) {
        EXPECT_TRUE(Grayed(id)) << id;
    }
    EXPECT_EQ(window().DiscReadCount(), 0);
}

TEST_F(DiscArrival, ADiscPutInLaterIsFoundAtTheNextPoll) {
    Start("");
    Poll();
    // A disc inserted after the first poll is picked up by the next one, with its two tracks
    // counted.
    drive().Insert(drive().MakeImage("LATER.cue", "0:30.00,0:30.00"));
    Poll();
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
    EXPECT_EQ(state().tracksOnDisc, 2);
}

using Playing = PlayerScenario;

TEST_F(Playing, ShowsThePlayingCaptionAndStopsAtTheEndOfTheDisc) {
    // Worked trace with the 2-second lead-in: track 1 plays from 2 s to 7 s and track 2 from 7 s
    // to 12 s; 6 s after Play the position is 8 s, which is inside track 2, and 5 s later it is 13
    // s, past the end of the disc.
    Start("0:05.00,0:05.00");
    Poll();
    window().RunCommand(kPlayButton);
    Poll();
    EXPECT_EQ(Caption(), "Plavona Playing ");
    EXPECT_TRUE(state().playing);
    EXPECT_FALSE(ButtonOn(kPlayButton));
    EXPECT_TRUE(ButtonOn(kStopButton));
    EXPECT_FALSE(Grayed(kRestartTrackItem));

    Seconds(6);
    Poll();
    EXPECT_EQ(state().currentTrack, 2);

    Seconds(5);
    Poll();
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
    EXPECT_TRUE(state().stopped);
    EXPECT_FALSE(state().playStarted);
    // At the end of the disc playStarted is cleared and the current track goes back to 1, as after
    // a Stop.
    EXPECT_EQ(state().currentTrack, 1);
}

TEST_F(Playing, TheCaptionIsSetOnlyWhenItChanges) {
    Start("0:20.00");
    Poll();
    window().RunCommand(kPlayButton);
    Poll();
    // CaptionSetCount counts how often the window's caption was actually set.
    const int sets = window().CaptionSetCount();
    Seconds(1);
    Poll();
    // Two polls while playing, with the caption text unchanged, add no sets.
    Poll();
    EXPECT_EQ(window().CaptionSetCount(), sets);
    window().RunCommand(kStopButton);
    Poll();
    Poll();
    // Stopping changes the text once, so exactly one set happens across both polls that follow.
    EXPECT_EQ(window().CaptionSetCount(), sets + 1);
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
}

TEST_F(Playing, TheDiscTurnsOnQuietTicksOnlyWhilePlaying) {
    Start("0:20.00");
    Poll();
    // Ticks with the disc stopped leave the animation frame at 0.
    Ticks(5);
    EXPECT_EQ(state().diskFrame, 0);
    window().RunCommand(kPlayButton);
    Ticks(5);
    // While playing, each tick advances the frame by one and wraps after 4 frames, so 5 ticks end
    // on frame 1.
    EXPECT_EQ(state().diskFrame, 5 % 4);
}

using Pause = PlayerScenario;

TEST_F(Pause, SurvivesTheDrivesStopReportAndResumesFromThePausePosition) {
    Start("0:20.00,0:20.00");
    Poll();
    window().RunCommand(kPlayButton);
    Seconds(7);
    Poll();
    window().RunCommand(kPauseButton);
    EXPECT_TRUE(state().paused);
    const DiscPosition paused = state().pausePosition;
    // Play starts at the 2-second lead-in, so a pause 7 s later records 9 s.
    EXPECT_EQ(paused.seconds, 2 + 7);

    Seconds(5);  // time goes on; the disc does not
    Poll();
    // While paused the drive reports stopped, but these polls must keep the paused flag and the
    // Paused caption, which ends in two spaces.
    Poll();
    EXPECT_TRUE(state().paused);
    EXPECT_EQ(Caption(), "Plavona - Paused  ");

    // A second Pause command resumes the disc, and the drive must be sent back to the saved pause
    // position, not to where the clock has reached.
    window().RunCommand(kPauseButton);
    EXPECT_FALSE(state().paused);
    const DiscPosition resumed = DrivePosition();
    EXPECT_EQ(resumed.minutes, paused.minutes);
    EXPECT_EQ(resumed.seconds, paused.seconds);
    Poll();
    EXPECT_EQ(Caption(), "Plavona Playing ");
}

using DiscRemoval = PlayerScenario;

TEST_F(DiscRemoval, ResetsTheStateAndShowsNoDisk) {
    // StartWithFields also creates the title pane and song list, reachable through pane_ and
    // songs_.
    StartWithFields("0:20.00,0:20.00");
    Poll();
    EXPECT_TRUE(pane_->Exists());
    EXPECT_TRUE(songs_->Exists());
    EXPECT_FALSE(Grayed(kSaveDiskInfoItem));
    window().RunCommand(kPlayButton);
    Seconds(3);
    Poll();
    window().RunCommand(kPauseButton);
    // The disc leaves while paused, so the poll has to clear the paused and playing flags as well
    // as the device and disc-info state.
    drive().Eject();
    Poll();
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
    EXPECT_FALSE(state().deviceOpen);
    EXPECT_FALSE(state().discInfoRead);
    EXPECT_TRUE(state().stopped);
    EXPECT_FALSE(state().playing);
    EXPECT_FALSE(state().paused);
    for (int id = kPlayButton; id <= kEjectButton; ++id) {
        EXPECT_FALSE(ButtonOn(id)) << id;
    }
    EXPECT_TRUE(Grayed(kSongListItem));
    EXPECT_TRUE(Grayed(kSaveDiskInfoItem));
    EXPECT_FALSE(pane_->Exists());
    EXPECT_FALSE(songs_->Exists());

    // Inserting the same image again reads it a second time and recreates the title pane.
    drive().Insert(drive().image());
    Poll();
    EXPECT_TRUE(pane_->Exists());
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
    EXPECT_EQ(window().DiscReadCount(), 2);
}

TEST_F(DiscRemoval, ADeviceThatIsNotReadyIsOpenedAgainAtTheNextPoll) {
    Start("0:20.00");
    Poll();
    const uint16_t device = state().deviceId;
    // Only the flag is cleared; the poll must reopen the device, and the id it ends up with equals
    // the earlier one.
    state().deviceOpen = false;  // as a NOT_READY mode report leaves it
    Poll();
    EXPECT_TRUE(state().deviceOpen);
    EXPECT_EQ(state().deviceId, device);
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
}

using Polling = PlayerScenario;

TEST_F(Polling, OffMeansNoPollNoAnimation) {
    Start("0:20.00");
    Poll();
    window().RunCommand(kPlayButton);
    Poll();
    // The polling item toggles; this second run of it turns polling off.
    window().RunCommand(kCdPollingItem);
    EXPECT_FALSE(Checked(kCdPollingItem));
    const int16_t frame = state().diskFrame;
    drive().Eject();
    // Three poll periods of ticks pass after the eject, yet the caption still reads Playing and
    // the frame does not move, so polling off also stops the animation.
    Ticks(3 * kTicksPerPoll);
    EXPECT_EQ(Caption(), "Plavona Playing ");
    EXPECT_EQ(state().diskFrame, frame);
    EXPECT_EQ(state().pollEvery, PlayerState::kNeverPoll);

    window().RunCommand(kCdPollingItem);
    // Turning polling back on finds the empty drive within one poll period.
    Ticks(kTicksPerPoll);
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
}

TEST_F(Polling, AMinimisedWindowDoesNotPoll) {
    Start("0:20.00");
    window().setWindowState(Qt::WindowMinimized);
    // Ticks while minimised are not counted at all, so tickCount stays 0.
    Ticks(3 * kTicksPerPoll);
    EXPECT_EQ(Caption(), "Plavona");
    EXPECT_EQ(state().tickCount, 0);

    window().setWindowState(Qt::WindowNoState);
    // After the restore the count starts from 0: kTicksPerPoll - 1 ticks leave the caption
    // unchanged and the next tick polls.
    Ticks(kTicksPerPoll - 1);
    EXPECT_EQ(Caption(), "Plavona");
    Ticks(1);
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
}

using Splash = PlayerScenario;

TEST_F(Splash, IsShownAtSetUpAndGoneAfterTheFirstTick) {
    Start("0:20.00");
    ASSERT_NE(window().Splash(), nullptr);
    EXPECT_TRUE(window().Splash()->isVisible());
    EXPECT_EQ(window().Splash()->pos(),
              QPoint(window().Placement().x + 120, window().Placement().y + 155));
    Ticks(1);
    // The first tick destroys the splash, and Splash() then returns null.
    EXPECT_EQ(window().Splash(), nullptr);
}

}  // namespace
