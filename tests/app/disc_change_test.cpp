// A disc taken out by hand (the tray's own button, plavona-drive eject) and another put in: the
// player forgets the old disc as it does after its own Eject, and the new one arrives stopped.
#include <functional>

#include "device/mci.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_model.h"
#include "player_fixture.h"

namespace {

constexpr const char* kThreeTracks = "0:20.00,0:35.00,0:12.40";
constexpr const char* kTwoTracks = "0:25.00,0:30.00";

class DiscChange : public PlayerScenario {
  protected:
    // The test's own title pane and song list, and a two-entry program ready for program mode.
    void StartThreeTracks() {
        PlayerWindows windows;
        auto pane = std::make_unique<EditableTitlePane>();
        auto songs = std::make_unique<EditableSongList>();
        // Keep raw pointers to the panes before they are moved into windows; after the move the
        // unique_ptrs are empty, so these two lines must come first. The later helpers and the
        // checks all read the fields through pane_ and songs_.
        pane_ = pane.get();
        songs_ = songs.get();
        windows.titlePane = std::move(pane);
        windows.songList = std::move(songs);
        windows.program = std::make_unique<ScriptedProgram>(
            std::vector<std::pair<int16_t, int>>{{3, 12}, {2, 35}});
        Start(kThreeTracks, std::move(windows));
        // Only the image file is made here. The drive still holds the three-track disc, and
        // secondDisc_ is inserted later by KnowTheSecondDisc or by the test itself.
        secondDisc_ = drive().MakeImage("SECOND.cue", kTwoTracks);
        Poll();
        ASSERT_EQ(Caption(), "Plavona - Stopped ");
    }

    // Puts the two-track disc in the library with an artist and a song title, then the
    // three-track disc back in the drive.
    void KnowTheSecondDisc() {
        // Each drive change is followed by Poll(), because the player only learns of an eject or
        // insert when it polls.
        drive().Eject();
        Poll();
        drive().Insert(secondDisc_);
        Poll();
        pane_->artist = "Known Artist";
        songs_->titles[0] = "Known Song";
        // Saves a record for the disc now in the drive, the two-track one. The count of 1 confirms
        // that exactly this record exists before the first disc returns.
        window().RunCommand(kSaveDiskInfoItem);
        ASSERT_EQ(state().libraryRecordCount, 1);
        drive().Eject();
        Poll();
        // drive().image() is the three-track disc's image, so this restores the starting disc.
        drive().Insert(drive().image());
        Poll();
        ASSERT_EQ(state().tracksOnDisc, 3);
    }

    // Sets up program mode directly: it edits the menu, sets the flag and starts the program
    // timer, asserting each step rather than going through a player command.
    void EnterProgramMode() {
        MenuModel* menu = window().MenuBar()->shown();
        ASSERT_TRUE(menu->Modify(kProgramTracksItem, kContinuousPlayItem, "&Continuous Play"));
        ASSERT_TRUE(
            menu->InsertBefore(kContinuousPlayItem, kReviewProgramItem, "Re&view Program..."));
        state().programMode = true;
        ASSERT_TRUE(SetTimer(&window(), PlayerWindow::kProgramTimer, 3000));
    }

    void TypeAboutTheDisc() {
        pane_->artist = "Typed Artist";
        pane_->title = "Typed Title";
        // One typed title per track of the three-track disc, numbered from 1.
        for (int k = 0; k < 3; ++k) {
            songs_->titles[k] = "Typed Song " + std::to_string(k + 1);
        }
    }

    std::filesystem::path secondDisc_;
};

// One way the first disc could be left before it is pulled out. before runs after
// StartThreeTracks, and after KnowTheSecondDisc when secondDiscKnown is true. The second disc's
// texts are expected from the library only in those cases.
struct RemovalCase {
    const char* name;
    std::function<void()> before;  // what the user did with the three-track disc
    bool secondDiscKnown;
};

TEST_F(DiscChange, TheNextDiscArrivesStoppedAtTrackOneWithOnlyItsOwnTexts) {
    const RemovalCase cases[] = {
        {"stopped after Skip Prev", [this] { window().RunCommand(kSkipBackButton); }, false},
        {"stopped after Skip Next", [this] { window().RunCommand(kSkipForwardButton); }, true},
        {"playing",
         [this] {
             window().RunCommand(kPlayButton);
             Poll();
         },
         true},
        {"playing track 3 after a skip",
         [this] {
             window().RunCommand(kPlayButton);
             window().RunCommand(kSkipBackButton);
             Poll();
         },
         false},
        {"paused",
         [this] {
             window().RunCommand(kPlayButton);
             Poll();
             window().RunCommand(kPauseButton);
             Poll();
         },
         true},
        {"in program mode, playing",
         [this] {
             EnterProgramMode();
             window().RunCommand(kPlayButton);
             Poll();
         },
         false},
        {"in program mode, stopped after a skip",
         [this] {
             EnterProgramMode();
             window().RunCommand(kSkipForwardButton);
         },
         false},
        {"with Disk Repeat, playing",
         [this] {
             window().RunCommand(kDiskRepeatItem);
             window().RunCommand(kPlayButton);
             Poll();
         },
         true},
        {"with Track Repeat, playing the last track",
         [this] {
             window().RunCommand(kTrackRepeatItem);
             window().RunCommand(kSkipBackButton);
             window().RunCommand(kPlayButton);
             Poll();
         },
         true},
        {"with titles typed and saved",
         [this] {
             TypeAboutTheDisc();
             window().RunCommand(kSaveDiskInfoItem);
         },
         false},
        {"with only song titles, saved through the Eject question",
         [this] {
             songs_->titles[2] = "Third Song";
             window().RunCommand(kEjectButton);  // the box's first answer: Yes
             Poll();
             // Putting the same disc back and finding "Third Song" shows that the Yes answer
             // stored the title in the library before the disc went.
             drive().Insert(drive().image());
             Poll();
             ASSERT_EQ(songs_->titles[2], "Third Song");
         },
         false},
    };
    // Each case starts afresh with StartThreeTracks and ends with TearDown, so no flags or library
    // records carry over into the next case.
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartThreeTracks();
        if (c.secondDiscKnown) {
            KnowTheSecondDisc();
        }
        c.before();
        // Baseline box count, so the later comparisons catch any box raised by the removal, the
        // insertion or the following Play.
        const size_t boxesBefore = boxes_.shown.size();

        drive().Eject();
        Poll();
        EXPECT_EQ(Caption(), "Plavona - No Disk ");
        // Both repeat flags are cleared on removal, including the cases that turned one of them
        // on.
        EXPECT_FALSE(Checked(kDiskRepeatItem));
        EXPECT_FALSE(Checked(kTrackRepeatItem));
        drive().Insert(secondDisc_);
        Poll();
        // A second poll before the checks, so the stopped state must still hold after the player
        // has polled the new disc again.
        Poll();

        EXPECT_EQ(Caption(), "Plavona - Stopped ");
        EXPECT_FALSE(DrivePlaying());
        EXPECT_FALSE(state().playStarted);
        EXPECT_FALSE(state().diskRepeat);
        EXPECT_FALSE(state().trackRepeat);
        EXPECT_FALSE(state().programMode);
        EXPECT_FALSE(state().startPending);
        EXPECT_EQ(state().tracksOnDisc, 2);
        // The second disc starts at track 1 whatever track the first had reached, for example
        // track 3 after a Skip Prev from track 1.
        EXPECT_EQ(state().currentTrack, 1);
        EXPECT_EQ(state().nextTrack, 1);
        EXPECT_TRUE(ButtonOn(kPlayButton));
        if (c.secondDiscKnown) {
            EXPECT_EQ(pane_->artist, "Known Artist");
            EXPECT_EQ(songs_->titles[0], "Known Song");
        } else {
            EXPECT_EQ(pane_->artist, "");
            EXPECT_EQ(pane_->title, "");
            for (int k = 0; k < kMaxTracks; ++k) {
                EXPECT_EQ(songs_->titles[k], "") << "song " << k + 1;
            }
        }
        // Nothing the user typed about the first disc is offered for the second.
        EXPECT_TRUE(window().CanClose());
        EXPECT_EQ(boxes_.shown.size(), boxesBefore);

        // Play on the new disc starts track 1 without raising any box.
        window().RunCommand(kPlayButton);
        EXPECT_EQ(boxes_.shown.size(), boxesBefore);
        EXPECT_TRUE(DrivePlaying());
        EXPECT_EQ(DriveTrack(), 1);
        Poll();
        // Only the first 16 characters are compared, since the rest of the playing caption changes
        // as the disc plays.
        EXPECT_EQ(Caption().left(16), "Plavona Playing ");
        EXPECT_TRUE(ButtonOn(kStopButton));
        TearDown();
    }
}

TEST_F(DiscChange, PlayOfATrackTheDiscDoesNotHaveIsRefusedAndTheControlsStay) {
    StartThreeTracks();
    // Asks for track 3 of a disc said to have two tracks. Play must fail with the out-of-range
    // device error and leave Play, Eject and the Play item usable.
    state().nextTrack = 3;
    state().tracksOnDisc = 2;  // as if the table had been read short
    window().RunCommand(kPlayButton);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].caption, "General Information");
    EXPECT_EQ(boxes_.shown[0].text.toStdString(),
              DeviceFailureText(MCIERR_OUTOFRANGE, ". Failure to play the CD. Error Message: "));
    EXPECT_FALSE(DrivePlaying());
    EXPECT_FALSE(state().playStarted);
    EXPECT_TRUE(ButtonOn(kPlayButton));
    EXPECT_TRUE(ButtonOn(kEjectButton));
    EXPECT_FALSE(Grayed(kPlayItem));
}

struct RepeatCase {
    const char* name;
    const char* tracks;
    int skipsBack;  // from track 1 while stopped, to reach the last track
    int16_t repeated;
};

TEST_F(DiscChange, TrackRepeatRepeatsTheLastTrackAndTheOnlyTrack) {
    const RepeatCase cases[] = {
        {"last of three", kThreeTracks, 1, 3},
        {"one-track disc", "0:10.00", 0, 1},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.tracks);
        Poll();
        window().RunCommand(kTrackRepeatItem);
        for (int i = 0; i < c.skipsBack; ++i) {
            window().RunCommand(kSkipBackButton);
        }
        window().RunCommand(kPlayButton);
        ASSERT_EQ(DriveTrack(), c.repeated);
        Poll();
        // Two rounds show the track restarts each time the drive stops, not just once.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            Seconds(15);  // past the end of the disc: the drive stops there
            Poll();
            // The restart is checked one tick after the poll that saw the drive stop.
            Ticks(1);
            EXPECT_TRUE(DrivePlaying());
            EXPECT_EQ(DriveTrack(), c.repeated);
            // trackTable is indexed by the track number itself, so repeated 3 reads trackTable[3].
            const TrackTimes& start = state().trackTable[c.repeated];
            const DiscPosition at = DrivePosition();
            // Positions are compared in whole seconds, so only the track's start second must
            // match.
            EXPECT_EQ(at.minutes * 60 + at.seconds, start.startMin * 60 + start.startSec);
            EXPECT_TRUE(state().trackRepeat);
            Poll();
            EXPECT_EQ(Caption().left(16), "Plavona Playing ");
            EXPECT_EQ(state().currentTrack, c.repeated);
        }
        // Neither repeat round may raise any box.
        EXPECT_TRUE(boxes_.shown.empty());
        TearDown();
    }
}

}  // namespace
