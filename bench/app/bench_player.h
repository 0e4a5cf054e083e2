#pragma once
// What the player's benches share: one QApplication for the run, and Windows directories whose
// libraries hold many discs, made once per run.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "library/library.h"
#include "support/bench_disc.h"
#include "visuals/splash_window.h"

namespace bench_player {

// The splash closes at once, as in the tests: its wait is for people, not part of the start.
inline const SplashWindow::LingerFunction kNoLinger = SplashWindow::SetLinger([](unsigned long) {});

inline QApplication& Application() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "app_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// A Windows directory whose library holds `discs` discs, with original texts when `originals`;
// made once per run and entered.
inline void UseWindowsDirectory(int discs, bool originals) {
    static auto& folders = *new std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>>;
    auto& folder = folders[{discs, originals}];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        setenv("PLAVONA_WINDIR", folder->path().toLocal8Bit().constData(), 1);
        LibraryStartup();
        LibraryOpenOrCreate(folder->filePath("PLAVONA").toStdString());
        {
            LibraryMessagesHeld quiet;
            LibraryCommitsHeld batch;
            for (int n = 1; n <= discs; ++n) {
                const DiscRecord record = MakeBenchDisc(n, originals);
                LibraryAddDisc(record, TrackTableOf(record));
            }
        }
        LibraryShutdown();
    }
    setenv("PLAVONA_WINDIR", folder->path().toLocal8Bit().constData(), 1);
}

}  // namespace bench_player
