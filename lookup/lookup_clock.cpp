/*
 * Implements the two LookupClock variants. QtLookupClock gives each Schedule its own single-shot
 * child QTimer, kept in timers_ under the handle it returns. ManualLookupClock keeps each due call
 * in due_ with its time and runs them only within Advance.
 */
#include "lookup/lookup_clock.h"

#include <QTimer>
#include <algorithm>

QtLookupClock::QtLookupClock() {
    elapsed_.start();
}

QtLookupClock::~QtLookupClock() = default;  // the timers are children

int QtLookupClock::Schedule(qint64 delayMs, std::function<void()> fire) {
    const int handle = next_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // The entry is removed before fire runs, so a Cancel of this handle from inside fire finds
    // nothing.
    connect(timer, &QTimer::timeout, this, [this, handle, fire = std::move(fire)] {
        if (auto it = timers_.find(handle); it != timers_.end()) {
            // deleteLater, because this runs inside the timer's own signal.
            it->second->deleteLater();
            timers_.erase(it);
        }
        fire();
    });
    timers_[handle] = timer;
    // The delay is held between 0 and ten minutes, so the cast to int cannot overflow.
    timer->start(static_cast<int>(std::clamp<qint64>(delayMs, 0, 600'000)));
    return handle;
}

void QtLookupClock::Cancel(int handle) {
    if (auto it = timers_.find(handle); it != timers_.end()) {
        it->second->stop();
        it->second->deleteLater();
        timers_.erase(it);
    }
}

int ManualLookupClock::Schedule(qint64 delayMs, std::function<void()> fire) {
    const int handle = next_++;
    due_[handle] = Due{now_ + std::max<qint64>(delayMs, 0), std::move(fire)};
    return handle;
}

void ManualLookupClock::Cancel(int handle) {
    due_.erase(handle);
}

void ManualLookupClock::Advance(qint64 ms) {
    const qint64 until = now_ + ms;
    for (;;) {
        auto next = due_.end();
        for (auto it = due_.begin(); it != due_.end(); ++it) {
            // The strict < keeps the lowest handle among equal times, so ties run in the order
            // they were scheduled.
            if (it->second.at <= until && (next == due_.end() || it->second.at < next->second.at)) {
                next = it;
            }
        }
        if (next == due_.end()) {
            break;
        }
        now_ = std::max(now_, next->second.at);
        // The call is moved out and erased before it runs, so fire may schedule or cancel freely.
        // A call it schedules within `until` runs in this same Advance.
        std::function<void()> fire = std::move(next->second.fire);
        due_.erase(next);
        fire();
    }
    now_ = until;
}
