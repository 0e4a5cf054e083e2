#pragma once
// The bytes of a CUE sheet as rippers write them, turned into lines of words: a UTF-8 byte-order
// mark dropped, LF, CRLF or CR line ends, Latin-1 text made UTF-8, quoted words unquoted.
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kMaxCueSheetBytes = 1 << 20;

struct CueLine {
    int number = 0;  // 1-based, for messages
    std::vector<std::string> words;
};

// False with `error` set for a sheet too big, holding NUL bytes, or with an unterminated quote.
bool SplitCueSheet(std::string_view bytes, std::vector<CueLine>& lines, std::string& error);

std::string Latin1ToUtf8(std::string_view text);
