#pragma once
// The samples of a FLAC file, decoded with libFLAC: what the file holds (checked to be what a CD
// holds: 44.1 kHz, 16-bit, stereo) and reads of any run of its frames, sample-exact. Reading on
// from where the last read ended decodes on; a read elsewhere seeks first.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct FlacLayout {
    uint64_t samples = 0;  // per channel, from STREAMINFO
};

// What the file holds; nullopt with `error` ("is not a FLAC file", ...) when it is not a CD's
// audio.
std::optional<FlacLayout> ReadFlacLayout(const std::filesystem::path& path, std::string& error);

// True when the file begins as a FLAC stream does ("fLaC"), whatever its name.
bool LooksLikeFlac(const std::filesystem::path& path);

class FlacFileReader {
  public:
    // Opens the file now (so a file renamed later still reads); `valid()` tells whether it opened.
    explicit FlacFileReader(const std::filesystem::path& path);
    ~FlacFileReader();
    FlacFileReader(const FlacFileReader&) = delete;
    FlacFileReader& operator=(const FlacFileReader&) = delete;

    bool valid() const { return decoder_ != nullptr; }
    // Fills `bytes` bytes (whole stereo samples, little-endian 16-bit) from the PCM byte offset
    // `byteOffset`. False when the file cannot be decoded there (damaged, or shorter than it
    // said); the part not decoded is silence.
    bool Read(uint64_t byteOffset, size_t bytes, uint8_t* out);

  private:
    friend struct FlacReaderCallbacks;
    bool DecodeNextBlock();

    void* decoder_ = nullptr;     // FLAC__StreamDecoder
    uint64_t position_ = 0;       // the sample the next decoded block starts at, when `inStep_`
    bool inStep_ = false;         // position_ is known and follows the last read
    std::vector<int16_t> block_;  // the last decoded block, interleaved
    uint64_t blockStart_ = 0;     // its first sample
    bool failed_ = false;
};
