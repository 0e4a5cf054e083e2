/*
 * Decodes and encodes UTF-8 one sequence at a time. DecodeUtf8At checks a single sequence, and
 * IsValidUtf8 walks a whole text with it. MalformedUtf8Length tells a reader how far to skip after
 * a failure. CharacterCount and CutToCharacters only tell lead bytes from continuation bytes, so
 * they expect text that is already well formed.
 */
#include "platform/core/utf8.h"

#include <cstdint>

Utf8Decoded DecodeUtf8At(std::string_view text, std::size_t i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    int continuation = 0;
    char32_t c = 0;
    char32_t smallest = 0;  // below this the sequence is an overlong form
    // Lead bytes C0 and C1 fall to the refusal below, since they can only start overlong two-byte
    // forms; F5 and above would give values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        c = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        c = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        c = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    // i must lie inside the text, since text[i] is read unchecked. The bytes after the lead must
    // hold every continuation byte.
    if (text.size() - i <= static_cast<std::size_t>(continuation)) {
        return {};
    }
    for (int n = 1; n <= continuation; ++n) {
        const auto byte = static_cast<uint8_t>(text[i + static_cast<std::size_t>(n)]);
        if ((byte & 0xC0) != 0x80) {
            return {};
        }
        c = (c << 6) | (byte & 0x3F);
    }
    // E0 80 80 decodes to 0 and fails the smallest test, ED A0 80 gives U+D800, a surrogate, and
    // F4 90 80 80 gives U+110000, past the limit.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {};
    }
    return {c, static_cast<std::size_t>(continuation) + 1};
}

std::size_t MalformedUtf8Length(std::string_view text, std::size_t i) {
    std::size_t length = 1;
    // The count stops at four bytes, so a long run of stray continuation bytes gets one
    // replacement for every four.
    while (i + length < text.size() && length < 4 &&
           (static_cast<uint8_t>(text[i + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8At(text, i);
        if (d.length == 0) {
            return false;
        }
        i += d.length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
        // kept counts the lead bytes already passed, and the loop stops at the lead of the next
        // character. For "aéb" (61 C3 A9 62) with 2, i stops at 3 and gives "aé".
        if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80 && kept++ == characters) {
            break;
        }
    }
    return std::string(text.substr(0, i));
}
