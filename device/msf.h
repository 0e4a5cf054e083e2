#pragma once
// Disc frame addresses and their minute/second/frame form.
#include <cstdint>

#include "device/cd_drive.h"
#include "device/track_times.h"

struct Msf {
    int minutes = 0, seconds = 0, frames = 0;
};

constexpr Msf FrameToMsf(DiscFrame frame) {
    return {frame / (60 * kFramesPerSecond), frame / kFramesPerSecond % 60,
            frame % kFramesPerSecond};
}

constexpr DiscFrame MsfToFrame(int minutes, int seconds, int frames) {
    return (minutes * 60 + seconds) * kFramesPerSecond + frames;
}

// The lead-out may lie no further than this (99:59:74).
constexpr DiscFrame kLastDiscFrame = MsfToFrame(99, 59, 74);
