/*
 * Parses the lengths and then writes the image; either step's failure throws with that step's
 * error text, so a test cannot go on without its disc.
 */
#include "support/test_images.h"

#include <stdexcept>

std::filesystem::path MakeTestImage(const std::filesystem::path& cuePath,
                                    const std::string& trackLengths, ImageSound sound) {
    std::string error;
    const auto lengths = ParseTrackLengths(trackLengths, error);
    if (!lengths || !WriteToneImage(cuePath, *lengths, error, sound)) {
        throw std::runtime_error("cannot make a test disc: " + error);
    }
    return cuePath;
}
