// The import of an exported library into a new one, as `plavona-library import FILE` runs it, and
// the library's opening and first find, as the player's start-up runs them, over large libraries:
//   build/bench/library_bench
// The text of N discs is written once per run in a temporary folder, its texts in Latin letters or
// (the second argument 1) in Cyrillic ones, so that every disc has original texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "library/library.h"
#include "library/library_export.h"
#include "library/library_import.h"
#include "library/record_texts.h"
#include "support/bench_disc.h"

namespace {

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/plavona-import-bench-XXXXXX";
        path_ = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The export text of `discs` discs, written once per run and removed at its end.
std::filesystem::path ExportText(int discs, bool originals = false) {
    static TempFolder folder;
    static std::map<std::pair<int, bool>, std::filesystem::path> files;
    auto& file = files[{discs, originals}];
    if (file.empty()) {
        file = folder.Path() /
               ("discs" + std::to_string(discs) + (originals ? "-cyrillic" : "") + ".txt");
        std::ofstream out(file, std::ios::binary);
        for (int n = 1; n <= discs; ++n) {
            const DiscRecord record = MakeBenchDisc(n, originals);
            const std::string identity =
                MakeDiscIdentity(TrackTableOf(record), record.songCount, kFirstIdentityFormula);
            out << ExportDiscText(identity, record);
        }
    }
    return file;
}

void EnsureStarted() {
    static const bool started = LibraryStartup();
    (void)started;
}

// An import into a library made for it; the figure includes reading and parsing the text and the
// commits along the way.
void BM_ImportIntoNewLibrary(benchmark::State& state) {
    EnsureStarted();
    const int discs = static_cast<int>(state.range(0));
    const std::filesystem::path text = ExportText(discs, state.range(1) != 0);
    TempFolder folder;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = (folder.Path() / ("LIB" + std::to_string(round++))).string();
        LibraryOpenOrCreate(path);
        state.ResumeTiming();
        ImportSummary summary;
        std::string error;
        if (!ImportLibraryText(text, summary, error) || summary.added != discs) {
            state.SkipWithError("import failed");
        }
        LibraryClose();
    }
    state.SetItemsProcessed(state.iterations() * discs);
}
// Reading and parsing alone, on one thread: the text into discs, with no library. With originals
// (the second argument 1), the cost of making their Latin forms.
void BM_ParseExportText(benchmark::State& state) {
    const int discs = static_cast<int>(state.range(0));
    std::ifstream in(ExportText(discs, state.range(1) != 0), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        const ImportedText parsed = ParseExportText(bytes);
        if (static_cast<int>(parsed.discs.size()) != discs) {
            state.SkipWithError("parse failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * discs);
}
BENCHMARK(BM_ParseExportText)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ImportIntoNewLibrary)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One disc changed in a library of N discs, as `plavona-library import` of a one-disc text
// changes it: a process of its own that opens the library, imports, closes and ends. The library
// is filled once per run; each round changes the disc's title again.
void BM_ChangeOneDiscAsAProcess(benchmark::State& state) {
    EnsureStarted();
    const int discs = static_cast<int>(state.range(0));
    const bool originals = state.range(1) != 0;
    static TempFolder folder;
    const std::string path = (folder.Path() / (originals ? "CYRILLIC" : "LATIN")).string();
    LibraryOpenOrCreate(path);
    ImportSummary filled;
    std::string error;
    if (!ImportLibraryText(ExportText(discs, originals), filled, error)) {
        state.SkipWithError("the library could not be filled");
    }
    LibraryClose();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DiscRecord changed = MakeBenchDisc(discs / 2, originals);
        SetRecordText(changed, kTitleField,
                      (originals ? "Новый альбом " : "New title ") + std::to_string(++round));
        const std::filesystem::path one = folder.Path() / "one.txt";
        std::ofstream(one, std::ios::binary) << ExportDiscText(
            MakeDiscIdentity(TrackTableOf(changed), changed.songCount, kFirstIdentityFormula),
            changed);
        state.ResumeTiming();
        const pid_t child = fork();
        if (child == 0) {
            ImportSummary summary;
            std::string childError;
            const bool changedIt = LibraryOpen(path) &&
                                   ImportLibraryText(one, summary, childError) &&
                                   summary.updated == 1;
            LibraryClose();
            _exit(changedIt ? 0 : 1);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the change failed");
        }
    }
}
BENCHMARK(BM_ChangeOneDiscAsAProcess)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
