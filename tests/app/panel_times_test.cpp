/*
 * Checks the panel's time arithmetic on minute, second and frame values: a track's end from its
 * start plus its length, subtraction with a borrow, the disc length, the track time shown in each
 * play mode, the disc time remaining and the position shown when stopped. One helper builds a
 * track table entry and another a three-track disc state that most tests share.
 */
#include <gtest/gtest.h>

#include "app/panel_times.h"

namespace {

// Each argument is narrowed to int16_t to fit the table entry's fields.
TrackTimes Track(int startMin, int startSec, int startFrame, int lengthMin, int lengthSec,
                 int lengthFrame) {
    TrackTimes t;
    t.startMin = int16_t(startMin);
    t.startSec = int16_t(startSec);
    t.startFrame = int16_t(startFrame);
    t.lengthMin = int16_t(lengthMin);
    t.lengthSec = int16_t(lengthSec);
    t.lengthFrame = int16_t(lengthFrame);
    return t;
}

// Three tracks, the first starting after the usual two-second lead-in.
CdAudioState ThreeTrackDisc() {
    CdAudioState s;
    s.deviceOpen = true;
    s.tracksOnDisc = 3;
    // Entries are indexed from 1 and chain up: track 2 starts at 0:02.00 + 3:20.10 = 3:22.10, and
    // track 3 at 3:22.10 + 4:40.70 = 3:62.80, carried at 75 frames a second to 8:03.05.
    s.trackTable[1] = Track(0, 2, 0, 3, 20, 10);
    s.trackTable[2] = Track(3, 22, 10, 4, 40, 70);
    s.trackTable[3] = Track(8, 3, 5, 2, 57, 0);
    return s;
}

}  // namespace

TEST(PanelTrackEnd, CarriesFramesIntoSecondsAndSecondsIntoMinutes) {
    TrackTable table{};
    table[4] = Track(2, 10, 40, 3, 49, 35);
    // 2:10.40 + 3:49.35 is 5:59.75; the 75 frames carry one second, and the 60 seconds then carry
    // one minute, giving 6:00.
    EXPECT_EQ(TrackEndMinSec(table, 4), (MinSec{6, 0}));
    table[5] = Track(1, 30, 10, 0, 20, 10);
    // 1:30.10 + 0:20.10 is 1:50.20; only minutes and seconds are returned, so the frames are
    // dropped.
    EXPECT_EQ(TrackEndMinSec(table, 5), (MinSec{1, 50}));
}

TEST(PanelTrackEnd, IsZeroForTrackZeroAndNumbersOutsideTheTable) {
    TrackTable table{};
    for (auto& t : table) {
        t = Track(5, 5, 5, 5, 5, 5);
    }
    // Every entry is filled, so a zero result shows these numbers are refused rather than read
    // from the table.
    for (int track : {0, -1, 51, 99}) {
        EXPECT_EQ(TrackEndMinSec(table, track), (MinSec{})) << track;
    }
}

TEST(PanelSubtract, BorrowsOneMinuteWhenSecondsGoNegative) {
    EXPECT_EQ(SubtractMinSec({7, 10}, {0, 2}), (MinSec{7, 8}));
    EXPECT_EQ(SubtractMinSec({7, 1}, {0, 2}), (MinSec{6, 59}));
    // The borrow is not clamped: 0:00 less 0:02 gives a negative minute.
    EXPECT_EQ(SubtractMinSec({0, 0}, {0, 2}), (MinSec{-1, 58}));
}

TEST(PanelDiscLength, IsTheLastTrackEndLessTheFirstTrackStartSeconds) {
    const CdAudioState disc = ThreeTrackDisc();
    // Track 3 ends at 11:00 (8:03 + 2:57); track 1 starts at 0:02.
    EXPECT_EQ(DiscLength(disc.trackTable, 3), (MinSec{10, 58}));
    EXPECT_EQ(DiscLength(disc.trackTable, 0), (MinSec{}));
    // A count past the table's 50 tracks uses track 50.
    TrackTable full{};
    full[1] = Track(0, 2, 0, 1, 0, 0);
    full[50] = Track(60, 0, 0, 1, 0, 0);
    EXPECT_EQ(DiscLength(full, 99), (MinSec{60, 58}));
}

TEST(PanelTrackTime, FollowsTheMode) {
    CdAudioState disc = ThreeTrackDisc();
    // The position is at 5:00 within track 2, and track 2 ends at 8:03, so 3:03 is left.
    const DiscPosition inTrack2{2, 5, 0, 60};  // track 2 ends at 8:03
    struct Case {
        bool playing, stopped, paused;
        MinSec expected;
    };
    const Case cases[] = {
        {true, false, false, {3, 3}},   // time left in the track
        {false, false, true, {3, 3}},   // paused: the same
        {false, true, false, {4, 40}},  // stopped: the track's length
        {false, false, false, {0, 0}},  // none of them
    };
    for (const Case& c : cases) {
        disc.playing = c.playing;
        disc.stopped = c.stopped;
        disc.paused = c.paused;
        EXPECT_EQ(TrackTimeShown(disc, inTrack2), c.expected) << c.playing << c.stopped << c.paused;
    }
    disc.playing = true;
    disc.stopped = false;
    // Track 0 shows zero even while playing.
    EXPECT_EQ(TrackTimeShown(disc, DiscPosition{0, 5, 0, 0}), (MinSec{}));
    // 8:03 less 7:59 leaves 0:04.
    EXPECT_EQ(TrackTimeShown(disc, DiscPosition{2, 7, 59, 0}), (MinSec{0, 4}));
}

TEST(PanelDiscRemaining, IsTheDurationLessThePosition) {
    const CdAudioState disc = ThreeTrackDisc();
    // The disc length 10:58 less the position 5:30 gives 5:28.
    EXPECT_EQ(DiscRemaining(disc, DiscPosition{2, 5, 30, 0}), (MinSec{5, 28}));
    EXPECT_EQ(DiscRemaining(disc, DiscPosition{}), (MinSec{10, 58}));
}

// Track 1 is shown at 0:00 rather than its table start of 0:02; track 3 is shown at its start,
// 8:03.
TEST(PanelStoppedPosition, IsTheTrackStartExceptForTrackOne) {
    const CdAudioState disc = ThreeTrackDisc();
    const DiscPosition first = StoppedTrackPosition(disc.trackTable, 1);
    EXPECT_EQ(first.track, 1);
    EXPECT_EQ(first.minutes, 0);
    EXPECT_EQ(first.seconds, 0);
    const DiscPosition third = StoppedTrackPosition(disc.trackTable, 3);
    EXPECT_EQ(third.track, 3);
    EXPECT_EQ(third.minutes, 8);
    EXPECT_EQ(third.seconds, 3);
}
