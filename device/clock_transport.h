#pragma once
// A transport that plays silently on a clock: the position runs at 75 frames a second from the
// start point and the play ends by itself at the end point.
#include <memory>

#include "device/clock.h"
#include "device/playback_transport.h"

class ClockTransport : public PlaybackTransport {
  public:
    explicit ClockTransport(std::shared_ptr<const PlaybackClock> clock);

    void Load(std::unique_ptr<DiscAudioSource> source) override;
    void Play(DiscFrame from, DiscFrame to) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool IsPlaying() const override;
    bool IsPaused() const override { return paused_; }
    DiscFrame Position() const override;

  private:
    DiscFrame RunningPosition() const;

    std::shared_ptr<const PlaybackClock> clock_;
    std::unique_ptr<DiscAudioSource> source_;
    bool running_ = false;  // started and not paused or stopped (it may have reached `to_`)
    bool paused_ = false;
    DiscFrame from_ = 0, to_ = 0;
    DiscFrame position_ = 0;  // where a pause or stop left it
    int64_t startedAt_ = 0;
};
