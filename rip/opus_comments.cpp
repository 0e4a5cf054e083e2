/*
 * Reads and extends the OpusTags packet of an Ogg Opus file in place. ReadCommentHeader checks
 * that the first page carries the OpusHead packet, then reads the following pages, each
 * CRC-checked, until the comment packet ends. It walks the list to find where the count sits and
 * where the entries end. AddOpusComments writes the new entries only over zero bytes already
 * following the list and raises the count. It then rewrites only the pages whose bodies changed,
 * with fresh CRCs, so no page changes length and the audio is never moved.
 */
#include "rip/opus_comments.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/unique_fd.h"
#include "rip/rip_output_file.h"

namespace fs = std::filesystem;

namespace {

// The fixed part of a page header; the lacing values follow it.
constexpr size_t kPageHeaderBytes = 27;
// The comment packet of a rip holds the tags and at most a 16 MB cover in base64 (4/3 of it).
constexpr size_t kLargestComments = 32u << 20;
// The header-type bit that marks a stream's first page.
constexpr uint8_t kFirstPageOfStream = 0x02;

// The CRC-32 Ogg pages use: MSB first, polynomial 0x04C11DB7, starting at 0 with no final
// inversion.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// The page's checksum, over the page with its own checksum field taken as zero.
constexpr size_t kCrcAt = 22;
uint32_t PageCrc(const std::vector<uint8_t>& page) {
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte = i >= kCrcAt && i < kCrcAt + 4 ? 0 : page[i];
        crc = (crc << 8) ^ CrcTable()[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

uint32_t Word(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutWord(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Repeats pread until `count` bytes are in, retrying on EINTR. End of file or an error gives
// false.
bool ReadAt(int fd, uint64_t offset, uint8_t* out, size_t count) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, out, count, off_t(offset));
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        out += got;
        offset += uint64_t(got);
        count -= size_t(got);
    }
    return true;
}

// One whole page, as it is on disk.
struct Page {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
    size_t bodyAt = 0;  // where the body starts within `bytes`
    bool endsPacket = false;
};

// A page is read in three steps: the fixed header, then its lacing values, then the body whose
// length they add up to.
std::optional<Page> ReadPage(int fd, uint64_t offset) {
    Page page;
    page.offset = offset;
    page.bytes.resize(kPageHeaderBytes);
    if (!ReadAt(fd, offset, page.bytes.data(), kPageHeaderBytes) ||
        std::memcmp(page.bytes.data(), "OggS", 4) != 0 || page.bytes[4] != 0) {
        return std::nullopt;
    }
    // Byte 26 is the segment count. Lacing values 255, 255, 10 make a 520-byte body.
    const size_t segments = page.bytes[26];
    page.bytes.resize(kPageHeaderBytes + segments);
    if (!ReadAt(fd, offset + kPageHeaderBytes, page.bytes.data() + kPageHeaderBytes, segments)) {
        return std::nullopt;
    }
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) {
        const uint8_t lacing = page.bytes[kPageHeaderBytes + i];
        body += lacing;
        // A packet that ends before the page does would share the page with the audio, which
        // an Opus stream never does.
        if (lacing < 255 && i + 1 < segments) {
            return std::nullopt;
        }
    }
    // The packet ends on this page when the last lacing value is below 255. A page with no
    // segments never ends one.
    page.endsPacket = segments > 0 && page.bytes.back() < 255;
    page.bodyAt = page.bytes.size();
    page.bytes.resize(page.bodyAt + body);
    if (!ReadAt(fd, offset + page.bodyAt, page.bytes.data() + page.bodyAt, body)) {
        return std::nullopt;
    }
    // A page whose CRC does not match is treated as no page at all.
    if (PageCrc(page.bytes) != Word(page.bytes.data() + kCrcAt)) {
        return std::nullopt;
    }
    return page;
}

// The comment packet's pages and the packet itself.
struct CommentHeader {
    std::vector<Page> pages;
    std::vector<uint8_t> packet;
    size_t countAt = 0, listEnd = 0;  // where N is, and where the comment list ends
    uint32_t count = 0;
};

std::optional<CommentHeader> ReadCommentHeader(int fd, std::string& error) {
    error = "it is not an Opus file";
    const std::optional<Page> head = ReadPage(fd, 0);
    if (!head || !(head->bytes[5] & kFirstPageOfStream) || !head->endsPacket ||
        head->bytes.size() - head->bodyAt < 8 ||
        std::memcmp(head->bytes.data() + head->bodyAt, "OpusHead", 8) != 0) {
        return std::nullopt;
    }
    CommentHeader header;
    // The comment packet starts on the page right after the head page.
    uint64_t offset = head->bytes.size();
    for (bool whole = false; !whole;) {
        std::optional<Page> page = ReadPage(fd, offset);
        // The size cap keeps a damaged file, whose comment packet never ends, from growing the
        // buffer without bound.
        if (!page || header.packet.size() + page->bytes.size() > kLargestComments) {
            error = "its comments are damaged";
            return std::nullopt;
        }
        header.packet.insert(header.packet.end(),
                             page->bytes.begin() + std::ptrdiff_t(page->bodyAt), page->bytes.end());
        whole = page->endsPacket;
        offset += page->bytes.size();
        header.pages.push_back(std::move(*page));
    }
    const std::vector<uint8_t>& p = header.packet;
    error = "its comments are damaged";
    // Layout: "OpusTags", a 4-byte vendor length, the vendor string, a 4-byte count, then `count`
    // entries each prefixed by its length. 16 bytes is the magic plus the two length words.
    if (p.size() < 16 || std::memcmp(p.data(), "OpusTags", 8) != 0) {
        return std::nullopt;
    }
    const uint64_t vendor = Word(p.data() + 8);
    // A vendor no longer than size - 16 leaves room for the count word.
    if (vendor > p.size() - 16) {
        return std::nullopt;
    }
    header.countAt = 12 + size_t(vendor);
    header.count = Word(p.data() + header.countAt);
    size_t at = header.countAt + 4;
    for (uint32_t i = 0; i < header.count; ++i) {
        // Each entry's length is checked against what remains, so `at` never passes the packet's
        // end and later reads of the list need no checks.
        if (p.size() - at < 4 || Word(p.data() + at) > p.size() - at - 4) {
            return std::nullopt;
        }
        at += 4 + Word(p.data() + at);
    }
    header.listEnd = at;
    error.clear();
    return header;
}

}  // namespace

std::optional<VorbisComments> ReadOpusComments(const fs::path& path, std::string& error) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = FileErrorText(errno);
        return std::nullopt;
    }
    const std::optional<CommentHeader> header = ReadCommentHeader(fd.get(), error);
    if (!header) {
        return std::nullopt;
    }
    VorbisComments comments;
    size_t at = header->countAt + 4;
    for (uint32_t i = 0; i < header->count; ++i) {
        // Lengths were already checked by ReadCommentHeader.
        const size_t length = Word(header->packet.data() + at);
        const std::string entry(reinterpret_cast<const char*>(header->packet.data() + at + 4),
                                length);
        at += 4 + length;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            continue;  // not a comment a reader can use; nothing to hand on
        }
        comments.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return comments;
}

bool AddOpusComments(const fs::path& path, const VorbisComments& comments, std::string& error) {
    if (comments.empty()) {
        return true;  // nothing to add (a silent disc has no gains): the file stays as it is
    }
    const UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) {
        error = FileErrorText(errno);
        return false;
    }
    std::optional<CommentHeader> header = ReadCommentHeader(fd.get(), error);
    if (!header) {
        return false;
    }
    std::vector<uint8_t>& packet = header->packet;
    std::vector<uint8_t> added;
    for (const auto& [field, value] : comments) {
        const std::string entry = field + "=" + value;
        added.resize(added.size() + 4);
        PutWord(added.data() + added.size() - 4, static_cast<uint32_t>(entry.size()));
        added.insert(added.end(), entry.begin(), entry.end());
    }
    // Only bytes after the list that are all zero may be overwritten. Adding
    // "R128_TRACK_GAIN=-2048" needs 4 + 21 = 25 such bytes.
    const size_t room = packet.size() - header->listEnd;
    bool free = added.size() <= room;
    for (size_t i = header->listEnd; free && i < header->listEnd + added.size(); ++i) {
        free = packet[i] == 0;
    }
    if (!free) {
        error = "it has no room left for more tags";
        return false;
    }
    // The packet keeps its size, so every page keeps its length and lacing values.
    std::memcpy(packet.data() + header->listEnd, added.data(), added.size());
    PutWord(packet.data() + header->countAt,
            header->count + static_cast<uint32_t>(comments.size()));
    size_t at = 0;
    // `at` follows where each page's body starts within the packet. Pages whose bodies are
    // unchanged are not written.
    for (Page& page : header->pages) {
        const size_t body = page.bytes.size() - page.bodyAt;
        if (std::memcmp(page.bytes.data() + page.bodyAt, packet.data() + at, body) != 0) {
            std::memcpy(page.bytes.data() + page.bodyAt, packet.data() + at, body);
            // The CRC is recomputed over the changed page before it goes back to disk.
            PutWord(page.bytes.data() + kCrcAt, PageCrc(page.bytes));
            const ssize_t wrote =
                ::pwrite(fd.get(), page.bytes.data(), page.bytes.size(), off_t(page.offset));
            if (wrote != ssize_t(page.bytes.size())) {
                // A short write without an errno is reported as a full disk.
                error = FileErrorText(wrote < 0 ? errno : ENOSPC);
                return false;
            }
        }
        at += body;
    }
    // The tags count as added only once fsync has reached the disk.
    if (::fsync(fd.get()) != 0) {
        error = FileErrorText(errno);
        return false;
    }
    return true;
}
