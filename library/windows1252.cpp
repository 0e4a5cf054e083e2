#include "library/windows1252.h"

#include "platform/core/utf8.h"

#include <array>
#include <cstdint>

namespace {

// Code points of bytes 0x80..0x9F. The five bytes that Windows-1252 leaves undefined map to the C1
// control of the same number, so that every byte survives the trip to UTF-8 and back.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of `c`, or 0 for a character without one (U+0000 has byte 0 but never asks).
char ByteOrZero(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return 0;
}

char ByteFor(char32_t c) {
    const char byte = ByteOrZero(c);
    return byte != 0 || c == 0 ? byte : '?';
}

}  // namespace

std::string Windows1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char byte : text) {
        const auto b = static_cast<uint8_t>(byte);
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char32_t{b});
    }
    return out;
}

std::string Utf8ToWindows1252(const std::string& text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8At(text, i);
        if (d.length == 0) {
            out += replacement;
            i += MalformedUtf8Length(text, i);
            continue;
        }
        const char byte = ByteFor(d.c);
        out += byte == '?' && d.c != U'?' ? replacement : byte;
        i += d.length;
    }
    return out;
}

bool HasWindows1252Byte(char32_t c) {
    return c == 0 || ByteOrZero(c) != 0;
}
