// The player's start with a large library: the window made, set up (the library opened) and shown,
// up to the point where a person sees it. Nothing on that road may read every disc:
//   build/bench/app_bench
// The library (100,000 discs) is made once per run in a temporary Windows directory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/player_window.h"
#include "library/library.h"
#include "support/bench_disc.h"
#include "visuals/splash_window.h"

namespace {

// The splash closes at once, as in the tests: its wait is for people, not part of the start.
const SplashWindow::LingerFunction kNoLinger = SplashWindow::SetLinger([](unsigned long) {});

QApplication& Application() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "app_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// A Windows directory whose library holds `discs` discs; made once per run and entered.
void UseWindowsDirectory(int discs) {
    static auto& folders = *new std::map<int, std::unique_ptr<QTemporaryDir>>;
    auto& folder = folders[discs];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        setenv("PLAVONA_WINDIR", folder->path().toLocal8Bit().constData(), 1);
        LibraryStartup();
        LibraryOpenOrCreate(folder->filePath("PLAVONA").toStdString());
        {
            LibraryMessagesHeld quiet;
            LibraryCommitsHeld batch;
            for (int n = 1; n <= discs; ++n) {
                const DiscRecord record = MakeBenchDisc(n);
                LibraryAddDisc(record, TrackTableOf(record));
            }
        }
        LibraryShutdown();
    }
    setenv("PLAVONA_WINDIR", folder->path().toLocal8Bit().constData(), 1);
}

void BM_PlayerShown(benchmark::State& state) {
    Application();
    UseWindowsDirectory(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto window = std::make_unique<PlayerWindow>(PlayerParts{}, QStringList{"/NC"});
        if (window->Setup() != 0) {
            state.SkipWithError("the player did not start");
            break;
        }
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayerShown)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
