#pragma once
// Small disc-image files for the virtual drive tests, in a temporary folder of their own. Each
// BIN or WAVE frame is filled with its own number (a 16-bit value repeated), so a test can tell
// which frame of which file the drive read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/cd_drive.h"

class ImageFolder {
  public:
    ImageFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plavona-image-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~ImageFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // `frames` frames numbered from `firstMark`, plus `extraBytes` of a partial frame.
    static std::string Frames(int frames, uint16_t firstMark, int extraBytes = 0) {
        std::string bytes;
        bytes.reserve(size_t(frames) * kBytesPerFrame + extraBytes);
        for (int f = 0; f < frames; ++f) {
            const uint16_t mark = static_cast<uint16_t>(firstMark + f);
            for (int i = 0; i < kBytesPerFrame / 2; ++i) {
                bytes += static_cast<char>(mark & 0xFF);
                bytes += static_cast<char>(mark >> 8);
            }
        }
        bytes.append(size_t(extraBytes), '\x7f');
        return bytes;
    }

    static std::string Wave(const std::string& samples, uint16_t channels = 2,
                            uint32_t rate = 44100, uint16_t bits = 16) {
        const auto le32 = [](uint32_t v) {
            return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                               char(v >> 24 & 0xFF)};
        };
        const auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
        std::string fmt = le16(1) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                          le16(channels * bits / 8) + le16(bits);
        std::string list = "LIST" + le32(3) + "abc" + std::string(1, '\0');  // odd size, padded
        std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + list + "data" +
                           le32(static_cast<uint32_t>(samples.size())) + samples;
        return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
    }

  private:
    std::filesystem::path path_;
};

// The mark of the frame read into `frame` (2352 bytes).
inline uint16_t FrameMark(const uint8_t* frame) {
    return static_cast<uint16_t>(frame[0] | frame[1] << 8);
}
