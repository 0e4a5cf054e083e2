/*
 * Converts a disc's cost between the 6-byte real and a double. Reading puts the five field bytes
 * together, adds the leading one the format leaves out, and scales the result with ldexp. Writing
 * splits the double with frexp, rounds it to 40 significant bits and clamps it to the format's
 * range; zero, NaN and values too small all give six zero bytes.
 */
#include "library/real48.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kExponentBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;
constexpr uint64_t kSignBit = uint64_t{1} << kFractionBits;
constexpr int kLargestExponent = 255;

}  // namespace

double Real48ToDouble(const Real48Bytes& bytes) {
    const int exponent = bytes[0];
    if (exponent == 0) {
        return 0.0;
    }
    uint64_t field = 0;
    for (int i = 5; i >= 1; --i) {
        field = (field << 8) | bytes[i];
    }
    // 40 significant bits fit a double's 53, so the value is exact.
    const uint64_t significand = (field & kFractionMask) | (uint64_t{1} << kFractionBits);
    const double magnitude =
        std::ldexp(static_cast<double>(significand), exponent - kExponentBias - kFractionBits);
    return (field & kSignBit) != 0 ? -magnitude : magnitude;
}

Real48Bytes DoubleToReal48(double value) {
    Real48Bytes bytes{};
    if (std::isnan(value) || value == 0.0) {
        return bytes;
    }
    const bool negative = std::signbit(value);
    int binaryExponent = 0;
    // value = m * 2^binaryExponent with m in [0.5, 1), i.e. (2m) * 2^(binaryExponent - 1).
    const double m = std::frexp(std::fabs(value), &binaryExponent);
    // For 3.0, frexp gives m = 0.75 and 2, so the exponent is 2 - 1 + 129 = 130 and the
    // significand rounds to 3 * 2^38.
    int exponent = binaryExponent - 1 + kExponentBias;
    uint64_t significand = 0;
    if (std::isinf(value)) {
        exponent = kLargestExponent + 1;
    } else {
        // m * 2^40 is exact; rounding to an integer keeps 40 significant bits, ties to even.
        significand = static_cast<uint64_t>(std::nearbyint(std::ldexp(m, kFractionBits + 1)));
        // When m is just below 1, rounding can carry into bit 40; halving that gives 2^39, the
        // next power of two, at one exponent higher.
        if (significand == (uint64_t{1} << (kFractionBits + 1))) {
            significand >>= 1;
            ++exponent;
        }
    }
    if (exponent < 1) {
        return bytes;  // below the smallest 6-byte real
    }
    // The mask drops bit 39, the leading one that Real48ToDouble puts back; for 3.0 the fraction
    // left is 2^38.
    uint64_t fraction = significand & kFractionMask;
    if (exponent > kLargestExponent) {
        exponent = kLargestExponent;
        fraction = kFractionMask;
    }
    const uint64_t field = fraction | (negative ? kSignBit : 0);
    bytes[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) {
        bytes[i] = static_cast<uint8_t>(field >> (8 * (i - 1)));
    }
    return bytes;
}
