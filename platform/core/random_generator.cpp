/*
 * Keeps one static generator and turns its 32-bit seed into numbers within a range.
 */
#include "platform/core/random_generator.h"

RandomGenerator& RandomGenerator::Program() {
    static RandomGenerator generator;
    return generator;
}

uint32_t RandomGenerator::Random(uint32_t n) {
    seed_ = seed_ * kMultiplier + 1;  // unsigned arithmetic wraps modulo 2^32
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
}

uint32_t RandomGenerator::TimeOfDaySeed(int hours, int minutes, int seconds, int hundredths) {
    // For 13:05:42.50, low is 13*256+5 = 3333 and high is 42*256+50 = 10802.
    const auto low = static_cast<uint32_t>((hours * 256 + minutes) & 0xFFFF);
    const auto high = static_cast<uint32_t>((seconds * 256 + hundredths) & 0xFFFF);
    return (high << 16) | low;
}
