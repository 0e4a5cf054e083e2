#include "rip/cover_art.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWith(const std::string& bytes, std::initializer_list<unsigned char> magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](unsigned char m, char b) { return m == static_cast<unsigned char>(b); });
}

}  // namespace

std::optional<CoverImageKind> CoverImageKindOf(const std::string& bytes) {
    // A JPEG starts with its SOI marker and the next marker; a PNG with its 8-byte signature.
    if (bytes.size() > 64 && StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        return CoverImageKind::Jpeg;
    }
    if (bytes.size() > 64 && StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        return CoverImageKind::Png;
    }
    return std::nullopt;
}

namespace {

unsigned Byte(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

unsigned BigEndian16(const std::string& bytes, size_t at) {
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

// PNG: the IHDR chunk comes first: width and height (4 bytes each), bit depth, colour type.
void PngSize(CoverArt& cover) {
    const std::string& b = cover.bytes;
    if (b.size() < 33 || b.compare(12, 4, "IHDR") != 0) {
        return;
    }
    cover.width = BigEndian16(b, 16) << 16 | BigEndian16(b, 18);
    cover.height = BigEndian16(b, 20) << 16 | BigEndian16(b, 22);
    const unsigned channels[] = {1, 0, 3, 1, 2, 0, 4};
    const unsigned type = Byte(b, 25);
    cover.depth = Byte(b, 24) * (type < 7 ? channels[type] : 0);
}

// JPEG: the segments after SOI, each FF, its marker and a big-endian length, up to the start of
// frame (SOF0..SOF15 but DHT, JPG and DAC), which holds precision, height, width and components.
void JpegSize(CoverArt& cover) {
    const std::string& b = cover.bytes;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (Byte(b, at) != 0xFF) {
            return;
        }
        const unsigned marker = Byte(b, at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // no length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return;  // the image ends, or its data begins, before any frame header
        }
        const size_t length = BigEndian16(b, at + 2);
        if (length < 2) {
            return;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8 && at + 10 <= b.size()) {
            cover.height = BigEndian16(b, at + 5);
            cover.width = BigEndian16(b, at + 7);
            cover.depth = Byte(b, at + 4) * Byte(b, at + 9);
            return;
        }
        at += 2 + length;
    }
}

}  // namespace

std::optional<CoverArt> CoverArtOf(std::string bytes) {
    const std::optional<CoverImageKind> kind = CoverImageKindOf(bytes);
    if (!kind) {
        return std::nullopt;
    }
    CoverArt cover{*kind, std::move(bytes)};
    if (cover.kind == CoverImageKind::Png) {
        PngSize(cover);
    } else {
        JpegSize(cover);
    }
    return cover;
}

std::optional<CoverArtUse> ParseCoverArtUse(const std::string& text) {
    std::string lower;
    for (const char c : text) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "both") {
        return CoverArtUse::Both;
    }
    if (lower == "embed") {
        return CoverArtUse::Embed;
    }
    if (lower == "file") {
        return CoverArtUse::File;
    }
    if (lower == "none") {
        return CoverArtUse::None;
    }
    return std::nullopt;
}

bool EmbedsCover(CoverArtUse use) {
    return use == CoverArtUse::Both || use == CoverArtUse::Embed;
}

bool WritesCoverFile(CoverArtUse use) {
    return use == CoverArtUse::Both || use == CoverArtUse::File;
}
