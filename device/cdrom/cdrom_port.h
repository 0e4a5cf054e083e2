#pragma once
// The few things a physical drive is asked, one call each, so that everything built on them
// (the table of contents, status and change tracking, audio reads kept inside the disc) is tested
// with a fake. LibcdioPort answers them with libcdio and the kernel's cdrom ioctls.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "device/cd_drive.h"

// What libcdio opens a path as: the device, or a BIN/CUE image opened as though it were a drive,
// so that everything above the port (table of contents, pregaps, paranoia reads) runs in tests
// without hardware. An image has no tray and is never ejected: libcdio's eject frees an image
// handle twice.
enum class CdioDriver { Device, BinCueImage };

// A track as the drive's table of contents gives it: logical sector numbers, where sector 0 is
// the end of the 150-frame lead-in.
struct RawTocTrack {
    int number = 0;
    bool audio = true;
    int32_t startLsn = 0;
    bool preEmphasis = false;  // the control bits of its table-of-contents entry
};

struct RawToc {
    int firstTrack = 0, lastTrack = 0;
    std::vector<RawTocTrack> tracks;
    int32_t leadOutLsn = 0;
};

// Reads audio sectors with error correction. Each reader has its own handle on the drive, so
// that the audio thread never shares one with the thread that asks for status.
class CdromAudioReader {
  public:
    virtual ~CdromAudioReader() = default;
    // Fills `count` sectors from `lsn` as little-endian 16-bit stereo; false on a read error.
    virtual bool ReadSectors(int32_t lsn, int count, uint8_t* out) = 0;
};

class CdromPort {
  public:
    virtual ~CdromPort() = default;
    // What the tray and the disc in it are doing right now (no disc read is needed).
    virtual DriveStatus TrayStatus() = 0;
    // True once after the kernel saw the disc change.
    virtual bool KernelMediaChanged() = 0;
    virtual std::optional<RawToc> ReadToc() = 0;
    virtual CdText ReadCdText() = 0;
    // The disc's media catalogue number and the ISRCs of `audioTracks` (by number) from the
    // subchannel, as the drive reports them (isrcs[k - 1] is track k's; empty where it has none).
    // A drive scans the subchannel for each, which takes a moment: a rip asks, never the arrival
    // of a disc.
    virtual DiscCodes ReadCodes(const std::vector<int>& audioTracks) = 0;
    virtual std::unique_ptr<CdromAudioReader> OpenAudioReader() = 0;
    virtual bool Eject() = 0;
};
