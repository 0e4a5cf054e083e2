#pragma once
// The player's track table: each track's start and length as minutes, seconds and frames,
// absolute on the disc and counting the 2-second lead-in, as a drive reports them.
#include <array>
#include <cstdint>

#include "disc/disc_time.h"

constexpr int kMaxTracks = 50;  // the track table's size; drives may report up to 99

struct TrackTimes {
    int16_t startMin = 0, startSec = 0, startFrame = 0;
    int16_t lengthMin = 0, lengthSec = 0, lengthFrame = 0;
};

// A track starting at frame `start` (absolute) and `length` frames long.
constexpr TrackTimes TrackTimesOfFrames(DiscFrame start, DiscFrame length) {
    const Msf at = FrameToMsf(start);
    const Msf span = FrameToMsf(length);
    return {static_cast<int16_t>(at.minutes),   static_cast<int16_t>(at.seconds),
            static_cast<int16_t>(at.frames),    static_cast<int16_t>(span.minutes),
            static_cast<int16_t>(span.seconds), static_cast<int16_t>(span.frames)};
}

// Track k (1..50) is entry k; entry 0 is unused so that track numbers index it directly.
using TrackTable = std::array<TrackTimes, kMaxTracks + 1>;

struct DiscPosition {
    int16_t track = 0, minutes = 0, seconds = 0, frames = 0;
};
