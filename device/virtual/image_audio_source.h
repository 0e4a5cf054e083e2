#pragma once
// The audio of a disc image, read frame by frame from its files (silence where no file is); FLAC
// files are decoded as they are read.
#include <memory>
#include <vector>

#include "device/cd_drive.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/flac_file.h"
#include "platform/core/unique_fd.h"

class ImageAudioSource : public DiscAudioSource {
  public:
    // Opens the image's files now, so that a file renamed or deleted later still plays to the end
    // of what was opened.
    explicit ImageAudioSource(const DiscImage& image);

    bool ReadFrames(DiscFrame first, int count, uint8_t* out) override;

  private:
    bool ReadSegment(const ImageSegment& segment, DiscFrame first, int count, uint8_t* out);

    std::vector<ImageSegment> segments_;
    std::vector<UniqueFd> files_;                         // raw files; invalid for FLAC ones
    std::vector<std::unique_ptr<FlacFileReader>> flacs_;  // FLAC files; null for raw ones
};
