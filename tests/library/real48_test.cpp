/*
 * Checks the conversions between double and the six-byte Real48Bytes form in both directions.
 * Fixed byte patterns pin known values. A seeded random sweep and the extreme exponent bytes check
 * that any nonzero real comes back from a double unchanged. The remaining tests cover rounding to
 * the nearest real with ties to an even fraction, carries into the exponent, and clamping of
 * values that are too small, too large or not a number.
 */
#include "library/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(Real48, KnownValuesHaveTheirBytes) {
    const struct {
        double value;
        Real48Bytes bytes;
    } cases[] = {
        {0.0, {0x00, 0, 0, 0, 0, 0}},     {1.0, {0x81, 0, 0, 0, 0, 0}},
        {60.0, {0x86, 0, 0, 0, 0, 0x70}}, {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},     {3.0, {0x82, 0, 0, 0, 0, 0x40}},
    };
    for (const auto& c : cases) {
        // Both directions are checked for each case, so each pattern is exactly what
        // DoubleToReal48 writes and what Real48ToDouble reads.
        EXPECT_EQ(DoubleToReal48(c.value), c.bytes) << c.value;
        EXPECT_EQ(Real48ToDouble(c.bytes), c.value) << c.value;
    }
}

TEST(Real48, EveryRealSurvivesTheTripThroughADouble) {
    std::mt19937_64 random(20261212);
    for (int i = 0; i < 200000; ++i) {
        Real48Bytes bytes{};
        const uint64_t bits = random();
        for (int b = 0; b < 6; ++b) {
            // Byte b takes bits 8b to 8b+7 of the random word; the word's top two bytes go unused.
            bytes[b] = static_cast<uint8_t>(bits >> (8 * b));
        }
        if (bytes[0] == 0) {
            continue;  // every zero exponent is the value 0, whatever the other bytes
        }
        // A double holds more fraction bits than a real, so the trip must give back the same six
        // bytes; ASSERT stops at the first failure, reported by its index.
        ASSERT_EQ(DoubleToReal48(Real48ToDouble(bytes)), bytes) << i;
    }
}

TEST(Real48, ExtremeExponentsSurviveTheTrip) {
    for (uint8_t exponent : {uint8_t{1}, uint8_t{255}}) {
        for (uint8_t top : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
            // The top byte takes both values of its high bit beside a mixed fraction, at the
            // smallest and largest nonzero exponent.
            const Real48Bytes bytes{exponent, 0xFF, 0x01, 0x00, 0xAB, top};
            EXPECT_EQ(DoubleToReal48(Real48ToDouble(bytes)), bytes);
        }
    }
}

TEST(Real48, DecimalCostsRoundToTheNearestReal) {
    for (double cost : {9.99, 0.1, 12.35, 1234.56, -0.01}) {
        const double stored = Real48ToDouble(DoubleToReal48(cost));
        // The gap between neighbouring reals is at most |cost| * 2^-39 (1 to 1 + 2^-39 near 1), so
        // a rounded cost lies within that of the decimal.
        EXPECT_NEAR(stored, cost, std::fabs(cost) * std::ldexp(1.0, -39)) << cost;
    }
}

TEST(Real48, TieRoundsToEvenFraction) {
    // 1 + 2^-40 lies halfway between 1 and the next real (1 + 2^-39): it goes to the even one.
    EXPECT_EQ(DoubleToReal48(1.0 + std::ldexp(1.0, -40)), DoubleToReal48(1.0));
    // 1 + 3 * 2^-40 lies halfway between odd 1 + 2^-39 and even 1 + 2^-38.
    EXPECT_EQ(Real48ToDouble(DoubleToReal48(1.0 + 3 * std::ldexp(1.0, -40))),
              1.0 + std::ldexp(1.0, -38));
}

TEST(Real48, OutOfRangeValuesAreClampedNotWrapped) {
    // 2^-140 lies below the smallest exponent and becomes zero, as NaN does; values that are too
    // large become the largest magnitude and keep their sign.
    EXPECT_EQ(DoubleToReal48(std::ldexp(1.0, -140)), (Real48Bytes{}));
    EXPECT_EQ(DoubleToReal48(std::numeric_limits<double>::quiet_NaN()), (Real48Bytes{}));
    const Real48Bytes largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(DoubleToReal48(1e300), largest);
    EXPECT_EQ(DoubleToReal48(std::numeric_limits<double>::infinity()), largest);
    const Real48Bytes mostNegative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(DoubleToReal48(-1e300), mostNegative);
}

TEST(Real48, RoundingUpCarriesIntoTheExponent) {
    // Just below 2 by less than half a unit of the last place: rounds to exactly 2.
    EXPECT_EQ(DoubleToReal48(2.0 - std::ldexp(1.0, -45)), DoubleToReal48(2.0));
    EXPECT_EQ(DoubleToReal48(2.0), (Real48Bytes{0x82, 0, 0, 0, 0, 0}));
}

}  // namespace
