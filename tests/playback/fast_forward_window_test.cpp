// The fast forward window's steps and thumb in each state of the player, over a drive that is
// where the test puts it and records the plays asked of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/player_seek_host.h"
#include "playback/fast_forward_window.h"
#include "playback/program_fast_forward.h"
#include "playback/seek_bar.h"
#include "recording_device.h"
#include "support/person_input.h"

namespace {

// Track 2 starts at 0:22:10 and lasts 3:05:40, so it ends at 3:27:50; its bar runs 0..186.
constexpr TrackTimes kTrack{0, 22, 10, 3, 5, 40};

// The player's state when the window opens; the two pending kinds differ only in carrying a
// pending start of 1:30:05.
enum class Mode { Playing, Stopped, StoppedPending, Paused, PausedPending };

const char* Name(Mode mode) {
    switch (mode) {
        case Mode::Playing:
            return "playing";
        case Mode::Stopped:
            return "stopped";
        case Mode::StoppedPending:
            return "stopped with a pending start";
        case Mode::Paused:
            return "paused";
        case Mode::PausedPending:
            return "paused with a pending start";
    }
    return "?";
}

// Each test opens a FastForwardWindow over one PlayerState, RecordingDevice and DiscRecord, all
// reached through the PlayerSeekHost, so the tests can read back what the window did to the state
// and the drive.
class FastForwardTest : public ::testing::Test {
  protected:
    // The drive is at 1:00:20 (0:37:10 into the track) when the window opens.
    void Open(Mode mode, const std::string& title = "So What") {
        // Playing, stopped and paused are set exclusively, one per mode.
        state.playing = mode == Mode::Playing;
        state.stopped = mode == Mode::Stopped || mode == Mode::StoppedPending;
        state.paused = mode == Mode::Paused || mode == Mode::PausedPending;
        state.startPending = true;  // left over: opening clears it
        device.position = {2, 1, 0, 20};
        // The window takes the drive's position when it is made, so the position must be set
        // first; it also clears startPending, which is why the pending start below is set only
        // after it.
        window = std::make_unique<FastForwardWindow>(nullptr, host, kTrack, title);
        if (mode == Mode::StoppedPending || mode == Mode::PausedPending) {
            state.startPending = true;
            state.pendingStart = {1, 30, 5};
        }
        // The pause position matches the drive, so a paused step with no pending start begins from
        // 1:00:20.
        state.pausePosition = {2, 1, 0, 20};
    }
    QString Text(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
    QString Offset() const { return Text("offsetText"); }
    int Bar() const { return window->Bar()->value(); }
    // Holding the slider down while moving it and then letting go is what the window takes as a
    // release of the thumb.
    void Release(int value) {
        window->Bar()->setSliderDown(true);
        window->Bar()->setSliderPosition(value);
        window->Bar()->setSliderDown(false);
    }
    PendingStart Pending() const { return state.pendingStart; }

    PlayerState state;
    RecordingDevice device;
    DiscRecord record;
    // The host refers to the three members above it, so they must be declared, and so built,
    // before it.
    PlayerSeekHost host{state, device, record};
    std::unique_ptr<FastForwardWindow> window;
};

// PendingStart has no equality of its own here; the tests compare its three fields.
bool operator==(const PendingStart& a, const PendingStart& b) {
    return a.minutes == b.minutes && a.seconds == b.seconds && a.frames == b.frames;
}

TEST_F(FastForwardTest, OpensOnTheDrivesPositionWithNoPendingStart) {
    Open(Mode::Playing);
    EXPECT_EQ(window->windowTitle(), "Fast Forward / Rewind");
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(Text("titleText"), "So What");
    EXPECT_EQ(Text("zeroText"), "00:00");
    EXPECT_EQ(Text("lengthText"), "03:05");
    // The drive at 1:00:20 less the 0:22:10 start is 38 seconds and 10 frames, shown as 00:38.
    EXPECT_EQ(Offset(), "00:38");
    EXPECT_EQ(Bar(), 38);
    // The bar runs in whole seconds of the track, from 0 to 186 for this one.
    EXPECT_EQ(window->Bar()->maximum(), 186);
    EXPECT_EQ(window->Bar()->geometry(), QRect(48, 56, 304, 28));
    EXPECT_FALSE(state.startPending);
    EXPECT_TRUE(window->TrackSet());
}

// One step asked of the window, and what it should leave behind on the drive, in the pending start
// and on the display.
struct StepCase {
    Mode mode;
    int step;
    const char* play;      // asked of the drive, "" for none
    PendingStart pending;  // afterwards; zeros with no pending start
    const char* offset;    // the time beside the bar afterwards
    int bar;
};

TEST_F(FastForwardTest, AStepInEachStateOfThePlayer) {
    // 1:20:05 and 1:31:05 are each five frames short of 58 and 69 seconds past 0:22:10, and they
    // show as 00:58 and 01:09, so the offset is rounded and not cut.
    const StepCase cases[] = {
        // Playing: the drive jumps at once, the bar follows.
        {Mode::Playing, 10, "from 1:10:20", {}, "00:48", 48},
        {Mode::Playing, -1, "from 0:59:20", {}, "00:37", 37},
        // Stopped: the first step arms the next Play only.
        {Mode::Stopped, 1, "", {1, 1, 20}, "00:38", 38},
        {Mode::StoppedPending, -10, "", {1, 20, 5}, "00:58", 58},
        // Paused: from the pending start, or from the drive when there is none.
        {Mode::Paused, -10, "", {0, 50, 20}, "00:28", 28},
        {Mode::PausedPending, 1, "", {1, 31, 5}, "01:09", 69},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.mode)) + " by " + std::to_string(c.step));
        Open(c.mode);
        // Opening plays nothing, but the list is cleared so only the step's own play is counted.
        device.plays.clear();
        window->Step(c.step);
        EXPECT_EQ(device.plays,
                  c.play[0] ? std::vector<std::string>{c.play} : std::vector<std::string>{});
        // Only playing leaves no pending start; stopped and paused both store the step there
        // instead.
        EXPECT_EQ(state.startPending, c.mode != Mode::Playing);
        EXPECT_TRUE(Pending() == c.pending);
        EXPECT_EQ(Offset(), c.offset);
        EXPECT_EQ(Bar(), c.bar);
        // When paused, the pause position is moved to the same place as the pending start.
        if (c.mode == Mode::Paused || c.mode == Mode::PausedPending) {
            EXPECT_EQ(state.pausePosition.minutes, c.pending.minutes);
            EXPECT_EQ(state.pausePosition.seconds, c.pending.seconds);
            EXPECT_EQ(state.pausePosition.frames, c.pending.frames);
        }
    }
}

// The first step while stopped arms a pending start of 1:01:20 but leaves the display at 00:38;
// the page step after it adds ten seconds to the pending start and the display then shows 00:49.
TEST_F(FastForwardTest, StoppedTheDisplayMovesFromTheSecondStepOn) {
    Open(Mode::Stopped);
    window->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(state.startPending);
    EXPECT_TRUE(Pending() == (PendingStart{1, 1, 20}));
    EXPECT_EQ(Offset(), "00:38");
    EXPECT_EQ(Bar(), 38);
    window->Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(Pending() == (PendingStart{1, 11, 20}));
    EXPECT_EQ(Offset(), "00:49");
    EXPECT_EQ(Bar(), 49);
    EXPECT_TRUE(device.plays.empty());
}

// A step that would leave the track either way plays from the track's start, 0:22:10, and puts the
// bar at 0; here the track ends at 0:22:10 + 3:05:40 = 3:27:50.
TEST_F(FastForwardTest, StepsNeverLeaveTheTrack) {
    const struct {
        const char* name;
        DiscPosition drive;
        int step;
    } cases[] = {
        {"forward past the end", {2, 3, 25, 0}, 10},
        {"forward a second past the end", {2, 3, 27, 60}, 1},
        {"back before the start", {2, 0, 25, 0}, -10},
        {"back a second before the start", {2, 0, 22, 10}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Mode::Playing);
        device.position = c.drive;
        device.plays.clear();
        window->Step(c.step);
        EXPECT_EQ(device.plays, std::vector<std::string>{"from 0:22:10"});
        EXPECT_EQ(Offset(), "00:00");
        EXPECT_EQ(Bar(), 0);
    }
    // Up to the end itself is still inside the track.
    Open(Mode::Playing);
    device.position = {2, 3, 17, 50};
    device.plays.clear();
    // 3:17:50 + 10 seconds is exactly the track's end, so that play goes through.
    window->Step(10);
    EXPECT_EQ(device.plays, std::vector<std::string>{"from 3:27:50"});
}

// Letting the thumb go at 110 means 22 + 110 = 132 seconds, that is 2:12, with the start's 10
// frames dropped; playing goes there at once, stopped keeps it as the pending start, and paused
// clears the pending start and moves the pause position there.
TEST_F(FastForwardTest, AReleasedThumbInEachStateOfThePlayer) {
    const struct {
        Mode mode;
        const char* play;
        bool pending;
    } cases[] = {
        {Mode::Playing, "from 2:12:0", false},
        {Mode::StoppedPending, "", true},
        {Mode::PausedPending, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.mode));
        Open(c.mode);
        device.plays.clear();
        Release(110);
        EXPECT_EQ(device.plays,
                  c.play[0] ? std::vector<std::string>{c.play} : std::vector<std::string>{});
        EXPECT_EQ(state.startPending, c.pending);
        EXPECT_TRUE(Pending() == (c.pending ? PendingStart{2, 12, 0} : PendingStart{}));
        EXPECT_EQ(Offset(), "01:50");
        EXPECT_EQ(Bar(), 110);
        if (c.mode == Mode::PausedPending) {
            EXPECT_EQ(state.pausePosition.minutes, 2);
            EXPECT_EQ(state.pausePosition.seconds, 12);
            EXPECT_EQ(state.pausePosition.frames, 0);
        }
    }
}

TEST_F(FastForwardTest, DraggingTheThumbChangesNothingUntilItIsLetGo) {
    Open(Mode::Playing);
    window->Bar()->setSliderDown(true);
    window->Bar()->setSliderPosition(150);
    // While the slider is down, its moves reach neither the drive nor the offset text.
    window->Bar()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_TRUE(device.plays.empty());
    EXPECT_EQ(Offset(), "00:38");
    EXPECT_FALSE(state.startPending);
    window->Bar()->setSliderDown(false);
    // 22 + 150 = 172 seconds, played from 2:52:0, and the offset shows 02:30.
    EXPECT_EQ(device.plays, std::vector<std::string>{"from 2:52:0"});
    EXPECT_EQ(Offset(), "02:30");
}

// Drives the bar with person-like mouse input so that the thumb really is held while Follow
// reports positions from the player.
TEST_F(FastForwardTest, WhileTheThumbIsHeldThePlayerDoesNotMoveItAndTheReleaseGoesThere) {
    Open(Mode::Playing);
    window->show();
    SeekBar* bar = window->Bar();
    ASSERT_EQ(Bar(), 38);
    const QPoint thumb = ThumbCentre(bar);
    PressAsPerson(bar, thumb);
    ASSERT_TRUE(bar->isSliderDown());
    MoveAsPerson(bar, thumb + QPoint(60, 0));
    MoveAsPerson(bar, thumb + QPoint(120, 0));
    const int heldAt = bar->sliderPosition();
    // Two moves of 60 pixels each carry the thumb well past where it started.
    ASSERT_GT(heldAt, 38 + 30);
    // The drive plays on and the player shows it, poll after poll, under the held thumb.
    for (int second = 1; second <= 3; ++second) {
        // Follow would put the thumb near 38, yet while the thumb is held the position set by hand
        // stays.
        window->Follow({2, 1, static_cast<int16_t>(second), 20});
        EXPECT_EQ(bar->sliderPosition(), heldAt) << second;
    }
    EXPECT_TRUE(device.plays.empty());
    ReleaseAsPerson(bar, thumb + QPoint(120, 0));
    // The track starts at 0:22 (its 10 frames round down).
    const int target = 22 + heldAt;
    EXPECT_EQ(device.plays, std::vector<std::string>{"from " + std::to_string(target / 60) + ":" +
                                                     std::to_string(target % 60) + ":0"});
    EXPECT_EQ(Bar(), heldAt);
    // Let go, the thumb follows the player again.
    window->Follow({2, 1, 0, 20});
    // Once released, Follow moves the thumb again: 1:00:20 puts it back on 38.
    EXPECT_EQ(Bar(), 38);
}

// Follow moves the offset and the bar and clears TrackSet; at 2:00:40 the bar shows 99 against an
// offset of 01:38, so the two are not worked out the same way.
TEST_F(FastForwardTest, FollowResetAndNewTrackFromThePlayer) {
    Open(Mode::Playing);
    window->Follow({2, 2, 0, 40});
    EXPECT_EQ(Offset(), "01:38");
    EXPECT_EQ(Bar(), 99);
    EXPECT_FALSE(window->TrackSet());

    window->Reset();
    EXPECT_EQ(Offset(), "00:00");
    EXPECT_EQ(Bar(), 0);

    // Track 3 starts at 3:27:50 and lasts 0:40, so it runs from 3:27:50 to 4:07:50.
    const TrackTimes next{3, 27, 50, 0, 40, 0};
    window->NewTrack(next, "Blue in Green");
    EXPECT_TRUE(window->TrackSet());
    EXPECT_EQ(Text("titleText"), "Blue in Green");
    EXPECT_EQ(Text("lengthText"), "00:40");
    EXPECT_EQ(window->Bar()->maximum(), 40);
    // Steps now stay inside the new track.
    device.position = {3, 4, 5, 0};
    device.plays.clear();
    // 4:05:00 + 10 seconds is past 4:07:50, so the step plays from the new track's start.
    window->Step(10);
    EXPECT_EQ(device.plays, std::vector<std::string>{"from 3:27:50"});
    // A track without a title does not keep the one before.
    window->NewTrack(kTrack, "");
    EXPECT_EQ(Text("titleText"), "The Song Title is not defined");
}

// Each way of closing clears the pending start, but the gray flag is set only when the window is
// destroyed, not when it is hidden.
TEST_F(FastForwardTest, DoneEscAndTheCloseBoxForgetThePendingStartAndGrayNoMore) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // The flag is cleared on each pass so that its being set can only come from this pass's
        // window.
        state.segmentPlayGrayed = false;
        Open(Mode::StoppedPending);
        window->show();
        if (way == 0) {
            window->findChild<QPushButton*>("doneButton")->click();
        } else if (way == 1) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &escape);
        } else {
            window->close();
        }
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(state.startPending);
        EXPECT_TRUE(Pending() == PendingStart{});
        EXPECT_FALSE(state.segmentPlayGrayed);
        window.reset();
        EXPECT_TRUE(state.segmentPlayGrayed);
    }
}

// Tick marks hang below the bar from y 85: seven of them, 17, 12 or 7 pixels long, each green down
// to 84 + length and no further.
TEST_F(FastForwardTest, GreenRulerUnderTheBar) {
    Open(Mode::Stopped);
    const QImage picture = window->grab().toImage();
    const QColor green(0, 255, 0);
    for (const auto& [x, length] :
         {std::pair{63, 17}, {199, 17}, {335, 17}, {131, 12}, {267, 12}, {80, 7}, {318, 7}}) {
        EXPECT_EQ(picture.pixelColor(x, 85), green) << x;
        EXPECT_EQ(picture.pixelColor(x, 84 + length), green) << x;
        EXPECT_NE(picture.pixelColor(x, 85 + length), green) << x;
    }
}

// The interface the player holds: one window at a time, made on demand and gone after Done.
TEST(ProgramFastForward, OneWindowOnDemandThatTheCurrentTrackMoves) {
    PlayerState state;
    RecordingDevice device;
    DiscRecord record;
    record.songTable[2].songTitle = "Blue in Green";
    state.trackTable[2] = kTrack;
    state.trackTable[3] = {3, 27, 50, 0, 40, 0};
    state.stopped = true;
    ProgramFastForward fastForward(nullptr,
                                   std::make_unique<PlayerSeekHost>(state, device, record));
    EXPECT_FALSE(fastForward.IsOpen());
    EXPECT_FALSE(fastForward.FastForwardTrackMarked());

    fastForward.OpenFastForward(kTrack, "So What");
    ASSERT_TRUE(fastForward.IsOpen());
    FastForwardWindow* window = fastForward.Window();
    EXPECT_TRUE(window->isVisible());
    // A second open while one is open reuses the same window.
    fastForward.OpenFastForward(kTrack, "So What");
    EXPECT_EQ(fastForward.Window(), window);
    EXPECT_TRUE(fastForward.FastForwardTrackMarked());

    fastForward.FastForwardFollow({2, 1, 0, 0});
    EXPECT_FALSE(fastForward.FastForwardTrackMarked());
    EXPECT_EQ(window->findChild<QLabel*>("offsetText")->text(), "00:38");

    state.currentTrack = 3;
    fastForward.SetSeekTrack();
    EXPECT_TRUE(fastForward.FastForwardTrackMarked());
    EXPECT_EQ(window->findChild<QLabel*>("titleText")->text(), "Blue in Green");
    EXPECT_EQ(window->Bar()->maximum(), 40);

    state.startPending = true;
    fastForward.CloseFastForward();
    EXPECT_FALSE(fastForward.IsOpen());
    EXPECT_FALSE(state.startPending);
    // CloseFastForward leaves the window to a deferred delete, and the gray flag is set only once
    // that runs.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(state.segmentPlayGrayed);

    // Closed and opened again before the closed one has gone: the old one goes first.
    fastForward.OpenFastForward(kTrack, "");
    fastForward.CloseFastForward();
    fastForward.OpenFastForward(kTrack, "");
    // The flag is cleared only after the reopen; with the old window already gone, the deferred
    // delete finds nothing left to set it.
    state.segmentPlayGrayed = false;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(state.segmentPlayGrayed);
    EXPECT_TRUE(fastForward.IsOpen());
}

}  // namespace
