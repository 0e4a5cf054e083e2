// Save Disk Info in the player and the window's answer after it: from the save chosen in the Disk
// menu (its Enter) until a menu opened by key (Alt+D) shows, in a library of 100,000 discs whose
// texts are in Latin letters or (the argument 1) all Cyrillic, so that every disc has original
// texts. The save changes the title of a disc already in the library, as a person correcting it
// does; the answer must come within 100 ms whatever the number of discs with originals:
//   xvfb-run -a build/bench/app_bench --benchmark_filter=BM_SaveThenMenu
#include <benchmark/benchmark.h>

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/bench_player.h"
#include "app/player_window.h"
#include "device/virtual/drive_tool.h"
#include "library/latin_form.h"
#include "platform/core/windows_directory.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_resources.h"

namespace {

using bench_player::Application;
using bench_player::UseWindowsDirectory;

// Runs the events until `done` or a long while has passed; false then.
template <typename Done>
bool RunEventsUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The virtual drive registered and a disc of three songs in it, as the set-up leaves a machine.
bool PutDiscInTheDrive() {
    const std::filesystem::path folder = WindowsDirectory();
    std::ofstream(folder / "SYSTEM.INI", std::ios::binary) << "[MCI]\r\nCDAudio=virtual\r\n";
    const std::string cue = (folder / "disc.cue").string();
    std::ostringstream out;
    std::ostringstream err;
    const DriveToolPlaces places = DefaultDriveToolPlaces();
    return RunDriveTool({"make-image", cue, "--tracks", "0:20.00,0:35.00,0:12.40"}, out, err,
                        places) == 0 &&
           RunDriveTool({"insert", cue}, out, err, places) == 0;
}

QLineEdit* Field(PlayerWindow& window, const QString& name) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == name && edit->isVisible()) {
            return edit;
        }
    }
    return nullptr;
}

// Types `text` over what the field holds, as a person selecting it all first. The text goes as
// the keyboard's input of letters QTest has no key for (Cyrillic ones).
void TypeOver(QLineEdit* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &typed);
}

void BM_SaveThenMenu(benchmark::State& state) {
    Application();
    const bool originals = state.range(1) != 0;
    UseWindowsDirectory(static_cast<int>(state.range(0)), originals);
    if (!PutDiscInTheDrive()) {
        state.SkipWithError("no disc in the virtual drive");
        return;
    }
    auto window = std::make_unique<PlayerWindow>(PlayerParts{}, QStringList{});
    if (window->Setup() != 0) {
        state.SkipWithError("the player did not start");
        return;
    }
    window->show();
    window->activateWindow();
    QLineEdit* artist = nullptr;
    if (!RunEventsUntil([&] { return (artist = Field(*window, "Artist")) != nullptr; })) {
        state.SkipWithError("the disc was not read");
        return;
    }
    TypeOver(artist, originals ? QStringLiteral("Кино") : QStringLiteral("Kino"));
    QMenu* diskMenu = window->MenuBar()->PopupMenu(0);
    QAction* save = window->MenuBar()->Action(kSaveDiskInfoItem);
    QWindow* handle = window->windowHandle();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string title =
            (originals ? "Группа крови " : "Gruppa krovi ") + std::to_string(++round);
        TypeOver(Field(*window, "Title"), QString::fromStdString(title));
        diskMenu->popup(window->mapToGlobal(QPoint(10, 10)));
        diskMenu->setActiveAction(save);
        state.ResumeTiming();
        QTest::keyClick(diskMenu, Qt::Key_Return);
        QTest::keyClick(handle, Qt::Key_D, Qt::AltModifier);
        const bool answered =
            RunEventsUntil([] { return QApplication::activePopupWidget() != nullptr; });
        state.PauseTiming();
        if (!answered) {
            state.SkipWithError("no menu opened after the save");
            break;
        }
        QApplication::activePopupWidget()->close();
        QCoreApplication::processEvents();
        if (window->Record().title != OneByteForm(title, kTitleWidth)) {
            state.SkipWithError("the save did not change the disc");
            break;
        }
        state.ResumeTiming();
    }
    state.SetLabel(originals ? "Cyrillic" : "Latin");
    window.reset();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SaveThenMenu)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
