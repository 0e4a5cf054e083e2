#pragma once
// A drive's read offset: most drives hand back the audio a few hundred samples early or late.
// With the offset known ([Rip] ReadOffset=, in samples, positive when the drive reads early), a
// frame is put together from the sectors around it, shifted by that many samples; what would
// lie before the disc's first sector or past its lead-out reads as silence, as drives cannot
// read there.
#include <cstdint>
#include <functional>

#include "rip/rip_source.h"

// Reads `count` whole sectors from the logical sector `lsn` (0: the disc's first).
using SectorReader = std::function<RipRead(int32_t lsn, int count, uint8_t* out)>;

RipRead ReadWithOffset(const SectorReader& read, DiscFrame first, int count, int offsetSamples,
                       DiscFrame leadOut, uint8_t* out);
