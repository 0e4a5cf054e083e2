/*
 * Walks the RIFF chunks of a WAVE file to find where its samples lie, and refuses any format other
 * than CD audio. Only chunk headers and the first 16 bytes of "fmt " are read. The result is an
 * offset and a byte count, not the samples.
 */
#include "device/virtual/wave_file.h"

#include <fstream>

namespace {

// p[3] is widened before the 24-bit shift because, promoted to int, a set top bit would overflow.
uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::optional<WaveData> ReadWaveLayout(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // The size read up front bounds the chunk walk and clips the data chunk.
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::string(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(header) + 8, 4) != "WAVE") {
        error = "is not a WAVE file";
        return std::nullopt;
    }
    bool formatSeen = false;
    uint64_t position = 12;
    // Each chunk header needs 8 bytes, so a shorter tail ends the walk.
    while (position + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(position));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
            break;
        }
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const uint64_t size = Le32(chunk + 4);
        const uint64_t body = position + 8;
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) {
                error = "has a damaged format chunk";
                return std::nullopt;
            }
            const uint16_t format = Le16(fmt);
            // The standard layout: format tag at byte 0, channels at 2, sample rate at 4, bits per
            // sample at 14.
            if ((format != kFormatPcm && format != kFormatExtensible) || Le16(fmt + 2) != 2 ||
                Le32(fmt + 4) != 44100 || Le16(fmt + 14) != 16) {
                error = "is not 44.1 kHz 16-bit stereo PCM, as a CD holds";
                return std::nullopt;
            }
            formatSeen = true;
        } else if (id == "data") {
            if (!formatSeen) {
                error = "has its data before its format";
                return std::nullopt;
            }
            // A data size larger than the file is cut down. For example, 1,000,000 declared with
            // 500,000 bytes left after the header gives 500,000.
            return WaveData{body, std::min(size, fileSize - body)};
        }
        // Chunk bodies are padded to an even length, so a chunk of size 3 is followed by the next
        // at body + 4.
        position = body + size + (size & 1);
    }
    error = formatSeen ? "has no data chunk" : "has no format chunk";
    return std::nullopt;
}
