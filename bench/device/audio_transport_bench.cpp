// What playing costs: the share of one core that playing a disc image takes (reading a BIN file
// a frame at a time and feeding a 60 ms sink paced by the real clock), and the time from a seek
// to the moment the first sample of the new place is heard.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "device/audio/alsa_sink.h"
#include "device/audio/audio_transport.h"
#include "device/audio/silent_clock_sink.h"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr DiscFrame kDiscStart = 150;
constexpr DiscFrame kDiscFrames = 75 * 60 * 5;  // five minutes

// Each sample holds its own index on the disc (low and high halves), so the sink can tell
// where a write comes from.
int64_t IndexOf(const uint8_t* sample) {
    return (int64_t{sample[2] | (sample[3] << 8)} << 16) | (sample[0] | (sample[1] << 8));
}

// A BIN image on disk, read with pread as the virtual drive reads its files.
class BinFile : public DiscAudioSource {
  public:
    BinFile() {
        path_ = std::filesystem::temp_directory_path() /
                ("plavona-bench-" + std::to_string(getpid()) + ".bin");
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        std::vector<uint8_t> frame(kBytesPerFrame);
        for (DiscFrame f = 0; f < kDiscFrames; ++f) {
            for (int s = 0; s < kSamplesPerFrame; ++s) {
                const int64_t index = int64_t{kDiscStart + f} * kSamplesPerFrame + s;
                for (int b = 0; b < 4; ++b) {
                    frame[static_cast<size_t>(4 * s + b)] = static_cast<uint8_t>(index >> (8 * b));
                }
            }
            std::fwrite(frame.data(), 1, frame.size(), out);
        }
        std::fclose(out);
        fd_ = open(path_.c_str(), O_RDONLY);
    }
    ~BinFile() override {
        close(fd_);
        std::filesystem::remove(path_);
    }
    bool ReadFrames(DiscFrame first, int count, uint8_t* out) override {
        const off_t at = static_cast<off_t>(first - kDiscStart) * kBytesPerFrame;
        const size_t bytes = static_cast<size_t>(count) * kBytesPerFrame;
        return pread(fd_, out, bytes, at) == static_cast<ssize_t>(bytes);
    }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// Wraps a sink and notes when the first sample of a given place will be heard: the moment it
// is written plus what the sink still has to play before it.
class ProbeSink : public AudioSink {
  public:
    explicit ProbeSink(std::unique_ptr<AudioSink> inner) : inner_(std::move(inner)) {}
    bool Open() override { return inner_->Open(); }
    int Write(const uint8_t* data, int frames) override {
        const int taken = inner_->Write(data, frames);
        if (taken > 0 && IndexOf(data) == awaited_.load()) {
            const int ahead = std::max(0, inner_->FramesQueued() - taken);
            std::lock_guard lock(mutex_);
            heardAt_ = WallClock::now() +
                       std::chrono::microseconds(int64_t{ahead} * 1'000'000 / kSampleRate);
            found_.notify_all();
        }
        return taken;
    }
    int FramesQueued() override { return inner_->FramesQueued(); }
    void Flush() override { inner_->Flush(); }
    void Close() override { inner_->Close(); }

    void Await(int64_t index) {
        std::lock_guard lock(mutex_);
        awaited_ = index;
        heardAt_.reset();
    }
    WallClock::time_point WaitHeard() {
        std::unique_lock lock(mutex_);
        found_.wait(lock, [this] { return heardAt_.has_value(); });
        return *heardAt_;
    }

  private:
    std::unique_ptr<AudioSink> inner_;
    std::mutex mutex_;
    std::condition_variable found_;
    std::atomic<int64_t> awaited_ = -1;
    std::optional<WallClock::time_point> heardAt_;
};

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void PlayingCpuShare(benchmark::State& state, std::unique_ptr<AudioSink> sink) {
    AudioTransport transport(std::move(sink));
    transport.Load(std::make_unique<BinFile>());
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        transport.Play(kDiscStart, kDiscStart + kDiscFrames);
        const double cpuStart = ProcessCpuSeconds();
        const WallClock::time_point wallStart = WallClock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(WallClock::now() - wallStart).count();
        transport.Stop();
    }
    state.counters["core_fraction"] = cpu / wall;
}

bool HasAlsaDefault() {
    AlsaSink probe;
    return probe.Open();
}

void BM_PlayingCpuShareOfOneCore_SilentSink(benchmark::State& state) {
    PlayingCpuShare(state, std::make_unique<SilentClockSink>());
}
BENCHMARK(BM_PlayingCpuShareOfOneCore_SilentSink)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_PlayingCpuShareOfOneCore_Alsa(benchmark::State& state) {
    if (!HasAlsaDefault()) {
        state.SkipWithError("no ALSA default device on this machine");
        return;
    }
    PlayingCpuShare(state, std::make_unique<AlsaSink>());
}
BENCHMARK(BM_PlayingCpuShareOfOneCore_Alsa)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

// Seeks to random places while playing and times each until its first sample is heard.
void SeekLatency(benchmark::State& state, std::unique_ptr<AudioSink> sink) {
    auto owned = std::make_unique<ProbeSink>(std::move(sink));
    ProbeSink* probe = owned.get();
    AudioTransport transport(std::move(owned));
    transport.Load(std::make_unique<BinFile>());
    transport.Play(kDiscStart, kDiscStart + kDiscFrames);
    std::mt19937 random(7);
    std::uniform_int_distribution<DiscFrame> frames(kDiscStart, kDiscStart + kDiscFrames - 75);
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // playing steadily
        const DiscFrame target = frames(random);
        probe->Await(int64_t{target} * kSamplesPerFrame);
        const WallClock::time_point asked = WallClock::now();
        transport.Play(target, kDiscStart + kDiscFrames);
        const WallClock::time_point heard = probe->WaitHeard();
        state.SetIterationTime(std::chrono::duration<double>(heard - asked).count());
    }
}

void BM_SeekToFirstNewSampleHeard_SilentSink(benchmark::State& state) {
    SeekLatency(state, std::make_unique<SilentClockSink>());
}
BENCHMARK(BM_SeekToFirstNewSampleHeard_SilentSink)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Through ALSA's default device (a sound card, or PulseAudio/PipeWire), where there is one.
void BM_SeekToFirstNewSampleHeard_Alsa(benchmark::State& state) {
    if (!HasAlsaDefault()) {
        state.SkipWithError("no ALSA default device on this machine");
        return;
    }
    SeekLatency(state, std::make_unique<AlsaSink>());
}
BENCHMARK(BM_SeekToFirstNewSampleHeard_Alsa)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
