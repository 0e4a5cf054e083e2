#pragma once
// A sink without a device: it plays its queue silently at 44.1 kHz by the steady clock, so a
// machine without sound still plays the disc in real time and the position still moves.
#include <chrono>
#include <mutex>

#include "device/audio/audio_sink.h"

class SilentClockSink : public AudioSink {
  public:
    explicit SilentClockSink(int capacityFrames = kSampleRate * 60 / 1000);

    bool Open() override;
    int Write(const uint8_t* data, int frames) override;
    int FramesQueued() override;
    void Flush() override;
    void Close() override;

  private:
    using Clock = std::chrono::steady_clock;
    void PlayElapsed();

    const int capacity_;
    std::mutex mutex_;
    int queued_ = 0;
    Clock::time_point lastPlayed_;
    int64_t leftoverNs_ = 0;  // time since lastPlayed_ not yet a whole sample frame
};
