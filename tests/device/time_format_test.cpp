// The program's disc times: TrackEnd, FormatMinSec and PackMsf.
#include <gtest/gtest.h>

#include "device/cd_audio.h"

namespace {

// Starts at 2:10:40 and runs 3:49:35. Frames 40 + 35 = 75 carry one second, then seconds 10 + 49 +
// 1 = 60 carry one minute, so the end is 2 + 3 + 1 = 6:00:00.
TEST(TrackEnd, CarriesFramesIntoSecondsAndSecondsIntoMinutes) {
    CdAudioState state;
    state.trackTable[2] = {2, 10, 40, 3, 49, 35};
    int16_t m = -1, s = -1, f = -1;
    TrackEnd(state, 2, m, s, f);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(f, 0);
}

TEST(TrackEnd, AddsWithoutCarryWhenNoneIsDue) {
    CdAudioState state;
    // 0:02:00 plus 3:41:70 gives 3:43:70, since 70 frames stay below the 75 that would carry.
    state.trackTable[1] = {0, 2, 0, 3, 41, 70};
    int16_t m = 0, s = 0, f = 0;
    TrackEnd(state, 1, m, s, f);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(s, 43);
    EXPECT_EQ(f, 70);
}

TEST(TrackEnd, TrackZeroEndsAtNoughtAndLeavesTheFrames) {
    CdAudioState state;
    state.trackTable[0] = {5, 5, 5, 5, 5, 5};
    // f keeps its 33: for track 0 only minutes and seconds are set, to zero, whatever entry 0
    // holds.
    int16_t m = 9, s = 9, f = 33;
    TrackEnd(state, 0, m, s, f);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(f, 33);
}

TEST(FormatMinSec, PadsToTwoDigitsAndKeepsFiveCharacters) {
    struct Case {
        int minutes, seconds;
        const char* text;
    };
    // The text is cut to five characters, so 100 and 5 lose the last digit of 100:05.
    const Case cases[] = {{0, 0, "00:00"},   {12, 5, "12:05"},  {3, 7, "03:07"},
                          {100, 5, "100:0"}, {59, 59, "59:59"}, {1234, 56, "1234:"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMinSec(c.minutes, c.seconds), c.text) << c.minutes << " " << c.seconds;
    }
}

TEST(PackMsf, PutsMinutesSecondsAndFramesInTheLowThreeBytes) {
    EXPECT_EQ(PackMsf(1, 2, 3), 0x030201u);
    // Only the low byte of the minutes is kept, so 0x1FF becomes 0xFF.
    EXPECT_EQ(PackMsf(0x1FF, 59, 74), 0xFFu | 59u << 8 | 74u << 16);
}

}  // namespace
