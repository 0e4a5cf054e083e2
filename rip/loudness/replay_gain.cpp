/*
 * Keeps one libebur128 state per track, in StartTrack order; Add feeds only the newest one. Track
 * reads one state's integrated loudness and sample peak. Album pools every state through
 * loudness_global_multiple and takes the largest track peak. The free functions turn a loudness
 * into ReplayGain text or an R128 Q7.8 integer, and leave out a gain when the loudness is none.
 */
#include "rip/loudness/replay_gain.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Owns its state and a buffer reused for converting each block. It is destroyed with its
// unique_ptr when the track is dropped or the AlbumLoudness goes.
struct AlbumLoudness::Meter {
    ebur128_state* state = nullptr;
    std::vector<int16_t> samples;
    ~Meter() {
        if (state != nullptr) {
            ebur128_destroy(&state);
        }
    }
};

AlbumLoudness::AlbumLoudness() = default;
AlbumLoudness::~AlbumLoudness() = default;

bool AlbumLoudness::StartTrack() {
    auto meter = std::make_unique<Meter>();
    meter->state = ebur128_init(2, 44100, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    if (meter->state == nullptr) {
        return false;
    }
    meters_.push_back(std::move(meter));
    return true;
}

void AlbumLoudness::Add(const uint8_t* pcm, size_t bytes) {
    // Samples added before any StartTrack are dropped.
    if (meters_.empty()) {
        return;
    }
    Meter& meter = *meters_.back();
    // This rounds down to whole stereo samples: 2353 bytes give 1176 values, which is 588 frames.
    const size_t values = bytes / 4 * 2;
    meter.samples.resize(values);
    for (size_t i = 0; i < values; ++i) {
        meter.samples[i] =
            static_cast<int16_t>(uint16_t(pcm[2 * i]) | uint16_t(pcm[2 * i + 1]) << 8);
    }
    ebur128_add_frames_short(meter.state, meter.samples.data(), values / 2);
}

namespace {

// A non-finite loudness, which is what the meter gives when no block passes the gate, becomes
// none.
std::optional<double> Finite(double loudness) {
    return std::isfinite(loudness) ? std::optional<double>(loudness) : std::nullopt;
}

double PeakOf(ebur128_state* state) {
    double peak = 0.0;
    // A channel whose peak cannot be read counts as 0.
    for (unsigned channel = 0; channel < 2; ++channel) {
        double value = 0.0;
        if (ebur128_sample_peak(state, channel, &value) == EBUR128_SUCCESS) {
            peak = std::max(peak, value);
        }
    }
    return peak;
}

}  // namespace

void AlbumLoudness::DropLastTrack() {
    if (!meters_.empty()) {
        meters_.pop_back();
    }
}

TrackGain AlbumLoudness::Track(size_t index) const {
    TrackGain gain;
    // An index past the last track yields no loudness and a peak of 0.
    if (index >= meters_.size()) {
        return gain;
    }
    ebur128_state* state = meters_[index]->state;
    double loudness = 0.0;
    if (ebur128_loudness_global(state, &loudness) == EBUR128_SUCCESS) {
        gain.loudness = Finite(loudness);
    }
    gain.peak = PeakOf(state);
    return gain;
}

TrackGain AlbumLoudness::Album() const {
    TrackGain gain;
    std::vector<ebur128_state*> states;
    for (const auto& meter : meters_) {
        states.push_back(meter->state);
        gain.peak = std::max(gain.peak, PeakOf(meter->state));
    }
    double loudness = 0.0;
    if (!states.empty() && ebur128_loudness_global_multiple(states.data(), states.size(),
                                                            &loudness) == EBUR128_SUCCESS) {
        gain.loudness = Finite(loudness);
    }
    return gain;
}

std::string ReplayGainText(double loudness) {
    char text[32];
    // A track at -12 LUFS gives -18 - (-12) = "-6.00 dB".
    double gain = kReplayGainReferenceLufs - loudness;
    // A gain of -0.004 would otherwise print as "-0.00 dB".
    if (std::abs(gain) < 0.005) {
        gain = 0.0;  // never "-0.00 dB"
    }
    std::snprintf(text, sizeof text, "%.2f dB", gain);
    return text;
}

std::string PeakText(double peak) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", peak);
    return text;
}

LoudnessTags ReplayGainTags(const TrackGain& track, const TrackGain& album) {
    LoudnessTags tags;
    if (track.loudness) {
        tags.push_back({"REPLAYGAIN_TRACK_GAIN", ReplayGainText(*track.loudness)});
    }
    tags.push_back({"REPLAYGAIN_TRACK_PEAK", PeakText(track.peak)});
    if (album.loudness) {
        tags.push_back({"REPLAYGAIN_ALBUM_GAIN", ReplayGainText(*album.loudness)});
    }
    tags.push_back({"REPLAYGAIN_ALBUM_PEAK", PeakText(album.peak)});
    return tags;
}

int R128Gain(double loudness) {
    // A track at -15 LUFS gives (-23 + 15) × 256 = -2048 steps, written as "-2048".
    const double steps = std::round((kOpusReferenceLufs - loudness) * 256.0);
    return static_cast<int>(std::clamp(steps, -32768.0, 32767.0));  // a Q7.8 value is 16 bits
}

LoudnessTags R128Tags(const TrackGain& track, const TrackGain& album) {
    LoudnessTags tags;
    if (track.loudness) {
        tags.push_back({"R128_TRACK_GAIN", std::to_string(R128Gain(*track.loudness))});
    }
    if (album.loudness) {
        tags.push_back({"R128_ALBUM_GAIN", std::to_string(R128Gain(*album.loudness))});
    }
    return tags;
}
