#pragma once
// Disc time in its three forms: a frame count (75 frames to a second), an absolute
// minutes/seconds/frames address as a drive reports it, and whole minutes and seconds as the
// panel and the library show lengths.
#include <cstdint>

constexpr int kFramesPerSecond = 75;
constexpr int kLeadInFrames = 150;  // track 1 of a disc starts at 00:02:00

// A frame (sector) address on the disc, absolute and counting the lead-in, or a length in frames.
using DiscFrame = int32_t;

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

struct MinSec {
    int minutes = 0;
    int seconds = 0;  // 0..59
    bool operator==(const MinSec&) const = default;
};
