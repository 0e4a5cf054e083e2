#pragma once
// ReplayGain 2.0 worked out while a disc is read: every track's samples go through an EBU R128
// meter (libebur128) as they come from the drive, and the album's loudness is the gated loudness
// of all the tracks' blocks together, so no file is read again. Gain is the distance from the
// -18 LUFS reference to the measured integrated loudness; peak is the largest sample, linear
// (1.0 = full scale).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using LoudnessTags = std::vector<std::pair<std::string, std::string>>;  // field, value

constexpr double kReplayGainReferenceLufs = -18.0;

struct TrackGain {
    std::optional<double> loudness;  // LUFS; none for digital silence (no block above the gate)
    double peak = 0.0;               // linear
};

class AlbumLoudness {
  public:
    AlbumLoudness();
    ~AlbumLoudness();
    AlbumLoudness(const AlbumLoudness&) = delete;
    AlbumLoudness& operator=(const AlbumLoudness&) = delete;

    // Starts the next track; false when the meter cannot be made (out of memory).
    bool StartTrack();
    // Forgets the track started last (a kept file that failed its check and is read again).
    void DropLastTrack();
    // Whole stereo samples, little-endian 16-bit, as a CD holds them.
    void Add(const uint8_t* pcm, size_t bytes);

    size_t Tracks() const { return meters_.size(); }
    TrackGain Track(size_t index) const;
    TrackGain Album() const;

  private:
    struct Meter;
    std::vector<std::unique_ptr<Meter>> meters_;
};

// "-6.52 dB" for the gain that brings `loudness` to the reference; "0.981232" for a peak.
std::string ReplayGainText(double loudness);
std::string PeakText(double peak);

// REPLAYGAIN_TRACK_GAIN/PEAK and REPLAYGAIN_ALBUM_GAIN/PEAK; a gain is left out where there is
// nothing to measure (a silent track).
LoudnessTags ReplayGainTags(const TrackGain& track, const TrackGain& album);

// Opus files carry their own gains instead (RFC 7845): R128_TRACK_GAIN and R128_ALBUM_GAIN, the
// distance to -23 LUFS in steps of 1/256 dB (Q7.8) as a decimal integer, applied on top of the
// header's output gain (0 in our files). Players ignore REPLAYGAIN_* in Opus, so there are none.
constexpr double kOpusReferenceLufs = -23.0;
int R128Gain(double loudness);
LoudnessTags R128Tags(const TrackGain& track, const TrackGain& album);
