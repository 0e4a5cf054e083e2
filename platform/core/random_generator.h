#pragma once
// The program's one source of random numbers: a 32-bit linear congruential generator. Track
// shuffling and the star, wave and line displays draw from the same instance, so opening a
// display changes the next shuffle and, before any display has run, every run of the program
// shuffles the same way (the seed starts at 0).
#include <cstdint>

class RandomGenerator {
  public:
    static constexpr uint32_t kMultiplier = 134775813;

    // The instance the whole program shares.
    static RandomGenerator& Program();

    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }

    // A number 0 to n - 1 (0 when n is 0): the generator steps, then the upper half of the 64-bit
    // product of the new seed and n is the result.
    uint32_t Random(uint32_t n);

    // The seed the time of day gives: hours * 256 + minutes in the low 16 bits, seconds * 256 +
    // hundredths of a second in the high 16 bits.
    static uint32_t TimeOfDaySeed(int hours, int minutes, int seconds, int hundredths);

  private:
    uint32_t seed_ = 0;
};
