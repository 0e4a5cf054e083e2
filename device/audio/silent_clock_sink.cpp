#include "device/audio/silent_clock_sink.h"

#include <algorithm>

SilentClockSink::SilentClockSink(int capacityFrames) : capacity_(std::max(1, capacityFrames)) {}

bool SilentClockSink::Open() {
    std::lock_guard lock(mutex_);
    queued_ = 0;
    lastPlayed_ = Clock::now();
    leftoverNs_ = 0;
    return true;
}

// Takes off the queue what the clock says has been played since the last look. Time with an
// empty queue is lost, as on a device that ran dry.
void SilentClockSink::PlayElapsed() {
    const Clock::time_point now = Clock::now();
    const int64_t ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastPlayed_).count() +
        leftoverNs_;
    lastPlayed_ = now;
    const int64_t frames = ns * kSampleRate / 1'000'000'000;
    leftoverNs_ = ns - frames * 1'000'000'000 / kSampleRate;
    if (frames >= queued_) {
        queued_ = 0;
        leftoverNs_ = 0;
    } else {
        queued_ -= static_cast<int>(frames);
    }
}

int SilentClockSink::Write(const uint8_t*, int frames) {
    std::lock_guard lock(mutex_);
    if (frames < 0) {
        return -1;
    }
    PlayElapsed();
    const int taken = std::min(frames, capacity_ - queued_);
    queued_ += taken;
    return taken;
}

int SilentClockSink::FramesQueued() {
    std::lock_guard lock(mutex_);
    PlayElapsed();
    return queued_;
}

void SilentClockSink::Flush() {
    std::lock_guard lock(mutex_);
    queued_ = 0;
    leftoverNs_ = 0;
    lastPlayed_ = Clock::now();
}

void SilentClockSink::Close() {
    Flush();
}
