/*
 * Checks the summing and rounding of track lengths in minutes, seconds and frames, where 75 frames
 * make one second. SongsOfLength builds a song table, and each total is compared with a figure
 * worked out by hand.
 */
#include "library/track_sums.h"

#include <gtest/gtest.h>

namespace {

SongTable SongsOfLength(std::initializer_list<TrackTimes> lengths) {
    SongTable songs{};
    int k = 0;
    // Fills slots 0, 1, … in the order given, so the first argument of SumTrackLengths decides how
    // many of them count.
    for (const TrackTimes& times : lengths) {
        songs[k++].times = times;
    }
    return songs;
}

TEST(SumTrackLengths, FramesCarryIntoAFullMinuteNeverSixtySeconds) {
    const SongTable songs = SongsOfLength({{0, 0, 0, 3, 59, 74}, {0, 0, 0, 0, 0, 1}});
    EXPECT_EQ(SumTrackLengths(2, songs), (MinSec{4, 0}));
}

TEST(SumTrackLengths, SecondsCarryAndLeftoverFramesAreDropped) {
    // 2:40.50 plus 1:30.50 is 3 minutes, 70 seconds and 100 frames; 75 frames make one more second
    // and 25 are dropped, giving 4:11.
    const SongTable songs = SongsOfLength({{0, 0, 0, 2, 40, 50}, {0, 0, 0, 1, 30, 50}});
    EXPECT_EQ(SumTrackLengths(2, songs), (MinSec{4, 11}));
    EXPECT_EQ(SumTrackLengths(1, songs), (MinSec{2, 40}));
    EXPECT_EQ(SumTrackLengths(0, songs), (MinSec{0, 0}));
}

TEST(RoundedSeconds, FramesPastHalfASecondRoundUp) {
    const struct {
        int minutes, seconds, frames, expected;
    } cases[] = {{0, 0, 37, 0}, {0, 0, 38, 1}, {3, 59, 74, 240}, {1, 5, 0, 65}};
    // 37 frames is under half a second and 38 is over it, so 3:59.74 rounds to 240 seconds.
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedSeconds(1, c.minutes, c.seconds, c.frames), c.expected)
            << c.minutes << ":" << c.seconds << "." << c.frames;
    }
}

}  // namespace
