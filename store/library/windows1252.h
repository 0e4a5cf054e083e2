#pragma once
// Windows-1252, the character set of the texts in library records, to and from UTF-8.
#include <string>

std::string Windows1252ToUtf8(const std::string& text);

// A character that has no Windows-1252 byte becomes '?'; so does a malformed UTF-8 sequence.
std::string Utf8ToWindows1252(const std::string& text);

// True when `c` has a Windows-1252 byte (the byte Utf8ToWindows1252 gives it).
bool HasWindows1252Byte(char32_t c);
