// scan --verify's reading of a rip (every FLAC file decoded, the AccurateRip sums of each track)
// against `flac -t` decoding the same files, as a person would test them:
//   build/bench/rip_scan_bench --benchmark_filter='Verify|FlacTest'
// The rips are our own (a sheet over per-track FLAC files), made once per run from generated
// disc images of a tone with noise, and read once before the timing so that they are in the page
// cache. The database is not asked: only the reading is timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/virtual/disc_image.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip_scan/rip_scan_verify.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDiscs = 4;
constexpr int kTracks = 5;
constexpr int kTrackFrames = 75 * 40;  // 40 seconds a track: 13 minutes of audio in all

struct Rips {
    fs::path root;
    std::vector<fs::path> sheets;
    std::vector<std::string> flacFiles;
    uint64_t audioBytes = 0;
    ~Rips() {
        std::error_code ignored;
        if (!root.empty()) {
            fs::remove_all(root, ignored);
        }
    }
};

std::string NoisyTone(size_t frames, uint32_t seed) {
    std::string bytes(frames * 2352, '\0');
    for (size_t s = 0; s < frames * 588; ++s) {
        for (int channel = 0; channel < 2; ++channel) {
            seed = seed * 1664525u + 1013904223u;
            const int tone = int((s * (channel ? 7 : 5)) % 2000) - 1000;
            const auto u = static_cast<uint16_t>(static_cast<int16_t>(tone * 12 + int(seed >> 24)));
            bytes[4 * s + 2 * channel] = static_cast<char>(u & 0xFF);
            bytes[4 * s + 2 * channel + 1] = static_cast<char>(u >> 8);
        }
    }
    return bytes;
}

const Rips& MadeRips() {
    static Rips rips = [] {
        Rips made;
        char pattern[] = "/tmp/plavona-verify-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return made;
        }
        made.root = pattern;
        for (int d = 0; d < kDiscs; ++d) {
            const fs::path image = made.root / ("image" + std::to_string(d));
            fs::create_directories(image);
            // Each disc a little longer than the one before: discs of their own.
            const size_t frames = size_t(kTracks) * kTrackFrames + size_t(d) * 75;
            std::ofstream(image / "disc.bin", std::ios::binary) << NoisyTone(frames, 77u + d);
            std::string cue = "FILE \"disc.bin\" BINARY\n";
            for (int t = 0; t < kTracks; ++t) {
                char line[64];
                const int at = t * kTrackFrames;
                std::snprintf(line, sizeof line,
                              "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", t + 1, at / 4500,
                              at / 75 % 60, at % 75);
                cue += line;
            }
            std::ofstream(image / "disc.cue") << cue;
            ImageRipSource source(*LoadDiscImage(image / "disc.cue").image);
            RipRequest request;
            request.folder = made.root / "music";
            request.texts.artist = "Bench";
            request.texts.title = "Disc " + std::to_string(d);
            request.replayGain = false;
            const std::atomic<bool> cancel{false};
            const RipResult ripped = RunRip(source, request, cancel, nullptr);
            fs::remove_all(image);
            if (ripped.outcome != RipOutcome::Saved) {
                return made;
            }
            made.sheets.push_back(ripped.sheet);
            for (const RipFileResult& file : ripped.saved) {
                made.flacFiles.push_back((ripped.sheet.parent_path() / file.fileName).string());
            }
            made.audioBytes += frames * 2352;
        }
        // Into the page cache.
        for (const std::string& file : made.flacFiles) {
            std::ifstream in(file, std::ios::binary);
            std::vector<char> buffer(1 << 16);
            while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
            }
        }
        return made;
    }();
    return rips;
}

void BM_VerifyReading(benchmark::State& state) {
    const Rips& rips = MadeRips();
    if (rips.sheets.size() != size_t(kDiscs)) {
        state.SkipWithError("the rips could not be made");
        return;
    }
    const std::atomic<bool> cancel{false};
    for (auto _ : state) {
        for (const fs::path& sheet : rips.sheets) {
            const RipCheck check = CheckRipOnDisk(sheet, AccurateRipFetcher{}, cancel);
            if (!check.judged) {
                state.SkipWithError(check.problem.c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rips.audioBytes));
}
BENCHMARK(BM_VerifyReading)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

void BM_FlacTest(benchmark::State& state) {
    const Rips& rips = MadeRips();
    if (rips.sheets.size() != size_t(kDiscs)) {
        state.SkipWithError("the rips could not be made");
        return;
    }
    // The bench's own file names (no quote in them), as one command.
    std::string command = "flac -t -s";
    for (const std::string& file : rips.flacFiles) {
        command += " '" + file + "'";
    }
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("flac -t failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rips.audioBytes));
}
BENCHMARK(BM_FlacTest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace
