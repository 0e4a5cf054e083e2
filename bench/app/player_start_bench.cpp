// The player's start with a large library: the window made, set up (the library opened) and shown,
// up to the point where a person sees it. Nothing on that road may read every disc:
//   xvfb-run -a build/bench/app_bench
// The libraries (100,000 discs, their texts in Latin letters or with the second argument 1 all
// Cyrillic, so that every disc has original texts) are made once per run in temporary Windows
// directories. "memory_MB" is what the process's resident memory grew by from before the window
// was made to its being shown: what the player costs with that library open.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/bench_player.h"
#include "app/player_window.h"

namespace {

using bench_player::Application;
using bench_player::UseWindowsDirectory;

// The process's resident memory now, in bytes.
double ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    double size = 0;
    double resident = 0;
    in >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_PlayerShown(benchmark::State& state) {
    Application();
    UseWindowsDirectory(static_cast<int>(state.range(0)), state.range(1) != 0);
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);  // what earlier rounds freed is not counted against this one
        const double before = ResidentBytes();
        state.ResumeTiming();
        auto window = std::make_unique<PlayerWindow>(PlayerParts{}, QStringList{"/NC"});
        if (window->Setup() != 0) {
            state.SkipWithError("the player did not start");
            break;
        }
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        grown += ResidentBytes() - before;
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["memory_MB"] = grown / 1e6 / static_cast<double>(state.iterations());
    state.SetLabel(state.range(1) != 0 ? "Cyrillic" : "Latin");
}
BENCHMARK(BM_PlayerShown)
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
