/*
 * Implements the manual-clock sink. Write appends whole sample frames to a byte queue up to the
 * capacity, and only Advance removes them, handing the bytes to the observer before erasing them
 * and adding them to played_. Every member takes mutex_, so the writer and the thread that
 * advances the clock may differ. Each change to the queue, the flush count or the open state wakes
 * WaitUntil through changed_.
 */
#include "device/audio/null_sink.h"

#include <algorithm>
#include <chrono>

// A capacity below 1 becomes 1, so an empty queue can always take at least one frame.
NullSink::NullSink(int capacityFrames) : capacity_(std::max(1, capacityFrames)) {}

bool NullSink::Open() {
    std::lock_guard lock(mutex_);
    open_ = !failOpen_;
    return open_;
}

int NullSink::Write(const uint8_t* data, int frames) {
    std::lock_guard lock(mutex_);
    if (!open_ || frames < 0) {
        return -1;
    }
    const int queued = static_cast<int>(queue_.size()) / kBytesPerSampleFrame;
    // Takes only what fits: with capacity 100 and 70 queued, a write of 50 frames takes 30, and
    // the caller must offer the other 20 again.
    const int taken = std::min(frames, capacity_ - queued);
    queue_.insert(queue_.end(), data, data + static_cast<size_t>(taken) * kBytesPerSampleFrame);
    changed_.notify_all();
    return taken;
}

int NullSink::FramesQueued() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size()) / kBytesPerSampleFrame;
}

void NullSink::Flush() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ++flushes_;
    changed_.notify_all();
}

void NullSink::Close() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    open_ = false;
    changed_.notify_all();
}

int NullSink::Advance(int frames) {
    std::lock_guard lock(mutex_);
    const int queued = static_cast<int>(queue_.size()) / kBytesPerSampleFrame;
    const int count = std::clamp(frames, 0, queued);
    const size_t bytes = static_cast<size_t>(count) * kBytesPerSampleFrame;
    // The observer runs with mutex_ held, so it must not call back into this sink.
    if (observer_ && count > 0) {
        observer_(queue_.data(), count);
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(bytes));
    played_ += count;
    changed_.notify_all();
    return count;
}

void NullSink::SetPlayedObserver(PlayedObserver observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

bool NullSink::WaitUntil(const std::function<bool(int, int)>& ready, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return ready(static_cast<int>(queue_.size()) / kBytesPerSampleFrame, flushes_);
    });
}

int64_t NullSink::FramesPlayed() const {
    std::lock_guard lock(mutex_);
    return played_;
}

bool NullSink::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void NullSink::FailOpen(bool fail) {
    std::lock_guard lock(mutex_);
    failOpen_ = fail;
}

int NullSink::Flushes() const {
    std::lock_guard lock(mutex_);
    return flushes_;
}
