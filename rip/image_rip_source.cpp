#include "rip/image_rip_source.h"

#include "rip/read_offset.h"

ImageRipSource::ImageRipSource(DiscImage image, int driveOffset, int correction)
    : image_(std::move(image)),
      audio_(image_),
      driveOffset_(driveOffset),
      correction_(correction) {}

RipRead ImageRipSource::Read(DiscFrame first, int count, uint8_t* out) {
    if (driveOffset_ == 0 && correction_ == 0) {
        return {audio_.ReadFrames(first, count, out), 0};
    }
    const DiscFrame leadOut = image_.toc.leadOut;
    const SectorReader disc = [this](int32_t lsn, int sectors, uint8_t* into) {
        return RipRead{audio_.ReadFrames(lsn + kLeadInFrames, sectors, into), 0};
    };
    // The drive's sector lsn holds the disc's samples from lsn * 588 - driveOffset on.
    const SectorReader drive = [&](int32_t lsn, int sectors, uint8_t* into) {
        return ReadWithOffset(disc, lsn + kLeadInFrames, sectors, -driveOffset_, leadOut, into);
    };
    return ReadWithOffset(drive, first, count, correction_, leadOut, out);
}

std::string ImageRipSource::DriveName() const {
    std::string name = "Plavona virtual drive, image " + image_.cuePath.string();
    if (driveOffset_ != 0) {
        name += ", reading with an offset of " + std::to_string(driveOffset_) + " samples";
    }
    return name;
}
