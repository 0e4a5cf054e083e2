/*
 * Plays silently by reading time off a shared clock. Play records the range and the clock's
 * reading, and while running the position is worked out from elapsed time on each query. Pause and
 * Stop freeze that position into position_, and Resume plays again from it to the same end. The
 * loaded source is kept but never read.
 */
#include "device/clock_transport.h"

#include <algorithm>

#include "disc/track_times.h"

ClockTransport::ClockTransport(std::shared_ptr<const PlaybackClock> clock)
    : clock_(std::move(clock)) {}

void ClockTransport::Load(std::unique_ptr<DiscAudioSource> source) {
    source_ = std::move(source);
    running_ = false;
    paused_ = false;
    position_ = 0;
}

void ClockTransport::Play(DiscFrame from, DiscFrame to) {
    from_ = from;
    to_ = std::max(from, to);
    startedAt_ = clock_->NowMicroseconds();
    running_ = true;
    paused_ = false;
    position_ = from;
}

void ClockTransport::Pause() {
    if (!IsPlaying()) {
        return;
    }
    // The position is taken before running_ is cleared, while startedAt_ still marks the start.
    position_ = RunningPosition();
    running_ = false;
    paused_ = true;
}

void ClockTransport::Resume() {
    if (paused_) {
        Play(position_, to_);
    }
}

void ClockTransport::Stop() {
    if (running_) {
        position_ = RunningPosition();
    }
    running_ = false;
    paused_ = false;
}

bool ClockTransport::IsPlaying() const {
    return running_ && RunningPosition() < to_;
}

DiscFrame ClockTransport::Position() const {
    return running_ ? RunningPosition() : position_;
}

DiscFrame ClockTransport::RunningPosition() const {
    // Elapsed time is clamped at 0. For example, 2 s from frame 150 gives 150 + 150 = 300, capped
    // at to_.
    const int64_t elapsed = std::max<int64_t>(0, clock_->NowMicroseconds() - startedAt_);
    const int64_t frames = elapsed * kFramesPerSecond / 1'000'000;
    return static_cast<DiscFrame>(std::min<int64_t>(from_ + frames, to_));
}
