/*
 * Computes a running CRC-32 over bytes, and a track's AccurateRip v1 and v2 sums over its 4-byte
 * stereo samples. Both keep their state between Add calls, so a track can be fed in successive
 * pieces.
 */
#include "rip/rip_checksums.h"

#include <array>
#include <cstdio>

namespace {

// Builds the table for the reflected form of the CRC-32 polynomial, one entry for each byte value.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

const std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

void Crc32::Add(const uint8_t* bytes, size_t count) {
    uint32_t c = state_;
    for (size_t i = 0; i < count; ++i) {
        c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    state_ = c;
}

// Sample positions count from 1. The first track leaves out its first kAccurateRipFirstTrackSkip
// samples, and the last track its final kAccurateRipLastTrackSkip. A last track no longer than
// that skip gets to_ 0, so none of its samples count.
AccurateRipSums::AccurateRipSums(uint64_t samples, bool firstTrack, bool lastTrack)
    : from_(firstTrack ? kAccurateRipFirstTrackSkip + 1 : 1),
      to_(lastTrack
              ? (samples > kAccurateRipLastTrackSkip ? samples - kAccurateRipLastTrackSkip : 0)
              : samples) {}

void AccurateRipSums::Add(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i + 4 <= count; i += 4) {
        ++position_;
        // Positions advance even for skipped samples, so every sample that counts is weighted by
        // its true place in the track.
        if (position_ < from_ || position_ > to_) {
            continue;
        }
        const uint32_t sample = uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                                uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24;
        // Each sample, taken little-endian as one 32-bit value, is multiplied by its position. v1
        // adds the product's low 32 bits, and v2 adds its high 32 bits as well, both wrapping
        // modulo 2^32.
        const uint64_t product = uint64_t(sample) * (position_ & 0xFFFFFFFFu);
        v1_ += static_cast<uint32_t>(product);
        v2_ += static_cast<uint32_t>(product) + static_cast<uint32_t>(product >> 32);
    }
}
