// What saving a disc costs: a 60-minute disc image (twelve 5-minute tracks of tone mixtures with a
// little noise, as music has) saved as FLAC files at level 5 (or as Opus) from the virtual drive's
// reader. Reported: the wall time of the whole rip, how many times faster than the disc plays, and
// how much the process's peak memory grew during it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "device/virtual/disc_image.h"
#include "rip/image_rip_source.h"
#include "rip/release_tags.h"
#include "rip/rip_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTracks = 12;
constexpr int kTrackSeconds = 300;
constexpr int kFramesPerSecond = 75;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes the image one frame at a time, so that making it costs no memory.
fs::path WriteImage(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream bin(folder / "disc.bin", std::ios::binary);
    std::ofstream cue(folder / "disc.cue");
    cue << "PERFORMER \"Bench\"\nTITLE \"Sixty Minutes\"\nFILE \"disc.bin\" BINARY\n";
    uint32_t seed = 1;
    std::vector<char> frame(kBytesPerFrame);
    int64_t sample = 0;
    for (int t = 0; t < kTracks; ++t) {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:00:00\n", t + 1,
                      t * kTrackSeconds / 60);
        cue << line;
        const double base = 110.0 * (1 + t % 4);
        for (int f = 0; f < kTrackSeconds * kFramesPerSecond; ++f) {
            for (int s = 0; s < kSamplesPerFrame; ++s, ++sample) {
                const double time = double(sample) / 44100.0;
                const double envelope = 0.55 + 0.45 * std::sin(time * 0.7);
                for (int c = 0; c < 2; ++c) {
                    seed = seed * 1664525u + 1013904223u;
                    const double tone = std::sin(2 * M_PI * base * time) +
                                        0.5 * std::sin(2 * M_PI * base * 1.5 * time + c) +
                                        0.25 * std::sin(2 * M_PI * base * 2.01 * time);
                    const double noise = (double(seed >> 16) / 65536.0 - 0.5) * 0.02;
                    const auto value =
                        static_cast<int16_t>(std::lround((tone * envelope * 0.5 + noise) * 16000));
                    frame[size_t(4 * s + 2 * c)] = static_cast<char>(value & 0xFF);
                    frame[size_t(4 * s + 2 * c + 1)] = static_cast<char>((value >> 8) & 0xFF);
                }
            }
            bin.write(frame.data(), kBytesPerFrame);
        }
    }
    return folder / "disc.cue";
}

// A release as a lookup finds it, every fact filled, with a front cover of a usual size.
ReleaseFacts BenchRelease() {
    ReleaseFacts facts;
    facts.releaseId = "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11";
    facts.releaseGroupId = "5f5e4e89-6e9a-4c0a-9fba-4a5acb3e1c05";
    facts.title = "Sixty Minutes";
    facts.artist = "Bench Ensemble";
    facts.artistIds = {"1c1a0a45-2a5c-4e6c-9b8c-0d1c8d9a7e01"};
    facts.date = "2003-04-22";
    facts.originalDate = "1999";
    facts.label = "Label";
    facts.catalogNumber = "CAT 1";
    facts.barcode = "5099749534728";
    facts.media = "CD";
    facts.country = "GB";
    facts.status = "official";
    facts.types = {"album"};
    facts.discNumber = facts.discTotal = 1;
    for (int t = 1; t <= kTracks; ++t) {
        ReleaseTrackFacts track;
        track.title = "Movement " + std::to_string(t);
        track.artist = facts.artist;
        track.artists = {facts.artist};
        track.artistIds = facts.artistIds;
        track.trackId = "a1a0f0de-1def-4b5f-8e0f-9f0f1a8d6b10";
        track.recordingId = "c3c2b2f0-3f01-4d7b-8a2b-1b2b3caf8d12";
        track.isrcs = {"GBAAA00000" + std::string(t < 10 ? "0" : "") + std::to_string(t)};
        facts.tracks.push_back(track);
    }
    return facts;
}

CoverArt BenchCover() {
    std::string bytes = {'\xFF', '\xD8', '\xFF', '\xE0'};
    bytes.resize(600 * 1024, '\x5A');
    return *CoverArtOf(bytes);
}

enum class Extras { None, TagsCoverReplayGain };

void RipSixtyMinuteDisc(benchmark::State& state, Extras extras,
                        RipFormat format = RipFormat::Flac) {
    const fs::path folder =
        fs::temp_directory_path() / ("plavona-rip-bench-" + std::to_string(getpid()));
    const fs::path cue = WriteImage(folder / "image");
    DiscImageResult loaded = LoadDiscImage(cue);
    if (!loaded.image) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const long before = PeakKilobytes();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder / "music");
        state.ResumeTiming();
        ImageRipSource source(*loaded.image);
        RipRequest request;
        request.folder = folder / "music";
        request.level = 5;
        request.format = format;
        request.replayGain = extras != Extras::None;
        if (extras == Extras::TagsCoverReplayGain) {
            AddReleaseFacts(BenchRelease(), request.texts);
            request.cover = BenchCover();
        }
        std::atomic<bool> cancel{false};
        const auto start = std::chrono::steady_clock::now();
        const RipResult result = RunRip(source, request, cancel, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.outcome != RipOutcome::Saved) {
            state.SkipWithError(result.message.c_str());
            break;
        }
    }
    state.counters["times_real_time"] = double(kTracks * kTrackSeconds) / seconds;
    state.counters["peak_growth_MB"] = double(PeakKilobytes() - before) / 1024.0;
    fs::remove_all(folder);
}

// Today's rip: the disc's texts only, no loudness, no cover; the baseline of the one below.
void BM_RipSixtyMinuteDiscLevel5(benchmark::State& state) {
    RipSixtyMinuteDisc(state, Extras::None);
}

// A rip that other programs understand: every tag of the release, the cover embedded and written
// beside the files, ReplayGain measured while reading. Meant to stay within 1.1x of the above.
void BM_RipSixtyMinuteDiscTagsCoverReplayGain(benchmark::State& state) {
    RipSixtyMinuteDisc(state, Extras::TagsCoverReplayGain);
}

// The same as Opus at the default 160 kbit/s, for portable players: meant to stay within 2x of
// the FLAC rip above.
void BM_RipSixtyMinuteDiscOpusTagsCoverR128(benchmark::State& state) {
    RipSixtyMinuteDisc(state, Extras::TagsCoverReplayGain, RipFormat::Opus);
}

}  // namespace

BENCHMARK(BM_RipSixtyMinuteDiscLevel5)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_RipSixtyMinuteDiscTagsCoverReplayGain)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_RipSixtyMinuteDiscOpusTagsCoverR128)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
