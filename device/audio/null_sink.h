#pragma once
// A sink on a manual clock: it holds up to `capacity` sample frames and plays them only when the
// owner advances its clock, so tests say exactly how much has been heard. What it plays can be
// watched (WavFileSink records it). Safe to advance from another thread than the writer's.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "device/audio/audio_sink.h"

class NullSink : public AudioSink {
  public:
    using PlayedObserver = std::function<void(const uint8_t* data, int frames)>;

    explicit NullSink(int capacityFrames);

    bool Open() override;
    int Write(const uint8_t* data, int frames) override;
    int FramesQueued() override;
    void Flush() override;
    void Close() override;

    // Plays up to `frames` queued sample frames (fewer when fewer are queued: the device ran
    // dry) and returns how many were played.
    int Advance(int frames);
    void SetPlayedObserver(PlayedObserver observer);
    // Waits up to `timeoutMs` until `ready(queued, flushes)` holds; for tests that must know the
    // writer has caught up, never to measure time.
    bool WaitUntil(const std::function<bool(int queued, int flushes)>& ready, int timeoutMs);

    int Capacity() const { return capacity_; }
    int64_t FramesPlayed() const;
    int Flushes() const;
    bool IsOpen() const;
    // Makes the next Open() fail, as on a machine without a sound device.
    void FailOpen(bool fail);

  private:
    const int capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t> queue_;  // the queued bytes, oldest first
    PlayedObserver observer_;
    int64_t played_ = 0;
    int flushes_ = 0;
    bool open_ = false;
    bool failOpen_ = false;
};
