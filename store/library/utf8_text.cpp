/*
 * Measures and cuts UTF-8 text by characters, counting each byte that is not a continuation byte
 * (10xxxxxx) as one character, and reads invalid UTF-8 as Windows-1252.
 */
#include "store/library/utf8_text.h"

#include <cstdint>

#include "store/library/windows1252.h"

#include "platform/core/utf8.h"

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string CutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t kept = 0; i < text.size(); ++i) {
        // Breaks at the lead byte just past the limit: cutting "héllo" to 2 keeps "hé".
        if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80 && kept++ == characters) {
            break;
        }
    }
    return std::string(text.substr(0, i));
}

std::string AsUtf8(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : Windows1252ToUtf8(std::string(text));
}
