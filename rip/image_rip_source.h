#pragma once
// A rip of the disc image in the virtual drive: read straight from its files, as playing does,
// or as a drive with a read offset reads (`driveOffset`: asked for sample p it gives the disc's
// sample p - driveOffset), then corrected by the rip's [Rip] ReadOffset= (`correction`) as a
// physical drive's reads are. Unreliable sectors read wrongly as a scratched disc's do.
#include <memory>

#include "device/virtual/disc_image.h"
#include "device/virtual/drive_state_file.h"
#include "device/virtual/image_audio_source.h"
#include "rip/rip_source.h"

class ImageRipSource : public RipSource {
  public:
    explicit ImageRipSource(DiscImage image, int driveOffset = 0, int correction = 0,
                            UnreliableSectors unreliable = {});

    const DiscToc& Toc() const override { return image_.toc; }
    std::vector<DiscFrame> PregapStarts() const override { return image_.pregapStarts; }
    RipRead Read(DiscFrame first, int count, uint8_t* out) override;
    std::string DriveName() const override;
    std::string ReadMode() const override { return "disc image, read as it is stored"; }
    int ReadOffset() const override { return correction_; }

  private:
    DiscImage image_;
    ImageAudioSource audio_;
    int driveOffset_ = 0, correction_ = 0;
    UnreliableSectors unreliable_;
    uint32_t reads_ = 0;  // makes each wrong read differ from the last
};
