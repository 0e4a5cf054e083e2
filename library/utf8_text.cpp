/*
 * Checks text for bytes of 0x80 and up, and reads text that is not well-formed UTF-8 as
 * Windows-1252.
 */
#include "library/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "library/windows1252.h"

#include "platform/core/utf8.h"

bool IsAscii(std::string_view text) {
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const char* p = text.data();
    std::size_t left = text.size();
    uint64_t seen = 0;
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word = 0;
        std::memcpy(&word, p, 8);
        // Words are only ORed together, so their byte order and alignment don't matter, and one
        // test at the end covers every byte.
        seen |= word;
    }
    for (; left > 0; ++p, --left) {
        seen |= static_cast<uint8_t>(*p);
    }
    return (seen & kHighBits) == 0;
}

std::string AsUtf8(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : Windows1252ToUtf8(std::string(text));
}
