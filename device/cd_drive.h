#pragma once
// What the MCI cdaudio device needs from a drive: its status, the disc's table of contents, the
// disc's audio as 2352-byte frames, and the door. The virtual drive (a CUE image) and a physical
// drive (libcdio) both implement it; tests use fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_toc.h"

constexpr int kBytesPerFrame = 2352;  // 588 stereo 16-bit samples at 44.1 kHz
constexpr int kSamplesPerFrame = 588;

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
