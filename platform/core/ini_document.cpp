/*
 * Backs IniDocument by keeping the file as a vector of lines without their breaks, plus flags for
 * the byte order mark, the line break style and the final break, so that Text() rebuilds an
 * unchanged file byte for byte. The constructor splits the text once. Value and SetValue both find
 * a section with FindSection, which gives the header index and one past the section's last line,
 * and then search only that range with FindKey. The first matching header and the first matching
 * key win, so later duplicates are never read or changed.
 */
#include "platform/core/ini_document.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Lengths must agree first, then each byte is folded with std::tolower; the cast to unsigned char
// keeps bytes above 0x7F valid arguments for tolower.
bool SameWithoutCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    // Text after the first ']' is ignored, so "[Tracks] ; note" names Tracks; a '[' line with no
    // ']' is not a header and stays part of the section above it.
    const size_t close = trimmed.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // The name between the brackets, trimmed: "[ Tracks ]" gives "Tracks", and "[]" gives an empty
    // name.
    return Trim(trimmed.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == ';';
}

// The key of a "key=value" line, or nullopt.
std::optional<std::string_view> KeyName(std::string_view line) {
    // A ';' comment line is never a key, even when it holds an '=' as in ";x=1".
    if (IsComment(line)) {
        return std::nullopt;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    // The key is everything before the first '=', trimmed, so "=5" gives an empty key.
    return Trim(line.substr(0, equals));
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        byteOrderMark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    // Only the first line break decides the style of lines written later; a file with no break at
    // all keeps the default LF.
    if (const size_t lf = text.find('\n'); lf != std::string_view::npos) {
        lineBreak_ = (lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
    }
    // An empty text counts as ending with a break, so lines added to it are each followed by one.
    endsWithBreak_ = text.empty() || text.back() == '\n';
    size_t start = 0;
    // A final break adds no empty line: "a\nb\n" gives two lines, while "a\n\n" gives "a" and "".
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lf = text.size();
        }
        std::string_view line = text.substr(start, lf - start);
        // One trailing CR is dropped from each line, and Text() writes lineBreak_ after every
        // line, so a file with mixed breaks comes back with one style only.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines_.emplace_back(line);
        start = lf + 1;
    }
}

std::optional<IniDocument::SectionRange> IniDocument::FindSection(std::string_view section) const {
    const std::string_view wanted = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (!name || !SameWithoutCase(*name, wanted)) {
            continue;
        }
        // The section runs up to the next header or the end of the file, so its trailing blank and
        // comment lines belong to it.
        size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end])) {
            ++end;
        }
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniDocument::FindKey(const SectionRange& range, std::string_view key) const {
    const std::string_view wanted = Trim(key);
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = KeyName(lines_[i]);
        if (name && SameWithoutCase(*name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto line = FindKey(*range, key);
    if (!line) {
        return std::nullopt;
    }
    const std::string_view text = lines_[*line];
    // FindKey only returns lines that contain '=', so find never gives npos here; everything after
    // the first '=' is the value, so "url=a=b" gives "a=b".
    std::string_view value = Trim(text.substr(text.find('=') + 1));
    // Only one pair of matching quotes is removed: "x" in double quotes gives x, while a value
    // that opens with ' and closes with " stays as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // Only the key is trimmed; the value is written exactly as passed, and Value() trims it again
    // on reading.
    const std::string entry = std::string(Trim(key)) + "=" + std::string(value);
    const auto range = FindSection(section);
    if (!range) {
        // A blank line separates the new section from the one above, unless the file is empty or
        // already ends with a blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) {
            lines_.emplace_back();
        }
        lines_.push_back("[" + std::string(Trim(section)) + "]");
        lines_.push_back(entry);
        endsWithBreak_ = true;
        return;
    }
    if (const auto line = FindKey(*range, key)) {
        // Keep the key as the file spells it; only the value changes.
        const std::string& old = lines_[*line];
        // Blanks around '=' and any quotes are not kept: "Key = old" becomes "Key=new".
        lines_[*line] = std::string(Trim(old.substr(0, old.find('=')))) + "=" + std::string(value);
        return;
    }
    // After the section's last entry, so that blank lines separating sections stay in place.
    size_t insertAt = range->end;
    // The walk back stops at the header. With lines [A], x=1, "", [B], the range end is 3,
    // insertAt stops at 2, and the entry goes right after x=1.
    while (insertAt > range->header + 1 && Trim(lines_[insertAt - 1]).empty()) {
        --insertAt;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    // An entry that lands as the very last line gets a final break even when the file had none.
    if (insertAt == lines_.size() - 1) {
        endsWithBreak_ = true;
    }
}

std::string IniDocument::Text() const {
    std::string text = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        // Every line but the last gets a break; the last gets one only when endsWithBreak_ is set.
        if (i + 1 < lines_.size() || endsWithBreak_) {
            text += lineBreak_;
        }
    }
    return text;
}
