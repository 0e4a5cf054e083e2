#pragma once
// The readable Latin form of a text in any language, in the record's one-byte characters
// (Windows-1252): what the record's fields, and so its sort keys and indexes, hold for a text that
// those bytes cannot hold ("Кино" -> "Kino", "東京" -> "Dong Jing").
//
// Characters with a Windows-1252 byte stay as they are ("Café" is its own form). The others are
// transliterated to Latin (ICU) without the accents a transliteration adds; a text of a script
// without capitals gets capitals at its words. A sign with no Latin form (an emoji) is
// written as its Unicode name ("🎸" -> "Guitar"), so that a field is never left with "?".
//
// Both may be called on several threads at once; each call works with transliterators no other
// thread is using, so forms are made side by side.
#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252 bytes. `utf8` that is not well-formed is taken as its Windows-1252 reading.
std::string LatinForm(std::string_view utf8);

// LatinForm cut to `width` bytes: what a field of that width holds.
std::string OneByteForm(std::string_view utf8, std::size_t width);

// LatinForm made the long way, each run of another script transliterated whole and no form kept
// from an earlier text: the reference LatinForm's shortcuts are checked against.
std::string LatinFormOfWholeRuns(std::string_view utf8);
