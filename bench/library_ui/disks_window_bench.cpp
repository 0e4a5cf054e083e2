// The disks window over large libraries: a paint at the top, the middle and the end of the list,
// opening the window (made and painted once) and a scroll by one page. Each must stay well inside a
// frame (16 ms) or a click's answer (50 ms) whatever the library's size:
//   xvfb-run -a build/bench/library_ui_bench
// The libraries (20,000 and 100,000 discs) are made once per run in a temporary folder; where a
// bench takes a last argument 1, its library's texts are all Cyrillic (every disc has original
// texts), beside the same discs in Latin letters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "library/disc_summaries.h"
#include "library/library.h"
#include "library_ui/disks_window.h"
#include "library_ui/disks_window_host.h"
#include "support/bench_disc.h"

namespace {

QApplication& Application() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "library_ui_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the windows and libraries of the run outlive main().
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

class BenchHost : public DisksWindowHost {
  public:
    BenchHost() { area_.resize(470, 420); }
    QWidget* Area() override { return &area_; }
    void ReturnFocus() override {}
    int16_t SortOrder() const override { return sortOrder; }
    int32_t LibraryRecordCount() const override { return count; }
    bool HasDisc() const override { return false; }
    void SetReloadPending() override {}
    void DiscDeleted() override {}
    int32_t count = 0;
    int16_t sortOrder = 2;

  private:
    QWidget area_;
};

// The library of `discs` discs (with original texts when `originals`), open; made on first use and
// kept for the run.
void UseLibrary(int discs, bool originals = false) {
    static auto& folders = *new std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>>;
    static bool started = false;
    if (!started) {
        LibraryStartup();
        started = true;
    }
    auto& folder = folders[{discs, originals}];
    const bool fresh = !folder;
    if (fresh) {
        folder = std::make_unique<QTemporaryDir>();
    }
    const std::string path = folder->filePath("PLAVONA").toStdString();
    LibraryClose();
    LibraryOpenOrCreate(path);
    if (fresh) {
        LibraryMessagesHeld quiet;
        LibraryCommitsHeld batch;
        for (int n = 1; n <= discs; ++n) {
            const DiscRecord record = MakeBenchDisc(n, originals);
            LibraryAddDisc(record, TrackTableOf(record));
        }
        LibraryCommit();
    }
}

void Paint(DisksWindow& window) {
    static QImage& image = *new QImage(DisksWindow::kWidth, DisksWindow::kMaxHeightWithoutDisc,
                                       QImage::Format_ARGB32_Premultiplied);
    window.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// Arguments: the library's size, where the window is scrolled (0 top, 1 middle, 2 end) and
// whether its texts are Cyrillic.
void BM_Paint(benchmark::State& state) {
    Application();
    const int discs = static_cast<int>(state.range(0));
    UseLibrary(discs, state.range(2) != 0);
    BenchHost host;
    host.count = LibraryRecordCount();
    DisksWindow window(host, {}, 8);
    const int where = static_cast<int>(state.range(1));
    window.ScrollTo(where == 0   ? 0
                    : where == 1 ? window.VerticalRange() / 2
                                 : window.VerticalRange());
    Paint(window);
    for (auto _ : state) {
        Paint(window);
    }
    state.SetLabel(std::string(where == 0   ? "top"
                               : where == 1 ? "middle"
                                            : "end") +
                   (state.range(2) != 0 ? " Cyrillic" : ""));
}
BENCHMARK(BM_Paint)
    ->ArgsProduct({{20000, 100000}, {0, 1, 2}, {0}})
    ->ArgsProduct({{100000}, {0, 1, 2}, {1}})
    ->Unit(benchmark::kMillisecond);

// The window made and painted for the first time over a library it has not listed yet.
void BM_Open(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)), state.range(1) != 0);
    BenchHost host;
    host.count = LibraryRecordCount();
    for (auto _ : state) {
        DisksWindow window(host, {}, 8);
        Paint(window);
    }
    state.SetLabel(state.range(1) != 0 ? "Cyrillic" : "Latin");
}
BENCHMARK(BM_Open)
    ->Args({20000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Page Down and the paint that follows, from the top to the end and round again.
void BM_PageScroll(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)));
    BenchHost host;
    host.count = LibraryRecordCount();
    DisksWindow window(host, {}, 8);
    Paint(window);
    for (auto _ : state) {
        if (window.VerticalPosition() == window.VerticalRange()) {
            window.ScrollTo(0);
        }
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &pageDown);
        Paint(window);
    }
}
BENCHMARK(BM_PageScroll)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The worst single step: a window just opened sent to its last row with Ctrl+Page Down, which
// walks the whole index once.
void BM_OpenAndJumpToEnd(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)));
    BenchHost host;
    host.count = LibraryRecordCount();
    for (auto _ : state) {
        DisksWindow window(host, {}, 8);
        Paint(window);
        QKeyEvent end(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
        QCoreApplication::sendEvent(&window, &end);
        Paint(window);
    }
}
BENCHMARK(BM_OpenAndJumpToEnd)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The pick lists from the library's table of disc fields (read once, the first time round).
void BM_PickLists(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PickLists lists;
        BuildPickLists(lists);
        benchmark::DoNotOptimize(lists.costList.Entries().data());
    }
}
BENCHMARK(BM_PickLists)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A filtered window opened and painted, at its top or at its end. Arguments: the library's size,
// the share of the filter category in per cent (1: Blues, 30: Jazz), where the window is painted
// (0 top, 2 end) and the sort order (2 artist, 3 title, 4 category).
void BM_OpenFiltered(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)));
    BenchHost host;
    host.sortOrder = static_cast<int16_t>(state.range(3));
    CategoryFilterState filter;
    filter.categoryFilterOn = true;
    filter.filter.category = state.range(1) == 1 ? "Blues" : "Jazz";
    filter.filteredCount = CountInCategory(filter.filter.category);
    // The table of disc fields is there: the filter's dialog waited for it to list the categories
    // (BM_FirstEditDialog measures that wait).
    LibraryDiscSummaries();
    const bool atEnd = state.range(2) != 0;
    for (auto _ : state) {
        DisksWindow window(host, filter, 8);
        if (atEnd) {
            window.ScrollTo(window.VerticalRange());
        }
        Paint(window);
    }
    state.SetLabel(filter.filter.category + (atEnd ? " end" : " top"));
}
BENCHMARK(BM_OpenFiltered)
    ->ArgsProduct({{20000, 100000}, {1, 30}, {0, 2}, {2}})
    ->ArgsProduct({{100000}, {30}, {2}, {3, 4}})
    ->Unit(benchmark::kMillisecond);

// The category filter's count, made before the filtered window opens.
void BM_CountInCategory(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)));
    const std::string category = state.range(1) == 1 ? "Blues" : "Jazz";
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountInCategory(category));
    }
}
BENCHMARK(BM_CountInCategory)->ArgsProduct({{100000}, {1, 30}})->Unit(benchmark::kMillisecond);

// The first disk edit dialog of a session: the library opened afresh (its table of disc fields
// unread), the disks window made and painted, then a double-click on its first row. Argument 1:
// 0 double-clicks at once, so that the dialog waits for whatever of the read is left; 1 after the
// read is done, as when a person takes a moment to aim.
void BM_FirstEditDialog(benchmark::State& state) {
    Application();
    const int discs = static_cast<int>(state.range(0));
    UseLibrary(discs);
    BenchHost host;
    host.count = LibraryRecordCount();
    for (auto _ : state) {
        state.PauseTiming();
        UseLibrary(discs);  // closed and opened again: nothing of the last round is kept
        auto window = std::make_unique<DisksWindow>(host, CategoryFilterState{}, 8);
        Paint(*window);
        if (state.range(1) != 0) {
            LibraryDiscSummaries();
        }
        const DiskRowEntry row = window->RowTable()[1];
        state.ResumeTiming();
        window->OpenAt(QPoint(row.left + 10, row.top + 10));
        if (window->EditDialog() == nullptr) {
            state.SkipWithError("no dialog");
            break;
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(1) != 0 ? "read done" : "at once");
}
BENCHMARK(BM_FirstEditDialog)
    ->ArgsProduct({{20000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Typing an artist's name in the middle of the list: the key search, the row's number and the
// scroll to it. Case 0 types into a window just opened (the row is counted in the index, the
// records unread), case 1 into a window that has listed the rows as far as the disc.
void BM_TypeAhead(benchmark::State& state) {
    Application();
    UseLibrary(static_cast<int>(state.range(0)));
    BenchHost host;
    host.count = LibraryRecordCount();
    const bool fresh = state.range(1) == 0;
    auto typeName = [](DisksWindow& window) {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &home);
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QStringLiteral("artist 5"));
        QCoreApplication::sendEvent(&window, &typed);
        benchmark::DoNotOptimize(window.CurrentRow());
    };
    auto kept = std::make_unique<DisksWindow>(host, CategoryFilterState{}, 8);
    typeName(*kept);
    // Reading the row's disc lists the rows as far as it, as the paint after the key does.
    DiscRecord found;
    if (kept->CurrentRow() < 2 || !LibraryReadDisc(kept->RecordOfRow(kept->CurrentRow()), found) ||
        found.artist.rfind("Artist 5", 0) != 0) {
        state.SkipWithError("the artist was not found");
        return;
    }
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            kept = std::make_unique<DisksWindow>(host, CategoryFilterState{}, 8);
            state.ResumeTiming();
        }
        typeName(*kept);
    }
    state.SetLabel(fresh ? "window just opened" : "list walked before");
}
BENCHMARK(BM_TypeAhead)->ArgsProduct({{100000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
