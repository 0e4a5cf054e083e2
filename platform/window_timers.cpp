#include "platform/window_timers.h"

#include <QString>
#include <QTimer>
#include <utility>

#include "platform/message_box.h"

namespace {

// Windows 3.x had a small fixed pool of timers for the whole system; a limit keeps a runaway
// caller from piling up timers and keeps the failure path of SetTimer a real one.
constexpr size_t kMaxTimers = 64;

ManualTimers* activeManualTimers = nullptr;

using TimerKey = std::pair<TimerTarget*, int>;

std::map<TimerKey, QTimer*>& RealTimers() {
    static std::map<TimerKey, QTimer*> timers;
    return timers;
}

void DropRealTimer(const TimerKey& key) {
    auto& timers = RealTimers();
    const auto found = timers.find(key);
    if (found == timers.end()) {
        return;
    }
    found->second->stop();
    // The timer may be the one whose tick is running right now (a handler that kills its own
    // timer), so it is deleted once control is back in the event loop.
    found->second->deleteLater();
    timers.erase(found);
}

}  // namespace

TimerTarget::~TimerTarget() {
    if (activeManualTimers != nullptr) {
        std::erase_if(activeManualTimers->running,
                      [this](const auto& entry) { return entry.first.first == this; });
    }
    auto& timers = RealTimers();
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->first.first == this) {
            DropRealTimer((it++)->first);
        } else {
            ++it;
        }
    }
}

bool SetTimer(TimerTarget* target, int id, int periodMs) {
    if (target == nullptr || periodMs < 0) {
        return false;
    }
    if (activeManualTimers != nullptr) {
        if (activeManualTimers->failCreation) {
            return false;
        }
        activeManualTimers->running[{target, id}] = periodMs;
        return true;
    }
    auto& timers = RealTimers();
    const TimerKey key{target, id};
    if (const auto found = timers.find(key); found != timers.end()) {
        found->second->start(DeliveredTimerPeriodMs(periodMs));
        return true;
    }
    if (timers.size() >= kMaxTimers) {
        return false;
    }
    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [target, id] { target->OnTimer(id); });
    timers[key] = timer;
    timer->start(DeliveredTimerPeriodMs(periodMs));
    return true;
}

void KillTimer(TimerTarget* target, int id) {
    if (activeManualTimers != nullptr) {
        activeManualTimers->running.erase({target, id});
    }
    // Also a real timer started before the manual source was installed.
    DropRealTimer({target, id});
}

bool TimerRunning(TimerTarget* target, int id) {
    if (activeManualTimers != nullptr) {
        return activeManualTimers->running.contains({target, id});
    }
    return RealTimers().contains({target, id});
}

void ReportNoTimer() {
    MessageBox(nullptr, QStringLiteral("There are too many timers running on your system!"),
               QStringLiteral("Plavona Message"), MB_ICONSTOP | MB_TASKMODAL);
}

ManualTimers::ManualTimers() : previous_(std::exchange(activeManualTimers, this)) {}

ManualTimers::~ManualTimers() {
    activeManualTimers = previous_;
}

void ManualTimers::Tick(TimerTarget* target, int id, int count) {
    for (int i = 0; i < count && running.contains({target, id}); ++i) {
        target->OnTimer(id);
    }
}

int ManualTimers::PeriodOf(TimerTarget* target, int id) const {
    const auto found = running.find({target, id});
    return found == running.end() ? 0 : found->second;
}
