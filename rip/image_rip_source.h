#pragma once
// A rip of the disc image in the virtual drive: read straight from its files, as playing does.
#include <memory>

#include "device/virtual/disc_image.h"
#include "device/virtual/image_audio_source.h"
#include "rip/rip_source.h"

class ImageRipSource : public RipSource {
  public:
    explicit ImageRipSource(DiscImage image);

    const DiscToc& Toc() const override { return image_.toc; }
    std::vector<DiscFrame> PregapStarts() const override { return image_.pregapStarts; }
    RipRead Read(DiscFrame first, int count, uint8_t* out) override;
    std::string DriveName() const override;
    std::string ReadMode() const override { return "disc image, read as it is stored"; }

  private:
    DiscImage image_;
    ImageAudioSource audio_;
};
