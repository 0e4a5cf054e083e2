#pragma once
// The 6-byte real in which a disc's cost is kept.
//
//   byte 0      exponent e, bias 129; e = 0 means the value 0
//   bytes 1..5  40-bit little-endian field: bit 39 the sign, bits 0..38 the fraction f
//   value       +/-(1 + f / 2^39) * 2^(e - 129)          (1.0 = 81 00 00 00 00 00)
#include <array>
#include <cstdint>

using Real48Bytes = std::array<uint8_t, 6>;

// Exact: every 6-byte real is a double.
double Real48ToDouble(const Real48Bytes& bytes);

// Rounds to the nearest 6-byte real (ties to even). Values too small for it become 0, values too
// large become the largest one of their sign, and NaN becomes 0.
Real48Bytes DoubleToReal48(double value);
