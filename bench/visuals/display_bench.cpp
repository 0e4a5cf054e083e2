// The star, wave and line displays: the cost of one tick (drawing on the picture only, and with
// the repaint of what changed), and the share of a core that a shown display costs the player
// and the X server over a run of real timers. The share runs need a real X display:
//   xvfb-run -a build/bench/visuals_bench --benchmark_filter=CoreShare
// (PLAVONA_BENCH_SECONDS sets each run's length, 10 s by default).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/window_timers.h"
#include "visuals/line_window.h"
#include "visuals/star_window.h"
#include "visuals/wave_window.h"

namespace {

QApplication& Application() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "visuals_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

template <class Display>
void BM_Tick(benchmark::State& state) {
    Application();
    ManualTimers timers;
    Display window(nullptr, false);
    for (auto _ : state) {
        timers.Tick(&window, DisplayWindow::kTimer);
    }
    benchmark::DoNotOptimize(window.Picture().constBits());
}
BENCHMARK_TEMPLATE(BM_Tick, StarWindow);
BENCHMARK_TEMPLATE(BM_Tick, WaveWindow);
BENCHMARK_TEMPLATE(BM_Tick, LineWindow);

// A tick and the repaint of the rectangle it changed.
template <class Display>
void BM_TickAndRepaint(benchmark::State& state) {
    Application();
    ManualTimers timers;
    Display window(nullptr, false);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        timers.Tick(&window, DisplayWindow::kTimer);
        QCoreApplication::processEvents();
    }
}
BENCHMARK_TEMPLATE(BM_TickAndRepaint, StarWindow);
BENCHMARK_TEMPLATE(BM_TickAndRepaint, WaveWindow);
BENCHMARK_TEMPLATE(BM_TickAndRepaint, LineWindow);

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The X server that serves $DISPLAY, found by its command line (":N" as an argument).
std::optional<int> XServerPid() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) {
        return std::nullopt;
    }
    const QByteArray wanted = QString::fromLocal8Bit(display).section('.', 0, 0).toLocal8Bit();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid) {
            continue;
        }
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.isEmpty() || !(args[0].endsWith("Xvfb") || args[0].endsWith("Xorg"))) {
            continue;
        }
        if (args.contains(wanted)) {
            return pid;
        }
    }
    return std::nullopt;
}

// User and system time of a process, in seconds.
double OtherProcessCpuSeconds(int pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return 0;
    }
    return (fields[11].toDouble() + fields[12].toDouble()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counts the ticks a display really gets.
template <class Display>
class CountingDisplay : public Display {
  public:
    CountingDisplay() : Display(nullptr, false) {}
    void OnTimer(int id) override {
        ++ticks;
        Display::OnTimer(id);
    }
    long ticks = 0;
};

class IdleWindow : public QWidget {
  public:
    IdleWindow() { setFixedSize(DisplayWindow::Place(false).size()); }
    long ticks = 0;
};

template <class Window>
void BM_CoreShare(benchmark::State& state) {
    Application();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    const char* secondsText = std::getenv("PLAVONA_BENCH_SECONDS");
    const int seconds = secondsText != nullptr ? std::max(1, std::atoi(secondsText)) : 10;
    const std::optional<int> xServer = XServerPid();
    for (auto _ : state) {
        Window window;
        window.show();
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        window.ticks = 0;
        const double cpuStart = ProcessCpuSeconds();
        const double xStart = xServer ? OtherProcessCpuSeconds(*xServer) : 0;
        QElapsedTimer wall;
        wall.start();
        QEventLoop run;
        QTimer::singleShot(seconds * 1000, &run, &QEventLoop::quit);
        run.exec();
        const double elapsed = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
        state.counters["player_core_pct"] = 100 * (ProcessCpuSeconds() - cpuStart) / elapsed;
        if (xServer) {
            state.counters["xserver_core_pct"] =
                100 * (OtherProcessCpuSeconds(*xServer) - xStart) / elapsed;
        }
        state.counters["ticks_per_s"] = static_cast<double>(window.ticks) / elapsed;
    }
}
BENCHMARK_TEMPLATE(BM_CoreShare, IdleWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(BM_CoreShare, CountingDisplay<StarWindow>)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(BM_CoreShare, CountingDisplay<WaveWindow>)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_TEMPLATE(BM_CoreShare, CountingDisplay<LineWindow>)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
