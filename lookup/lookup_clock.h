#pragma once
// The time a lookup keeps: when it may send its next request, how long it waits for a server that
// asks it to come back, and when it gives up. The program's runs on Qt's timers; tests move a
// manual one.
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <map>

class LookupClock {
  public:
    virtual ~LookupClock() = default;
    virtual qint64 NowMs() const = 0;
    // Calls `fire` once, `delayMs` from now (at once for 0 or less: on the next turn of the event
    // loop); returns a handle for Cancel.
    virtual int Schedule(qint64 delayMs, std::function<void()> fire) = 0;
    virtual void Cancel(int handle) = 0;
};

class QtLookupClock : public QObject, public LookupClock {
  public:
    QtLookupClock();
    ~QtLookupClock() override;
    qint64 NowMs() const override { return elapsed_.elapsed(); }
    int Schedule(qint64 delayMs, std::function<void()> fire) override;
    void Cancel(int handle) override;

  private:
    QElapsedTimer elapsed_;
    std::map<int, class QTimer*> timers_;
    int next_ = 1;
};

// Time stands still until Advance; what falls due runs inside Advance, in order of its time.
// A zero delay still waits for Advance (0 is enough), so that a test sees each step.
class ManualLookupClock : public LookupClock {
  public:
    qint64 NowMs() const override { return now_; }
    int Schedule(qint64 delayMs, std::function<void()> fire) override;
    void Cancel(int handle) override;
    void Advance(qint64 ms);
    int Pending() const { return static_cast<int>(due_.size()); }

  private:
    struct Due {
        qint64 at;
        std::function<void()> fire;
    };
    qint64 now_ = 0;
    std::map<int, Due> due_;
    int next_ = 1;
};
