#pragma once
// Where a drive that plays without sound gets its time from: the steady clock in the program, a
// manual clock that tests move on.
#include <atomic>
#include <cstdint>

class PlaybackClock {
  public:
    virtual ~PlaybackClock() = default;
    virtual int64_t NowMicroseconds() const = 0;
};

class SteadyPlaybackClock : public PlaybackClock {
  public:
    int64_t NowMicroseconds() const override;
};

class ManualPlaybackClock : public PlaybackClock {
  public:
    int64_t NowMicroseconds() const override { return now_.load(); }
    void AdvanceMicroseconds(int64_t microseconds) { now_ += microseconds; }
    // Rounded up, so that n frames of time always count as n frames.
    void AdvanceFrames(int64_t frames) { now_ += (frames * 1'000'000 + 74) / 75; }

  private:
    std::atomic<int64_t> now_{0};
};
