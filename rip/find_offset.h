#pragma once
// Finding a drive's read offset with a disc the AccurateRip database knows. Every offset within
// ±2940 samples is tried on each track's sector 450 against the database's offset-finding
// checksums (a hint, cheap to try); a hinted offset is taken only when whole tracks read with it
// match the database on more than one track (on the one track of a one-track disc).
#include <atomic>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"
#include "rip/rip_source.h"

constexpr int kMaxOffsetSearch = 5 * 588;  // samples either way
constexpr int kOffsetFindingSector = 450;  // of each track, counted from 0 at its start

struct OffsetSearch {
    bool found = false;
    int offset = 0;    // samples, as [Rip] ReadOffset= takes it
    int tracks = 0;    // that matched the database with it
    std::string note;  // why none was found
};

// `source` reads the drive without correction.
OffsetSearch FindReadOffset(RipSource& source, const std::vector<AccurateRipResponse>& responses,
                            const AccurateRipDiscIds& ids, const std::atomic<bool>& cancel);

// The offset-finding checksum of 588 samples (little-endian words): Σ sample_i × i, i = 1..588,
// mod 2³².
uint32_t OffsetFindingSum(const uint8_t* samples);
