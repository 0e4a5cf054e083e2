#pragma once
// One track as a file of the format the person chose, written as its samples come. The rip reads
// a track once and hands each block to its writer, whatever the writer does with it: the sums of
// the log and the AccurateRip check are worked out from the same blocks, never from the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using VorbisComments = std::vector<std::pair<std::string, std::string>>;  // field, UTF-8 value

// PLAVONA.INI [Rip] Format=flac|opus: lossless for keeping, Opus for portable players.
enum class RipFormat { Flac, Opus };

class TrackWriter {
  public:
    virtual ~TrackWriter() = default;
    // Whole stereo samples, little-endian 16-bit, as a CD holds them.
    virtual bool Add(const uint8_t* pcm, size_t bytes) = 0;
    // Writes the rest and makes the file reach the disk.
    virtual bool Finish() = 0;
    // Why the last call failed.
    virtual const std::string& Error() const = 0;
};

// ".flac" or ".opus".
inline const char* RipFormatExtension(RipFormat format) {
    return format == RipFormat::Opus ? ".opus" : ".flac";
}

// "flac" or "opus", in any case; nothing for anything else.
inline std::optional<RipFormat> ParseRipFormat(std::string text) {
    for (char& c : text) {
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    if (text == "flac") {
        return RipFormat::Flac;
    }
    if (text == "opus") {
        return RipFormat::Opus;
    }
    return std::nullopt;
}
