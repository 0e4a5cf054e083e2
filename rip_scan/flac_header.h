#pragma once
// What a scan needs of a FLAC file: its length from STREAMINFO and its Vorbis comments, read from
// the metadata blocks at its head without a decoder and without touching the audio. A picture or
// any other block is stepped over, not read.
//
// FLAC head: "fLaC", then metadata blocks, each with a 4-byte header:
//   bit 7 of byte 0  last block          bits 0..6  block type (0 STREAMINFO, 4 VORBIS_COMMENT)
//   bytes 1..3       block length, big-endian
// STREAMINFO (34 bytes): ..., at byte 10 the sample rate (20 bits), channels - 1 (3 bits),
//   bits per sample - 1 (5 bits), total samples per channel (36 bits), all big-endian.
// VORBIS_COMMENT: 32-bit little-endian vendor length and vendor, comment count, then each comment
//   as a 32-bit little-endian length and "NAME=value" (UTF-8).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct FlacHeader {
    uint64_t samples = 0;  // per channel
    // Names upper-cased, values as written; in file order.
    std::vector<std::pair<std::string, std::string>> tags;

    // The first value of tag `name` (upper case); empty when absent.
    std::string Tag(const std::string& name) const;
};

// nullopt with `error` ("is not a FLAC file", "is not 44.1 kHz 16-bit stereo, as a CD holds",
// ...) when the file is not a CD's audio in FLAC or its head is damaged.
std::optional<FlacHeader> ReadFlacHeader(const std::filesystem::path& path, std::string& error);
