#pragma once
// Text helpers shared by the library and its windows. Texts are Windows-1252 bytes.
#include <cstddef>
#include <string>
#include <string_view>

// Without leading and trailing characters of code 32 or less.
std::string TrimBlanks(const std::string& text);

// `text` followed by copies of `fill` up to `width` characters; unchanged when already that long.
std::string PadRight(const std::string& text, char fill, std::size_t width);

std::string PadWithBlanks(const std::string& text, std::size_t width);

// a..z become A..Z; every other byte stays as it is.
std::string UpperCase(const std::string& text);
// UpperCase(text) after what `out` holds.
void AppendUpperCase(std::string& out, std::string_view text);

// A number as at least two decimal digits ("7" -> "07") of which only the first two are kept
// ("123" -> "12"): the width of every time field in the program's texts.
std::string TwoDigits(long value);
