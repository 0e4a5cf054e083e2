#pragma once
// Disc images for tests, made from track lengths as plavona-drive make-image takes them
// ("0:20.00,0:35.00"). Silent unless the test listens to the sound.
#include <filesystem>
#include <string>

#include "device/virtual/tone_image.h"

// Writes CUE and, beside it, its BIN; throws when the lengths are malformed or a file cannot be
// written. Returns `cuePath`.
std::filesystem::path MakeTestImage(const std::filesystem::path& cuePath,
                                    const std::string& trackLengths,
                                    ImageSound sound = ImageSound::Silence);
