#pragma once
// Windows-1252, the character set of the texts in library records, to and from UTF-8.
#include <string>
#include <string_view>

std::string Windows1252ToUtf8(const std::string& text);

// A character that has no Windows-1252 byte becomes `replacement` ('?' unless given); so does each
// malformed UTF-8 sequence (a stray or missing continuation byte, an overlong form such as C0 AF,
// a surrogate, a value past U+10FFFF), which is never taken as another character.
std::string Utf8ToWindows1252(const std::string& text, char replacement = '?');

// True when `c` has a Windows-1252 byte (the byte Utf8ToWindows1252 gives it).
bool HasWindows1252Byte(char32_t c);
