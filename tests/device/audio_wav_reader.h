#pragma once
// Reads back what WavFileSink wrote, checking that its header describes CD audio.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_test {

inline uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

// The sample bytes of a 44.1 kHz 16-bit stereo WAV file (empty, with a failure, otherwise).
inline std::vector<uint8_t> WavSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44) {
        return {};
    }
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(bytes, 20, 2), 1u);      // PCM
    EXPECT_EQ(LittleEndian(bytes, 22, 2), 2u);      // stereo
    EXPECT_EQ(LittleEndian(bytes, 24, 4), 44100u);  // sample rate
    EXPECT_EQ(LittleEndian(bytes, 34, 2), 16u);     // bits per sample
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(LittleEndian(bytes, 40, 4), bytes.size() - 44);
    return {bytes.begin() + 44, bytes.end()};
}

}  // namespace audio_test
