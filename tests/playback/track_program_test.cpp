// The track program as a record: reading a track number off a list text, the running times,
// the program saved with a disc, and the order Shuffle takes the tracks in.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/core/random_generator.h"
#include "playback/program_time.h"
#include "playback/track_program.h"

namespace {

// Builds a TrackTimes from a length alone, which is all that ProgramTime and the program tables
// are given here.
TrackTimes Length(int16_t minutes, int16_t seconds, int16_t frames) {
    TrackTimes t;
    t.lengthMin = minutes;
    t.lengthSec = seconds;
    t.lengthFrame = frames;
    return t;
}

// The number before the first dot is read, with blanks around it allowed. Anything that is not a
// track from 1 to 50 gives 1: no digits, 0, a minus sign, 51 or three digits. 50 itself is kept.
TEST(TrackNumberOfText, ReadsTheNumberBeforeTheFirstDotOrGivesOne) {
    struct Case {
        const char* text;
        int16_t track;
    };
    const Case cases[] = {{"12. So What", 12},
                          {" 3 . Blue. In. Green", 3},
                          {"7", 7},
                          {"x. Title", 1},
                          {"", 1},
                          {". Title", 1},
                          {"0. Zero", 1},
                          {"51. Past", 1},
                          {"-2. Minus", 1},
                          {"123. Three digits", 1},
                          {"50. Last", 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrackNumberOfText(c.text), c.track) << '"' << c.text << '"';
    }
}

// A 60-character title is cut so the whole item is kProgramItemWidth long. The review item keeps
// its "12- " prefix in front and is cut to the same width.
TEST(ProgramItemTexts, AreCutToFiftyFourCharacters) {
    EXPECT_EQ(AvailableItemText(3, "Flamenco Sketches"), "3. Flamenco Sketches");
    EXPECT_EQ(ReviewItemText(2, "3. Flamenco Sketches"), "2- 3. Flamenco Sketches");
    const std::string longTitle(60, 'a');
    EXPECT_EQ(AvailableItemText(12, longTitle).size(), kProgramItemWidth);
    EXPECT_EQ(ReviewItemText(12, longTitle).substr(0, 4), "12- ");
    EXPECT_EQ(ReviewItemText(12, longTitle).size(), kProgramItemWidth);
}

// A length counts as whole seconds, with 38 frames or more rounding up (2:30:37 counts 2:30,
// 2:30:38 counts 2:31). Minutes and seconds then carry or borrow at 60: 60 frames is one second,
// taking 10:59 to 11:00, and 74 frames takes 10:00 down to 9:59.
TEST(ProgramTime, AddsAndSubtractsLengthsRoundedToWholeSeconds) {
    struct Case {
        ProgramTime from;
        TrackTimes length;
        ProgramTime added, subtracted;
    };
    const Case cases[] = {
        {{10, 0}, Length(2, 30, 37), {12, 30}, {7, 30}},  // 37 frames round down
        {{10, 0}, Length(2, 30, 38), {12, 31}, {7, 29}},  // 38 round up
        {{10, 40}, Length(0, 20, 0), {11, 0}, {10, 20}},  // carry at 60
        {{10, 59}, Length(0, 0, 60), {11, 0}, {10, 58}},  // the rounding second carries too
        {{10, 0}, Length(0, 0, 74), {10, 1}, {9, 59}},    // and borrows
    };
    for (const Case& c : cases) {
        ProgramTime added = c.from;
        added.AddLength(c.length);
        EXPECT_EQ(added, c.added) << c.from.Text();
        ProgramTime subtracted = c.from;
        subtracted.SubtractLength(c.length);
        EXPECT_EQ(subtracted, c.subtracted) << c.from.Text();
    }
    EXPECT_EQ((ProgramTime{0, 0}).Text(), "00:00");
    EXPECT_EQ((ProgramTime{74, 5}).Text(), "74:05");
}

// Frames are summed before rounding: 40+40=80 frames is one second and 5 frames, so 3:59 + 1:00 +
// 1 gives 5:00. Rounding each song on its own would give 5:01. Only the first `count` songs are
// added, so a count of 0 gives 0:00.
TEST(ProgramTime, TheDiscTotalCarriesFramesIntoSeconds) {
    SongTable songs{};
    songs[0].times = Length(3, 59, 40);
    songs[1].times = Length(1, 0, 40);  // 80 frames: one more second, which makes a minute
    songs[2].times = Length(9, 9, 9);   // past the track count: not counted
    EXPECT_EQ(DiscTotal(2, songs), (ProgramTime{5, 0}));
    EXPECT_EQ(DiscTotal(0, songs), (ProgramTime{0, 0}));
}

// Tracks are indexed in the table from 1 and in the song table from 0. Track k is 10k seconds and
// 40 frames long, which rounds to 10k+1 seconds.
class SavedProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int k = 1; k <= 4; ++k) {
            record.songTable[k - 1].songTitle = "Song " + std::to_string(k);
            table[k] = Length(0, static_cast<int16_t>(10 * k), 40);
        }
    }
    DiscRecord record;
    TrackTable table{};
    TrackProgram program;
};

// Loading restarts the position at 0 and clears the leftover in slot 6. Each of the entries 3, 1
// and 2 takes its seconds (31, 11, 21) and its "k. Song k" title from the table and the record.
TEST_F(SavedProgram, EntriesThreeOneTwoLoadAsThreeEntriesInThatOrder) {
    program.position = 2;
    program.programTracks[5] = 4;  // left over from an earlier program
    record.hasSavedProgram = 1;
    record.savedProgram[0] = 3;
    record.savedProgram[1] = 1;
    record.savedProgram[2] = 2;
    ASSERT_TRUE(LoadSavedProgram(program, record, table, 4));
    EXPECT_EQ(program.ProgramCount(), 3);
    EXPECT_EQ(program.ProgramPosition(), 0);
    const int16_t tracks[] = {3, 1, 2};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(program.ProgramTrack(i), tracks[i - 1]);
        EXPECT_EQ(program.ProgramSeconds(i), 10 * tracks[i - 1] + 1);
        EXPECT_EQ(program.programTitles[i - 1],
                  std::to_string(tracks[i - 1]) + ". Song " + std::to_string(tracks[i - 1]));
    }
    // ProgramTrack counts from 1, so 6 reads the slot that held the leftover 4.
    EXPECT_EQ(program.ProgramTrack(6), 0);
}

// Entries of 0, 60000 and 5 are skipped without ending the load, so track 4, which comes after
// them, is still loaded.
TEST_F(SavedProgram, ADamagedProgramLoadsOnlyTheTracksOnTheDisc) {
    record.savedProgram[0] = 2;
    record.savedProgram[1] = 0;
    record.savedProgram[2] = 60000;
    record.savedProgram[3] = 5;  // the disc has four tracks
    record.savedProgram[4] = 4;
    ASSERT_TRUE(LoadSavedProgram(program, record, table, 4));
    EXPECT_EQ(program.ProgramCount(), 2);
    EXPECT_EQ(program.ProgramTrack(1), 2);
    EXPECT_EQ(program.ProgramTrack(2), 4);

    // A fresh record loads nothing, reports false and leaves the count at 0.
    DiscRecord empty;
    EXPECT_FALSE(LoadSavedProgram(program, empty, table, 4));
    EXPECT_EQ(program.ProgramCount(), 0);
}

// Every slot starts at 4. After a two-entry program is saved, slots 3 to 50 read 0, and the
// saved-program flag is 1.
TEST_F(SavedProgram, SavingWritesAllFiftySlotsSoAShorterProgramReplacesALongerOne) {
    record.savedProgram.fill(4);
    SetProgramFromTexts(program, {"2. Song 2", "1. Song 1"}, table);
    SaveProgramInto(program, record);
    EXPECT_EQ(record.hasSavedProgram, 1);
    EXPECT_EQ(record.savedProgram[0], 2);
    EXPECT_EQ(record.savedProgram[1], 1);
    for (int i = 2; i < kMaxProgramEntries; ++i) {
        EXPECT_EQ(record.savedProgram[i], 0) << "slot " << i + 1;
    }
}

// A two-entry program made over a four-entry one leaves entry 3 with track 0, 0 seconds and no
// title. Entry 1, track 4, counts 40+1=41 seconds.
TEST_F(SavedProgram, AProgramMadeFromTextsEmptiesTheSlotsAfterItsLastEntry) {
    SetProgramFromTexts(program, {"1. a", "2. b", "3. c", "4. d"}, table);
    SetProgramFromTexts(program, {"4. d", "junk"}, table);
    EXPECT_EQ(program.ProgramCount(), 2);
    EXPECT_EQ(program.ProgramTrack(1), 4);
    EXPECT_EQ(program.ProgramTrack(2), 1) << "an unreadable number is track 1";
    EXPECT_EQ(program.ProgramSeconds(1), 41);
    EXPECT_EQ(program.ProgramTrack(3), 0);
    EXPECT_EQ(program.ProgramSeconds(3), 0);
    EXPECT_TRUE(program.programTitles[2].empty());
}

// For each size from 0 to kMaxTracks, the sorted order must be exactly 0..n-1, so each zero-based
// track appears once and none is missing.
TEST(ShuffleOrder, IsAPermutationOfTheTracksForEveryDiscSize) {
    RandomGenerator random;
    random.SetSeed(12345);
    for (int n = 0; n <= kMaxTracks; ++n) {
        std::vector<int> order = ShuffleOrder(n, random);
        ASSERT_EQ(order.size(), static_cast<size_t>(n));
        std::sort(order.begin(), order.end());
        std::vector<int> all(n);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(order, all) << n << " tracks";
    }
}

// Neither generator is given a seed, so both must start from the same state for the two orders to
// match. The last place goes to 2, the one track left.
TEST(ShuffleOrder, FromSeedZeroIsTheSameOnEveryRun) {
    RandomGenerator first;
    RandomGenerator second;
    // From seed 0 the draws for five tracks begin 0, 0, 4, 1, 1, 3: each repeat is drawn again.
    const std::vector<int> expected = {0, 4, 1, 3, 2};
    EXPECT_EQ(ShuffleOrder(5, first), expected);
    EXPECT_EQ(ShuffleOrder(5, second), expected);
}

}  // namespace
