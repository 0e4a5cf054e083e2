#pragma once
// Where a rip reads the disc: the virtual drive's image, or a physical drive through
// libcdio-paranoia. Frames are absolute disc addresses, as the table of contents gives them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc/disc_toc.h"

struct RipRead {
    bool ok = false;
    int retries = 0;  // reads the drive had to repeat before the frames agreed
};

class RipSource {
  public:
    virtual ~RipSource() = default;
    virtual const DiscToc& Toc() const = 0;
    // Where each track's pregap begins (its INDEX 00), one per track of Toc(); a track without a
    // pregap, or one the drive cannot tell, has its start there.
    virtual std::vector<DiscFrame> PregapStarts() const = 0;
    // Fills `count` frames from `first` (2352 bytes each) into `out`.
    virtual RipRead Read(DiscFrame first, int count, uint8_t* out) = 0;
    // For the log: what was read ("virtual drive: /path/disc.cue", a drive's make and model), how
    // (the read mode) and the read offset applied, in samples.
    virtual std::string DriveName() const = 0;
    virtual std::string ReadMode() const = 0;
    virtual int ReadOffset() const { return 0; }
};
