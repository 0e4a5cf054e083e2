#pragma once
// A small disc for the audio tests whose every sample says where on the disc it comes from, so a
// recording shows exactly which samples were heard, in which order, and none twice.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "device/audio/null_sink.h"
#include "device/cd_drive.h"

namespace audio_test {

// Three tracks: 10 s, 8 s and 5 s, after the 2-second lead-in.
constexpr DiscFrame kTrack1 = 150, kTrack2 = 900, kTrack3 = 1500, kLeadOut = 1875;
constexpr int64_t kSamplesPerSecond = 44100;

inline int64_t SampleOf(DiscFrame frame) {
    return int64_t{frame} * kSamplesPerFrame;
}

// Left and right carry the low and high halves of the sample's index on the disc.
inline void PutSample(int64_t index, uint8_t* out) {
    const auto low = static_cast<uint16_t>(index & 0xffff);
    const auto high = static_cast<uint16_t>((index >> 16) ^ 0x5a5a);
    out[0] = static_cast<uint8_t>(low);
    out[1] = static_cast<uint8_t>(low >> 8);
    out[2] = static_cast<uint8_t>(high);
    out[3] = static_cast<uint8_t>(high >> 8);
}

inline int64_t IndexOf(const uint8_t* sample) {
    const int64_t low = sample[0] | (sample[1] << 8);
    const int64_t high = (sample[2] | (sample[3] << 8)) ^ 0x5a5a;
    return (high << 16) | low;
}

class PatternDisc : public DiscAudioSource {
  public:
    // Frames listed in `unreadable` fail to read, as a scratch would.
    explicit PatternDisc(std::set<DiscFrame> unreadable = {})
        : unreadable_(std::move(unreadable)) {}

    bool ReadFrames(DiscFrame first, int count, uint8_t* out) override {
        for (int f = 0; f < count; ++f) {
            if (unreadable_.count(first + f)) {
                return false;
            }
            uint8_t* frame = out + static_cast<size_t>(f) * kBytesPerFrame;
            for (int s = 0; s < kSamplesPerFrame; ++s) {
                if (first + f >= kLeadOut) {
                    std::memset(frame + s * 4, 0, 4);
                } else {
                    PutSample(SampleOf(first + f) + s, frame + s * 4);
                }
            }
        }
        return true;
    }

  private:
    std::set<DiscFrame> unreadable_;
};

// What a sink played, as the disc indexes of its samples.
class Recording {
  public:
    void Attach(NullSink& sink) {
        sink.SetPlayedObserver([this](const uint8_t* data, int frames) {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < frames; ++i) {
                heard_.push_back(IndexOf(data + 4 * i));
            }
        });
    }
    std::vector<int64_t> Heard() const {
        std::lock_guard lock(mutex_);
        return heard_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<int64_t> heard_;
};

inline std::vector<int64_t> Samples(int64_t first, int64_t count) {
    std::vector<int64_t> run(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        run[static_cast<size_t>(i)] = first + i;
    }
    return run;
}

inline std::vector<int64_t> Join(std::vector<int64_t> a, const std::vector<int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr int kWaitMs = 10000;  // only ever reached when something is broken

// Lets the sink play `frames` sample frames, each time waiting for the transport to have queued
// something; returns how many were played (fewer when the play ended first).
inline int64_t PlayFor(NullSink& sink, int64_t frames) {
    int64_t played = 0;
    while (played < frames) {
        if (!sink.WaitUntil([](int queued, int) { return queued > 0; }, kWaitMs)) {
            break;
        }
        played += sink.Advance(static_cast<int>(std::min<int64_t>(frames - played, 4000)));
    }
    return played;
}

// Waits until the transport has taken a command that flushes the sink and has queued again.
inline bool WaitForRefill(NullSink& sink, int flushesBefore) {
    return sink.WaitUntil(
        [&](int queued, int flushes) { return flushes > flushesBefore && queued > 0; }, kWaitMs);
}

// Polls a condition on the transport's thread-published state; a generous bound only catches
// a hang, it measures nothing.
template <typename Condition>
bool Eventually(Condition condition) {
    for (int i = 0; i < kWaitMs; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Plays on until the transport says the play ended by itself.
template <typename Transport>
bool PlayToEnd(NullSink& sink, Transport& transport) {
    return Eventually([&] {
        sink.Advance(4000);
        return !transport.IsPlaying();
    });
}

}  // namespace audio_test
