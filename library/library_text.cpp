/*
 * Byte-wise text helpers for trimming, padding, ASCII upper-casing and two-digit numbers;
 * UpperCase builds on AppendUpperCase, and PadWithBlanks on PadRight.
 */
#include "library/library_text.h"

namespace {

bool IsBlank(char c) {
    // The cast keeps Windows-1252 bytes 128..255 from turning negative as signed chars, so they
    // never count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    // Stopping at first makes an all-blank text give an empty string without the ends crossing.
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

std::string PadRight(const std::string& text, char fill, std::size_t width) {
    if (text.size() >= width) {
        return text;
    }
    return text + std::string(width - text.size(), fill);
}

std::string PadWithBlanks(const std::string& text, std::size_t width) {
    return PadRight(text, ' ', width);
}

std::string UpperCase(const std::string& text) {
    std::string upper;
    AppendUpperCase(upper, text);
    return upper;
}

void AppendUpperCase(std::string& out, std::string_view text) {
    // Only bytes from start on are upper-cased, so what out already held stays as it is.
    const std::size_t start = out.size();
    out += text;
    for (std::size_t i = start; i < out.size(); ++i) {
        char& c = out[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

std::string TwoDigits(long value) {
    std::string digits = std::to_string(value);
    if (digits.size() == 1) {
        return "0" + digits;
    }
    return digits.substr(0, 2);
}
