#pragma once
// What the MCI cdaudio device needs from a drive: its status, the disc's table of contents, the
// disc's audio as 2352-byte frames, and the door. The virtual drive (a CUE image) and a physical
// drive (libcdio) both implement it; tests use fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A frame (sector) address on the disc, absolute and counting the lead-in: track 1 of a pressed
// disc starts at 150 (00:02:00).
using DiscFrame = int32_t;
constexpr int kBytesPerFrame = 2352;  // 588 stereo 16-bit samples at 44.1 kHz
constexpr int kSamplesPerFrame = 588;

struct TocTrack {
    int number = 0;        // 1..99
    bool audio = true;     // false for a data track, which refuses to play
    DiscFrame start = 0;   // where its INDEX 01 is
    DiscFrame length = 0;  // up to the next track's start (or the lead-out)
};

struct CdText {
    std::string discTitle, discPerformer;
    std::vector<std::string> trackTitles, trackPerformers;  // index 0 is track 1
};

struct DiscToc {
    int firstTrack = 1, lastTrack = 0;
    std::vector<TocTrack> tracks;
    DiscFrame leadOut = 0;  // the end of the disc
    CdText text;
};

enum class DriveStatus { Ready, NoDisc, DoorOpen, NotReady };

// Reads the disc's audio; frames are absolute disc addresses. Used from the audio thread.
class DiscAudioSource {
public:
    virtual ~DiscAudioSource() = default;
    // Fills `count` frames from `first` into `out` (count * 2352 bytes, little-endian 16-bit
    // stereo). Frames outside any file (pregaps, silence) read as zeros. False on a read error.
    virtual bool ReadFrames(DiscFrame first, int count, uint8_t* out) = 0;
};

class CdDrive {
public:
    virtual ~CdDrive() = default;
    virtual DriveStatus Status() = 0;
    // The table of contents of the disc in the drive; empty when there is none or it is unreadable.
    virtual std::optional<DiscToc> Toc() = 0;
    virtual std::unique_ptr<DiscAudioSource> OpenAudio() = 0;
    // True when the disc changed since the last call (a new disc, or removed and put back).
    virtual bool MediaChanged() = 0;
    virtual bool Eject() = 0;
};
