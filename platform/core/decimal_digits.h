#pragma once
// Numbers in CUE sheets, in the tool's track lengths and in a saved program's track entries are
// short runs of decimal digits; anything else (signs, blanks, too many digits) is refused rather
// than read leniently.
#include <cstddef>
#include <string_view>

// The value of a run of 1..maxDigits decimal digits; -1 for anything else.
inline int ParseDecimalDigits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}
