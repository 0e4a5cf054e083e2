// The arithmetic behind both seek windows' bars and texts.
#include <gtest/gtest.h>

#include "playback/seek_times.h"

namespace {

// Starts at 0:22:10 and lasts 3:05:40, so it ends at 3:27:50; its bar runs 0..186 (40 frames are
// past half a second).
constexpr TrackTimes kTrack{0, 22, 10, 3, 5, 40};

// Each field is padded to two digits, and the text is cut to five characters, so 123 minutes and 4
// seconds reads "123:0" and -1 minutes reads "-1:59".
TEST(SeekTimeText, PadsToTwoDigitsAndCutsToFiveCharacters) {
    const struct {
        int minutes, seconds;
        const char* text;
    } cases[] = {
        {0, 0, "00:00"}, {3, 5, "03:05"}, {12, 59, "12:59"}, {-1, 59, "-1:59"}, {123, 4, "123:0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeekTimeText(c.minutes, c.seconds), c.text) << c.minutes << ":" << c.seconds;
    }
}

TEST(SeekTimes, TrackEndLengthAndBarPlaces) {
    EXPECT_EQ(TrackEndTime(kTrack), (DiscTime{3, 27, 50}));
    EXPECT_EQ(TrackLengthSeconds(kTrack), 186);
    EXPECT_EQ(TrackLengthText(kTrack), "03:05");
    EXPECT_EQ(BarValue(TrackStartTime(kTrack), kTrack), 0);
    EXPECT_EQ(BarValue(TrackEndTime(kTrack), kTrack), 186);
    // A point's frames round at 38, and the track start's frames are dropped. So 0:23:37 counts as
    // second 23 and gives 23-22=1, while 0:23:38 counts as second 24 and gives 2.
    EXPECT_EQ(BarValue({0, 23, 37}, kTrack), 1);
    EXPECT_EQ(BarValue({0, 23, 38}, kTrack), 2);
    // The inverse adds the value to the start's whole second, with frames 0: 22+110=132 seconds,
    // which is 2:12:00.
    EXPECT_EQ(PointAtBarValue(110, kTrack), (DiscTime{2, 12, 0}));
    EXPECT_EQ(PointAtBarValue(0, kTrack), (DiscTime{0, 22, 0}));
}

TEST(SeekTimes, OffsetIntoTheTrackBorrowsOneMinuteBeforeTheTrack) {
    EXPECT_EQ(OffsetText({0, 22, 10}, kTrack), "00:00");
    EXPECT_EQ(OffsetText({2, 12, 0}, kTrack), "01:50");
    // One second before the start gives -1 seconds, which borrows a minute: -1:59.
    EXPECT_EQ(OffsetText({0, 21, 10}, kTrack), "-1:59");
}

// Frames pass through unchanged, and a borrow at minute 0 leaves the minutes at 0, so 0:00 stepped
// by -1 gives 0:59 rather than -1:59.
TEST(StepPoint, CarriesIntoTheMinutesWhichNeverGoBelowZero) {
    const struct {
        DiscTime from;
        int step;
        DiscTime to;
    } cases[] = {
        {{1, 59, 7}, 1, {2, 0, 7}},    {{1, 55, 0}, 10, {2, 5, 0}}, {{2, 0, 3}, -1, {1, 59, 3}},
        {{2, 4, 0}, -10, {1, 54, 0}},  {{0, 0, 0}, -1, {0, 59, 0}}, {{0, 5, 0}, -10, {0, 55, 0}},
        {{0, 30, 0}, -10, {0, 20, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepPoint(c.from, c.step), c.to)
            << c.from.minutes << ":" << c.from.seconds << " by " << c.step;
    }
}

}  // namespace
