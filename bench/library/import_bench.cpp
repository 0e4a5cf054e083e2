// The import of an exported library into a new one, as `plavona-library import FILE` runs it, and
// the library's opening and first find, as the player's start-up runs them, over large libraries:
//   build/bench/library_bench
// The text of N discs is written once per run in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "library/library.h"
#include "library/library_export.h"
#include "library/library_import.h"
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
std::filesystem::path ExportText(int discs) {
    static TempFolder folder;
    static std::map<int, std::filesystem::path> files;
    auto& file = files[discs];
    if (file.empty()) {
        file = folder.Path() / ("discs" + std::to_string(discs) + ".txt");
        std::ofstream out(file, std::ios::binary);
        for (int n = 1; n <= discs; ++n) {
            const DiscRecord record = MakeBenchDisc(n);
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
    const std::filesystem::path text = ExportText(discs);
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
// Reading and parsing alone: the text into discs, with no library.
void BM_ParseExportText(benchmark::State& state) {
    const int discs = static_cast<int>(state.range(0));
    std::ifstream in(ExportText(discs), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        const ImportedText parsed = ParseExportText(bytes);
        if (static_cast<int>(parsed.discs.size()) != discs) {
            state.SkipWithError("parse failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * discs);
}
BENCHMARK(BM_ParseExportText)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ImportIntoNewLibrary)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
