#pragma once
// The checksums a rip log gives per track, so that a copy can be checked against another read of
// the same disc: CRC32 of the audio bytes, and the AccurateRip v1 and v2 checksums.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/disc_toc.h"

// CRC-32 (IEEE 802.3, reflected, as zip and most rip logs give it), fed in pieces.
class Crc32 {
  public:
    void Add(const uint8_t* bytes, size_t count);
    uint32_t Value() const { return ~state_; }

  private:
    uint32_t state_ = 0xFFFFFFFFu;
};

// The AccurateRip checksums of one track, fed its samples in order. A sample is the 32-bit word
// of a stereo pair (left in the low half); the n-th sample of the track (from 1) adds n times
// itself. The first track of the disc leaves out its first 2939 samples and the last track its
// last 2940, which drives with different read offsets cannot agree on. v1 keeps the low 32 bits
// of each product; v2 adds the high and low halves of each 64-bit product.
class AccurateRipSums {
  public:
    // `samples`: the track's length in stereo samples.
    AccurateRipSums(uint64_t samples, bool firstTrack, bool lastTrack);
    void Add(const uint8_t* bytes, size_t count);  // whole stereo samples, little-endian
    uint32_t V1() const { return v1_; }
    uint32_t V2() const { return v2_; }

  private:
    uint64_t position_ = 0;  // of the last sample added, from 1
    uint64_t from_ = 1, to_ = 0;
    uint32_t v1_ = 0, v2_ = 0;
};

constexpr int kAccurateRipFirstTrackSkip = 5 * 588 - 1;  // samples
constexpr int kAccurateRipLastTrackSkip = 5 * 588;
