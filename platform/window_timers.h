#pragma once
// Per-window timers by id and period, as SetTimer/KillTimer give them. In the program they are
// QTimers; tests install ManualTimers and deliver ticks one by one, and can make creation fail.
#include <map>
#include <memory>
#include <utility>

// A window that owns timers. Its timers die with it, so no tick can reach a destroyed window.
class TimerTarget {
  public:
    TimerTarget() = default;
    TimerTarget(const TimerTarget&) = delete;
    TimerTarget& operator=(const TimerTarget&) = delete;
    virtual ~TimerTarget();
    virtual void OnTimer(int timerId) = 0;
};

// Starts (or restarts with the new period) timer `id` of `target`. False when the platform has
// no timer left for it. A period of kShortestTimerPeriodMs or more ticks as asked. A shorter one
// ticks at the system's own minimum rate, once every kMinimumRateTimerPeriodMs, and never
// catches up with the ticks it was asked for: an animation paced by its ticks moves at a speed
// the eye can follow, as it did on the PC clock's 18.2 ticks a second.
bool SetTimer(TimerTarget* target, int id, int periodMs);
constexpr int kShortestTimerPeriodMs = 20;
constexpr int kMinimumRateTimerPeriodMs = 55;
// The period at which a timer asked for `periodMs` really ticks.
constexpr int DeliveredTimerPeriodMs(int periodMs) {
    return periodMs > 0 && periodMs < kShortestTimerPeriodMs ? kMinimumRateTimerPeriodMs : periodMs;
}
void KillTimer(TimerTarget* target, int id);
bool TimerRunning(TimerTarget* target, int id);

// The stop box a window shows when SetTimer fails: "There are too many timers running on your
// system!".
void ReportNoTimer();

// While one exists, timers do not run by themselves: Tick() delivers one tick of a running timer.
class ManualTimers {
  public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    // Delivers `count` ticks of timer `id` of `target` (each only while the timer still runs).
    void Tick(TimerTarget* target, int id, int count = 1);
    int PeriodOf(TimerTarget* target, int id) const;  // 0 when not running
    bool failCreation = false;                        // SetTimer returns false while set

    std::map<std::pair<TimerTarget*, int>, int> running;  // (target, id) -> period in ms

  private:
    ManualTimers* previous_;
};
