#include "platform/window_timers.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <vector>

namespace {

class RecordingTarget : public TimerTarget {
  public:
    void OnTimer(int timerId) override {
        ticks.push_back(timerId);
        if (onTick) {
            onTick(timerId);
        }
    }
    std::vector<int> ticks;
    std::function<void(int)> onTick;
};

TEST(ManualTimers, TickReachesOnlyRunningTimersOfTheirTarget) {
    ManualTimers timers;
    RecordingTarget player;
    RecordingTarget other;
    ASSERT_TRUE(SetTimer(&player, 1, 25));
    ASSERT_TRUE(SetTimer(&other, 1, 100));
    timers.Tick(&player, 1, 13);
    timers.Tick(&player, 2);  // never started
    EXPECT_EQ(player.ticks, std::vector<int>(13, 1));
    EXPECT_TRUE(other.ticks.empty());
    EXPECT_EQ(timers.PeriodOf(&player, 1), 25);
    EXPECT_EQ(timers.PeriodOf(&other, 1), 100);
    EXPECT_EQ(timers.PeriodOf(&player, 2), 0);
}

TEST(ManualTimers, SetAgainChangesPeriodAndKillStopsTicks) {
    ManualTimers timers;
    RecordingTarget player;
    ASSERT_TRUE(SetTimer(&player, 2, 1000));
    ASSERT_TRUE(SetTimer(&player, 2, 500));
    EXPECT_EQ(timers.PeriodOf(&player, 2), 500);
    KillTimer(&player, 2);
    EXPECT_FALSE(TimerRunning(&player, 2));
    timers.Tick(&player, 2, 5);
    EXPECT_TRUE(player.ticks.empty());
}

TEST(ManualTimers, HandlerThatKillsItsTimerGetsNoFurtherTicks) {
    ManualTimers timers;
    RecordingTarget player;
    player.onTick = [&](int id) {
        if (player.ticks.size() == 3) {
            KillTimer(&player, id);
        }
    };
    ASSERT_TRUE(SetTimer(&player, 1, 25));
    timers.Tick(&player, 1, 10);
    EXPECT_EQ(player.ticks.size(), 3u);
}

TEST(ManualTimers, FailCreationRefusesNewTimers) {
    ManualTimers timers;
    timers.failCreation = true;
    RecordingTarget player;
    EXPECT_FALSE(SetTimer(&player, 1, 25));
    EXPECT_FALSE(TimerRunning(&player, 1));
    timers.failCreation = false;
    EXPECT_TRUE(SetTimer(&player, 1, 25));
}

TEST(ManualTimers, DestroyedTargetLosesItsTimers) {
    ManualTimers timers;
    RecordingTarget survivor;
    ASSERT_TRUE(SetTimer(&survivor, 1, 25));
    {
        RecordingTarget doomed;
        ASSERT_TRUE(SetTimer(&doomed, 1, 25));
        ASSERT_TRUE(SetTimer(&doomed, 2, 25));
    }
    EXPECT_EQ(timers.running.size(), 1u);
    EXPECT_TRUE(TimerRunning(&survivor, 1));
}

TEST(WindowTimers, RefusesNullTargetAndNegativePeriod) {
    RecordingTarget player;
    EXPECT_FALSE(SetTimer(nullptr, 1, 25));
    EXPECT_FALSE(SetTimer(&player, 1, -1));
    EXPECT_FALSE(TimerRunning(&player, 1));
}

// The real timers tick through the Qt event loop until killed, also from inside a tick.
TEST(WindowTimers, RealTimerTicksInEventLoopUntilKilled) {
    RecordingTarget player;
    QEventLoop loop;
    player.onTick = [&](int id) {
        if (player.ticks.size() == 3) {
            KillTimer(&player, id);
            loop.quit();
        }
    };
    ASSERT_TRUE(SetTimer(&player, 7, 1));
    EXPECT_TRUE(TimerRunning(&player, 7));
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // watchdog only
    loop.exec();
    EXPECT_EQ(player.ticks, std::vector<int>(3, 7));
    EXPECT_FALSE(TimerRunning(&player, 7));
}

TEST(WindowTimers, RealTimersRunOutAtTheLimitAndComeBackWhenKilled) {
    RecordingTarget player;
    int started = 0;
    while (SetTimer(&player, started, 60000) && started < 1000) {
        ++started;
    }
    EXPECT_GT(started, 16);
    EXPECT_LT(started, 1000);
    KillTimer(&player, 0);
    EXPECT_TRUE(SetTimer(&player, 5000, 60000));
    EXPECT_FALSE(SetTimer(&player, 5001, 60000));
}

}  // namespace

namespace {

TEST(ManualTimers, KillAlsoStopsARealTimerStartedBeforehand) {
    RecordingTarget player;
    ASSERT_TRUE(SetTimer(&player, 3, 60000));
    {
        ManualTimers timers;
        EXPECT_FALSE(TimerRunning(&player, 3)) << "manual timers see only their own";
        KillTimer(&player, 3);
    }
    EXPECT_FALSE(TimerRunning(&player, 3));
}

}  // namespace

namespace {

// Deletes itself in its first tick, as a display closed from inside its own step would.
class SelfClosingTarget : public TimerTarget {
  public:
    SelfClosingTarget(int& ticks, QEventLoop& loop) : ticks_(ticks), loop_(loop) {}
    void OnTimer(int /*timerId*/) override {
        ++ticks_;
        QEventLoop& loop = loop_;
        delete this;
        loop.quit();
    }

  private:
    int& ticks_;
    QEventLoop& loop_;
};

// A tick that destroys its window is the last one that window gets.
TEST(WindowTimers, ShortPeriodBatchEndsWhenATickDestroysItsWindow) {
    int ticks = 0;
    QEventLoop loop;
    auto* display = new SelfClosingTarget(ticks, loop);
    ASSERT_TRUE(SetTimer(display, 2, 2));
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // watchdog only
    loop.exec();
    QEventLoop after;
    QTimer::singleShot(3 * kShortestTimerPeriodMs, &after, &QEventLoop::quit);
    after.exec();
    EXPECT_EQ(ticks, 1);
}

// A period shorter than the shortest the platform keeps ticks once per wake-up of the system's
// minimum rate, however long the program was kept from its loop: the ticks it was asked for in
// between are not made up (a wave asking for 500 ticks a second would otherwise draw ten times
// the lines it shows).
TEST(WindowTimers, AShortPeriodTicksOnceAWakeUpWithoutCatchingUp) {
    RecordingTarget wave;
    QEventLoop loop;
    wave.onTick = [&loop](int) { loop.quit(); };
    ASSERT_TRUE(SetTimer(&wave, 2, 2));
    // Busy elsewhere for the time of 150 such ticks.
    QThread::msleep(300);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // watchdog only
    loop.exec();
    EXPECT_EQ(wave.ticks.size(), 1u);
    KillTimer(&wave, 2);
}

TEST(WindowTimers, OnlyAPeriodShorterThanThePlatformKeepsTicksAtTheMinimumRate) {
    for (const auto& [asked, delivered] : {std::pair{1, kMinimumRateTimerPeriodMs},
                                           {2, kMinimumRateTimerPeriodMs},
                                           {kShortestTimerPeriodMs - 1, kMinimumRateTimerPeriodMs},
                                           {kShortestTimerPeriodMs, kShortestTimerPeriodMs},
                                           {25, 25},
                                           {100, 100},
                                           {3000, 3000}}) {
        EXPECT_EQ(DeliveredTimerPeriodMs(asked), delivered) << asked;
    }
}

}  // namespace
