#pragma once
// A disc's facts (disc_facts.h) as a line of the library's export text. The line stands in a block
// of its own just before the disc's block: "@facts", then for each fact a tab and "name=value"
// (release, releaseGroup, artist, date, label, catalogue, barcode, track.N, recording.N, isrc.N,
// ripSheet, ripVerdict; N the track, 1..99; text.N, the whole text of field N - 1 (1..54), the
// artist text.1). In a value "%" is written "%25", a tab "%09", CR
// "%0D" and LF "%0A". A reader that does not know the form takes the block for a malformed disc
// and passes over it, and the disc after it reads as before; names it does not know are passed
// over by this reader.
#include <string>
#include <string_view>

#include "library/disc_facts.h"

inline constexpr std::string_view kDiscFactsLineStart = "@facts";

bool IsDiscFactsLine(std::string_view line);
std::string DiscFactsLine(const DiscFacts& facts);
// False when the line is not of this form (a value with a broken escape, a track out of range).
bool ParseDiscFactsLine(std::string_view line, DiscFacts& facts);
