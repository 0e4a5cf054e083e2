// A scan of a collection of rips into a new library, as `plavona-library scan DIR` runs it:
//   build/bench/rip_scan_bench
// The collection is written once per run in a temporary folder and read once before the timing,
// so that its files are in the page cache: half of it sheets over per-track FLAC files (as our own
// rips are), half folders of tagged per-track FLAC files without a sheet, 12 tracks a disc. The
// FLAC files hold their metadata (STREAMINFO, tags, padding) and no audio frames: a scan reads
// only the metadata, so the audio would change nothing but the disk space.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/library.h"
#include "rip_scan/library_rip_locations.h"
#include "rip_scan/library_scan.h"
#include "rip_scan/rip_places.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTracks = 12;
constexpr size_t kPaddingBytes = 4096;  // what encoders leave for later tags

class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/plavona-scan-bench-XXXXXX";
        path_ = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            fs::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::string BlockHeader(int type, size_t length, bool last) {
    return {char((last ? 0x80 : 0) | type), char(length >> 16), char(length >> 8 & 0xFF),
            char(length & 0xFF)};
}

std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

// The head of a FLAC file of `frames` CD frames with `tags`, and no audio after it.
std::string FlacHead(uint64_t frames, const std::vector<std::string>& tags) {
    const uint64_t samples = frames * 588;
    std::string info(34, '\0');
    info[0] = 0x10;  // minimum and maximum block size 4096
    info[2] = 0x10;
    info[10] = char(44100 >> 12);
    info[11] = char(44100 >> 4 & 0xFF);
    info[12] = char((44100 & 0x0F) << 4 | 1 << 1);  // two channels
    info[13] = char(15 << 4 | (samples >> 32 & 0x0F));
    for (int i = 0; i < 4; ++i) {
        info[14 + i] = char(samples >> (24 - 8 * i) & 0xFF);
    }
    std::string comments = Le32(9) + "reference" + Le32(static_cast<uint32_t>(tags.size()));
    for (const std::string& tag : tags) {
        comments += Le32(static_cast<uint32_t>(tag.size())) + tag;
    }
    return "fLaC" + BlockHeader(0, info.size(), false) + info +
           BlockHeader(4, comments.size(), false) + comments + BlockHeader(1, kPaddingBytes, true) +
           std::string(kPaddingBytes, '\0');
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Disc `d`'s rip below `root`: a sheet over its files when `sheet`, else tagged files alone. Its
// track lengths are its own, so that every disc has an identity of its own.
void WriteRip(const fs::path& root, int d, bool sheet) {
    const fs::path folder =
        root / ("Artist " + std::to_string(d % 300)) / ("Album " + std::to_string(d));
    fs::create_directories(folder);
    const std::string artist = "Artist " + std::to_string(d % 300);
    const std::string album = "Album " + std::to_string(d);
    std::string cue = "REM GENRE Rock\nPERFORMER \"" + artist + "\"\nTITLE \"" + album + "\"\n";
    for (int t = 1; t <= kTracks; ++t) {
        const uint64_t frames = 75 * (120 + (d * 7 + t * 13) % 300) + (d * 31 + t) % 75 +
                                (t == kTracks ? 75 * 60 * (d % 7) + d : 0);
        const std::string name =
            (t < 10 ? "0" : "") + std::to_string(t) + " Song " + std::to_string(t) + ".flac";
        const std::string title = "Song " + std::to_string(t);
        Write(folder / name, FlacHead(frames, {"ALBUMARTIST=" + artist, "ARTIST=" + artist,
                                               "ALBUM=" + album, "TITLE=" + title,
                                               "TRACKNUMBER=" + std::to_string(t), "GENRE=Rock"}));
        cue += "FILE \"" + name + "\" WAVE\n  TRACK " + (t < 10 ? "0" : "") + std::to_string(t) +
               " AUDIO\n    TITLE \"" + title + "\"\n    INDEX 01 00:00:00\n";
    }
    if (sheet) {
        Write(folder / (album + ".cue"), cue);
    }
}

// The collection of `discs` rips, written once per run; every file read once, into the cache.
fs::path Collection(int discs) {
    static TempFolder folder;
    const fs::path root = folder.Path() / std::to_string(discs);
    if (!fs::exists(root)) {
        for (int d = 0; d < discs; ++d) {
            WriteRip(root, d, d % 2 == 0);
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            in.ignore(std::numeric_limits<std::streamsize>::max());
        }
    }
    return root;
}

void BM_ScanIntoNewLibrary(benchmark::State& state) {
    static const bool started = LibraryStartup();
    (void)started;
    const int discs = static_cast<int>(state.range(0));
    const fs::path rips = Collection(discs);
    TempFolder libraries;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LibraryOpenOrCreate((libraries.Path() / ("LIB" + std::to_string(round++))).string());
        state.ResumeTiming();
        const RipPlaces found = FindRipPlaces({rips});
        // Each disc's rip kept with it, as plavona-library scan keeps it.
        LibraryRipLocations locations;
        const ScanReport report = ScanRipsIntoLibrary(found.places, &locations, nullptr);
        if (report.added != discs || !report.unread.empty()) {
            state.SkipWithError(("added " + std::to_string(report.added) + ", not read " +
                                 std::to_string(report.unread.size()))
                                    .c_str());
        }
        LibraryClose();
    }
    state.SetItemsProcessed(state.iterations() * discs);
}
BENCHMARK(BM_ScanIntoNewLibrary)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

}  // namespace
