// The peak memory of each `plavona-library` command over a library of N discs, each command a
// process of its own as a person runs it; the figure is the counter `peak_MB` (the child's
// maximum resident set), which must stay bounded by the library's index pages, not its discs:
//   build/bench/library_bench --benchmark_filter=CommandPeakMemory
// The library is made once per run by `plavona-library import` of an exported text of N discs
// (that import is the first figure). A library of 1,000,000 discs takes a few minutes to make and
// a few GB in /tmp; N is 100,000 unless PLAVONA_BENCH_DISCS names another:
//   PLAVONA_BENCH_DISCS=1000000 build/bench/library_bench --benchmark_filter=CommandPeakMemory
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/disc_keys.h"
#include "library/library_export.h"
#include "support/bench_disc.h"

namespace {

namespace fs = std::filesystem;

// The commands measured, in the order they run: the import that makes the library comes first
// and repair, which rewrites it, last.
struct MeasuredCommand {
    const char* label;
    std::vector<std::string> (*arguments)(const fs::path& folder);
};

const std::array<MeasuredCommand, 8> kCommands = {{
    {"import (new library)",
     [](const fs::path& f) {
         return std::vector<std::string>{"import", (f / "discs.txt")};
     }},
    {"import (every disc again)",
     [](const fs::path& f) {
         return std::vector<std::string>{"import", (f / "discs.txt")};
     }},
    {"check", [](const fs::path&) { return std::vector<std::string>{"check"}; }},
    {"list", [](const fs::path&) { return std::vector<std::string>{"list"}; }},
    {"export",
     [](const fs::path& f) {
         return std::vector<std::string>{"export", "--force", (f / "exported.txt")};
     }},
    {"rips", [](const fs::path&) { return std::vector<std::string>{"rips"}; }},
    {"scan",
     [](const fs::path& f) {
         return std::vector<std::string>{"scan", (f / "rips")};
     }},
    {"repair", [](const fs::path&) { return std::vector<std::string>{"repair"}; }},
}};

// A bench disc whose table of contents is its own up to millions of discs: MakeBenchDisc's track
// lengths come round again after 337,500 discs, so each round lengthens the second track by a
// second more.
DiscRecord MemoryBenchDisc(int n) {
    DiscRecord record = MakeBenchDisc(n);
    const int round = n / (75 * 4500);
    int start = 150;
    for (int k = 0; k < record.songCount; ++k) {
        const TrackTimes& t = record.songTable[k].times;
        const int length =
            (t.lengthMin * 60 + t.lengthSec) * 75 + t.lengthFrame + (k == 1 ? 75 * round : 0);
        record.songTable[k].times = TrackTimesOfFrames(start, length);
        start += length;
    }
    return record;
}

fs::path ToolPath() {
    // The bench lies in build/bench/, the tool in build/.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "plavona-library";
}

// One folder per N for the whole run: the text, the library and what the commands write.
class LibraryOfDiscs {
  public:
    explicit LibraryOfDiscs(int discs) {
        char pattern[] = "/tmp/plavona-memory-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        folder_ = pattern;
        fs::create_directory(folder_ / "rips");
        std::ofstream out(folder_ / "discs.txt", std::ios::binary);
        for (int n = 1; n <= discs; ++n) {
            const DiscRecord record = MemoryBenchDisc(n);
            out << ExportDiscText(
                MakeDiscIdentity(TrackTableOf(record), record.songCount, kFirstIdentityFormula),
                record);
        }
    }
    ~LibraryOfDiscs() {
        std::error_code ignored;
        if (!folder_.empty()) {
            fs::remove_all(folder_, ignored);
        }
    }
    LibraryOfDiscs(const LibraryOfDiscs&) = delete;
    LibraryOfDiscs& operator=(const LibraryOfDiscs&) = delete;

    const fs::path& Folder() const { return folder_; }

  private:
    fs::path folder_;
};

LibraryOfDiscs& LibraryOf(int discs) {
    static std::map<int, std::unique_ptr<LibraryOfDiscs>> libraries;
    auto& library = libraries[discs];
    if (!library) {
        library = std::make_unique<LibraryOfDiscs>(discs);
    }
    return *library;
}

// Runs the tool with `arguments` on the library in `folder`, its output thrown away; false when it
// could not be run or was ended by a signal. `exitCode` is its exit code and `peakKilobytes` its
// maximum resident set.
bool RunTool(const fs::path& folder, const std::vector<std::string>& arguments, int& exitCode,
             long& peakKilobytes) {
    const std::string tool = ToolPath().string();
    const std::string library = (folder / "LIBRARY").string();
    std::vector<std::string> words = {tool, "--library", library};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::FILE* sink = std::fopen("/dev/null", "w");
        if (sink != nullptr) {
            dup2(fileno(sink), STDOUT_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return false;
    }
    peakKilobytes = usage.ru_maxrss;
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return WIFEXITED(status) && exitCode != 127;
}

void BM_CommandPeakMemory(benchmark::State& state) {
    const int discs = static_cast<int>(state.range(0));
    const MeasuredCommand& command = kCommands.at(static_cast<std::size_t>(state.range(1)));
    LibraryOfDiscs& library = LibraryOf(discs);
    state.SetLabel(command.label);
    long peak = 0;
    int exitCode = 0;
    for (auto _ : state) {
        if (!RunTool(library.Folder(), command.arguments(library.Folder()), exitCode, peak)) {
            state.SkipWithError("the command could not be run or was killed");
        }
    }
    // Its memory is the figure; the exit code (1 for faults found) is shown beside it.
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["exit"] = exitCode;
    // A child's peak counts the pages it shared with the bench before it became the tool, so the
    // bench's own peak is the floor under every figure.
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    state.counters["floor_MB"] = static_cast<double>(own.ru_maxrss) / 1024.0;
}
// N is 100,000 unless PLAVONA_BENCH_DISCS names another (1000000 by hand).
const bool registered = [] {
    const char* wanted = std::getenv("PLAVONA_BENCH_DISCS");
    const long discs = wanted != nullptr ? std::strtol(wanted, nullptr, 10) : 100000;
    std::vector<int64_t> commands;
    for (std::size_t k = 0; k < kCommands.size(); ++k) {
        commands.push_back(static_cast<int64_t>(k));
    }
    benchmark::RegisterBenchmark("BM_CommandPeakMemory", BM_CommandPeakMemory)
        ->ArgsProduct({{discs > 0 ? discs : 100000}, commands})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}();

}  // namespace
