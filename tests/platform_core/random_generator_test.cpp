// The shared generator: its step, Random(n) as the upper half of seed * n, and the time-of-day
// seed.
#include <gtest/gtest.h>

#include "platform/core/random_generator.h"

namespace {

// From seed 0 each draw first steps the seed as seed * kMultiplier + 1 (0 becomes 1, then 1
// becomes 134775814) and then gives the upper 32 bits of the new seed times n; 134775814 * 256 is
// about 8.03 * 2^32, so the draw is 8.
TEST(RandomGenerator, FromSeedZeroGivesTheCongruentialSequence) {
    RandomGenerator random;
    EXPECT_EQ(random.Seed(), 0u);
    // Each row: the n asked for, the seed after the step, the number given.
    struct Draw {
        uint32_t n, seed, result;
    };
    // With n of 0xFFFFFFFF the product is seed * 2^32 - seed, so its upper half is seed - 1:
    // 694906232 gives 694906231.
    const Draw draws[] = {
        {256, 1, 0},
        {256, 134775814, 8},
        {256, 3698175007u, 220},
        {10, 870078620, 2},
        {12, 1172187917, 3},
        {1000000, 2884733762u, 671654},
        {1u << 31, 1368768587, 684384293},
        {0xFFFFFFFFu, 694906232, 694906231},
    };
    for (const Draw& d : draws) {
        EXPECT_EQ(random.Random(d.n), d.result) << "n " << d.n;
        EXPECT_EQ(random.Seed(), d.seed);
    }
}

TEST(RandomGenerator, StaysBelowNAndStepsEvenForNOfZeroOrOne) {
    RandomGenerator random;
    // The seed advances even when n is 0, and n of 0 or 1 can only give 0.
    random.SetSeed(0xFFFFFFFFu);
    EXPECT_EQ(random.Random(0), 0u);
    EXPECT_EQ(random.Seed(), 0xFFFFFFFFu * RandomGenerator::kMultiplier + 1);
    EXPECT_EQ(random.Random(1), 0u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(random.Random(7), 7u);
    }
}

TEST(RandomGenerator, TimeOfDaySeedPutsHoursAndMinutesLowSecondsAndHundredthsHigh) {
    EXPECT_EQ(RandomGenerator::TimeOfDaySeed(13, 45, 30, 99),
              ((30u * 256 + 99) << 16) | (13u * 256 + 45));
    EXPECT_EQ(RandomGenerator::TimeOfDaySeed(0, 0, 0, 0), 0u);
    // 23:59:59.99 packs as 59 * 256 + 99 = 0x3B63 in the high half and 23 * 256 + 59 = 0x173B in
    // the low half.
    EXPECT_EQ(RandomGenerator::TimeOfDaySeed(23, 59, 59, 99), 0x3B63173Bu);
}

TEST(RandomGenerator, TheProgramHasOneInstanceStartingAtSeedZero) {
    EXPECT_EQ(&RandomGenerator::Program(), &RandomGenerator::Program());
    EXPECT_EQ(RandomGenerator::Program().Seed(), 0u);
}

}  // namespace
