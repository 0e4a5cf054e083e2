#include "rip/image_rip_source.h"

ImageRipSource::ImageRipSource(DiscImage image) : image_(std::move(image)), audio_(image_) {}

RipRead ImageRipSource::Read(DiscFrame first, int count, uint8_t* out) {
    return {audio_.ReadFrames(first, count, out), 0};
}

std::string ImageRipSource::DriveName() const {
    return "Plavona virtual drive, image " + image_.cuePath.string();
}
