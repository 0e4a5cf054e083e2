/*
 * Reads a FLAC file's metadata with pread at explicit offsets, walking the 4-byte block headers
 * from byte 4 until the block marked last. Block 0 must be STREAMINFO; its rate, channels and bit
 * depth are checked against a CD's before its sample count is kept. The first Vorbis comment block
 * within the size limit is parsed into header.tags. Every other block is skipped by adding its
 * length to the offset. Tag looks names up with a linear search in file order.
 */
#include "rip_scan/flac_header.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/unique_fd.h"

namespace {

constexpr uint8_t kStreamInfo = 0;
constexpr uint8_t kVorbisComment = 4;
constexpr uint32_t kStreamInfoBytes = 34;
// A tag block larger than this is not a disc's texts; it is stepped over rather than read.
constexpr uint32_t kMaxCommentBytes = 1 << 20;
// A stream whose blocks go on past this many is damaged (no writer makes more).
constexpr int kMaxBlocks = 1024;

// The loop is needed because pread may return fewer bytes than asked. A return of 0 (end of file)
// or -1 fails the read, so a truncated file gives false.
bool ReadAt(int fd, uint64_t offset, void* out, size_t bytes) {
    auto* to = static_cast<uint8_t*>(out);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, to, bytes, static_cast<off_t>(offset));
        if (got <= 0) {
            return false;
        }
        to += got;
        offset += static_cast<uint64_t>(got);
        bytes -= static_cast<size_t>(got);
    }
    return true;
}

// Vorbis comment lengths are little-endian, unlike the big-endian block lengths.
uint32_t LittleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Only ASCII a..z change, so UTF-8 bytes in a name pass through as they are.
std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The comments of a VORBIS_COMMENT block; false when its lengths run past its end.
bool ParseComments(const std::vector<uint8_t>& block, FlacHeader& header) {
    size_t at = 0;
    const auto take32 = [&](uint32_t& value) {
        // `at` never exceeds block.size(), because every advance is checked first, so this
        // subtraction cannot wrap.
        if (block.size() - at < 4) {
            return false;
        }
        value = LittleEndian32(block.data() + at);
        at += 4;
        return true;
    };
    uint32_t vendor = 0, count = 0;
    // The vendor string is only stepped over.
    if (!take32(vendor) || block.size() - at < vendor) {
        return false;
    }
    at += vendor;
    if (!take32(count)) {
        return false;
    }
    // A huge count cannot run long, because each comment takes at least 4 bytes or the parse
    // fails.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!take32(length) || block.size() - at < length) {
            return false;
        }
        const std::string entry(reinterpret_cast<const char*>(block.data() + at), length);
        at += length;
        const size_t equals = entry.find('=');
        // An entry with no '=' or an empty name is dropped without failing the block.
        if (equals != std::string::npos && equals > 0) {
            // "album=A=B" is stored as ("ALBUM", "A=B"): only the first '=' splits.
            header.tags.emplace_back(UpperAscii(entry.substr(0, equals)), entry.substr(equals + 1));
        }
    }
    return true;
}

}  // namespace

// Names were upper-cased on reading, so `name` must be upper case to match.
std::string FlacHeader::Tag(const std::string& name) const {
    for (const auto& [field, value] : tags) {
        if (field == name) {
            return value;
        }
    }
    return {};
}

std::optional<FlacHeader> ReadFlacHeader(const std::filesystem::path& path, std::string& error) {
    // UniqueFd closes the descriptor on every return, and O_CLOEXEC keeps it out of child
    // processes.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    uint8_t magic[4] = {};
    // A file shorter than 4 bytes is also "not a FLAC file".
    if (!ReadAt(fd.get(), 0, magic, sizeof magic) || std::memcmp(magic, "fLaC", 4) != 0) {
        error = "is not a FLAC file";
        return std::nullopt;
    }
    FlacHeader header;
    bool haveInfo = false;
    uint64_t offset = 4;
    // Each pass reads one block header. kMaxBlocks ends a chain whose last flag never comes even
    // though every read succeeds.
    for (int blocks = 0;; ++blocks) {
        uint8_t head[4] = {};
        if (blocks == kMaxBlocks || !ReadAt(fd.get(), offset, head, sizeof head)) {
            error = "is a damaged FLAC file";
            return std::nullopt;
        }
        const bool last = (head[0] & 0x80) != 0;
        const uint8_t type = head[0] & 0x7F;
        // The length is 24-bit big-endian, at most 16 MiB - 1.
        const uint32_t length = uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3];
        offset += sizeof head;
        if (type == kStreamInfo && blocks == 0) {
            uint8_t info[kStreamInfoBytes] = {};
            // Only the first 34 bytes are read. A longer block is still skipped whole by the
            // offset step below.
            if (length < kStreamInfoBytes || !ReadAt(fd.get(), offset, info, sizeof info)) {
                error = "is a damaged FLAC file";
                return std::nullopt;
            }
            // For 44.1 kHz stereo 16-bit, bytes 10..13 hold 0x0A, 0xC4, 0x42, 0xF?. The rate is
            // 0x0A<<12 | 0xC4<<4 | 0x4 = 44100, channels are 001+1 = 2, and bits are (0<<4 |
            // 0xF)+1 = 16.
            const uint32_t rate =
                uint32_t{info[10]} << 12 | uint32_t{info[11]} << 4 | info[12] >> 4;
            const unsigned channels = ((info[12] >> 1) & 0x07) + 1;
            const unsigned bits = ((info[12] & 0x01) << 4 | info[13] >> 4) + 1;
            // The 36-bit count starts with the low nibble of byte 13 and continues through bytes
            // 14..17.
            uint64_t samples = info[13] & 0x0F;
            for (int i = 14; i < 18; ++i) {
                samples = samples << 8 | info[i];
            }
            if (rate != 44100 || channels != 2 || bits != 16) {
                error = "is not 44.1 kHz 16-bit stereo, as a CD holds";
                return std::nullopt;
            }
            // In STREAMINFO a total of 0 means the length is unknown.
            if (samples == 0) {
                error = "does not say how long it is";
                return std::nullopt;
            }
            header.samples = samples;
            haveInfo = true;
        } else if (type == kStreamInfo || blocks == 0) {
            // STREAMINFO comes first, and once.
            error = "is a damaged FLAC file";
            return std::nullopt;
        } else if (type == kVorbisComment && length <= kMaxCommentBytes && header.tags.empty()) {
            std::vector<uint8_t> block(length);
            if (!ReadAt(fd.get(), offset, block.data(), block.size()) ||
                !ParseComments(block, header)) {
                error = "has damaged tags";
                return std::nullopt;
            }
        }
        // The offset advances past every block, whether it was read or not.
        offset += length;
        if (last) {
            break;
        }
    }
    if (!haveInfo) {
        error = "has no STREAMINFO";
        return std::nullopt;
    }
    return header;
}
