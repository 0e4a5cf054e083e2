#include "rip/safe_file_names.h"

#include <cctype>

namespace {

// The length of the UTF-8 sequence at `text[i]`, or 0 when it is not a valid one.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) > 0x9F) ||
        (lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) > 0x8F)) {
        return 0;
    }
    // C1 control characters (U+0080..U+009F).
    if (lead == 0xC2 && byte(i + 1) < 0xA0) {
        return 0;
    }
    return length;
}

std::string Cleaned(std::string_view text) {
    std::string out;
    bool blank = false;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::string_view piece;
        if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) {
            piece = " ";  // a control character or a broken sequence
        } else if (c == '/' || c == '\\') {
            piece = "-";  // a backslash too: sheets written on Windows use it between folders
        } else if (c == '"') {
            piece = "'";  // a CUE sheet quotes its FILE names and has no escape
        } else {
            piece = text.substr(i, length);
        }
        i += length == 0 ? 1 : length;
        if (piece == " ") {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += piece;
    }
    // No hidden files, and neither "." nor "..".
    const size_t firstKept = out.find_first_not_of(". ");
    return firstKept == std::string::npos ? std::string() : out.substr(firstKept);
}

// `text` cut to at most `bytes` bytes between characters, without a blank at the end.
std::string CutTo(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    std::string cut = text.substr(0, end);
    while (!cut.empty() && cut.back() == ' ') {
        cut.pop_back();
    }
    return cut;
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

}  // namespace

std::string SafeFileName(std::string_view text, std::string_view suffix,
                         std::string_view fallback) {
    std::string stem = Cleaned(text);
    if (stem.empty()) {
        stem = Cleaned(fallback);
    }
    const size_t room = kMaxNameBytes > suffix.size() ? kMaxNameBytes - suffix.size() : 0;
    return CutTo(stem, room) + std::string(suffix);
}

bool NameSet::Contains(std::string_view name) const {
    return folded_.count(Folded(name)) != 0;
}

void NameSet::Add(std::string_view name) {
    folded_.insert(Folded(name));
}

std::string NameSet::Claim(std::string_view text, std::string_view suffix,
                           std::string_view fallback) {
    std::string name = SafeFileName(text, suffix, fallback);
    for (int copy = 2; Contains(name); ++copy) {
        const std::string mark = " (" + std::to_string(copy) + ")";
        name = SafeFileName(text, mark + std::string(suffix), fallback);
    }
    Add(name);
    return name;
}
