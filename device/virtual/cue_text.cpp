/*
 * Turns the raw bytes of a sheet into numbered lines of words. SplitCueSheet refuses an oversized
 * sheet or one holding NUL bytes, drops a UTF-8 byte-order mark, converts the whole text from
 * Latin-1 when it is not valid UTF-8, then cuts it at line ends and hands each line to SplitWords.
 * Lines without words are dropped, but they still count toward the line numbers used in messages.
 */
#include "device/virtual/cue_text.h"

#include "platform/core/utf8.h"

#include <cstdint>

// Each byte becomes the code point of the same value, which UTF-8 writes as one byte below 0x80
// and two above it, hence twice the input size reserved.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        AppendUtf8(out, static_cast<uint8_t>(c));
    }
    return out;
}

namespace {

// Spaces and tabs separate words; a quoted word runs to the next quote with no escapes, so ""
// gives an empty word and "a"b gives the two words a and b.
bool SplitWords(std::string_view line, int number, std::vector<std::string>& words,
                std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "line " + std::to_string(number) + ": a quote is not closed";
                return false;
            }
            word.assign(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const size_t end = line.find_first_of(" \t", i);
            const size_t stop = end == std::string_view::npos ? line.size() : end;
            word.assign(line.substr(i, stop - i));
            i = stop;
        }
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace

bool SplitCueSheet(std::string_view bytes, std::vector<CueLine>& lines, std::string& error) {
    lines.clear();
    if (bytes.size() > kMaxCueSheetBytes) {
        error = "the sheet is larger than 1 MiB";
        return false;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        error = "the sheet holds NUL bytes; it is not a text file";
        return false;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    // The choice covers the whole text: a single invalid sequence makes every byte read as
    // Latin-1.
    const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : Latin1ToUtf8(bytes);
    size_t start = 0;
    int number = 0;
    // The <= lets a last line without a line end be read; an empty text gives one empty line,
    // which is dropped.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++number;
        CueLine line;
        line.number = number;
        if (!SplitWords(std::string_view(text).substr(start, end - start), number, line.words,
                        error)) {
            return false;
        }
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
        if (end == text.size()) {
            break;
        }
        // CRLF counts as one line end and a lone CR or LF as one each, so CR CR LF ends two lines.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return true;
}
