#pragma once
// Where the samples of a WAVE file are: RIFF chunks walked to "fmt " and "data". Only what a CD
// holds is accepted: PCM, 44.1 kHz, 16-bit, stereo.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct WaveData {
    uint64_t offset = 0;  // of the first sample byte
    uint64_t bytes = 0;   // cut to what the file really holds
};

std::optional<WaveData> ReadWaveLayout(const std::filesystem::path& path, std::string& error);
