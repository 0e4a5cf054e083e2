#pragma once
// Where the disc's sound goes: 44.1 kHz, 16-bit little-endian stereo, counted in sample frames
// (one left and one right sample, 4 bytes; a disc frame holds 588 of them). A sink never makes
// its caller wait: Write takes what fits now, and the caller comes back when there is room.
#include <cstdint>

constexpr int kSampleRate = 44100;
constexpr int kBytesPerSampleFrame = 4;

class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // False when there is nothing to play on (no card, no sound server).
    virtual bool Open() = 0;
    // Queues up to `frames` sample frames; returns how many it took (0 when full), -1 when the
    // device failed.
    virtual int Write(const uint8_t* data, int frames) = 0;
    // Sample frames written but not heard yet.
    virtual int FramesQueued() = 0;
    // Drops what is queued: none of it will be heard.
    virtual void Flush() = 0;
    virtual void Close() = 0;
};
