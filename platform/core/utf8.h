#pragma once
// UTF-8 read strictly: every text that comes from outside (CUE sheets, imports, replies) is
// checked here, so that an overlong form such as C0 AF is never taken as another character.
#include <cstddef>
#include <string>
#include <string_view>

// The code point of the well-formed UTF-8 sequence at text[i], and its length; length 0 when the
// sequence there is malformed (a stray or missing continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF).
struct Utf8Decoded {
    char32_t c = 0;
    std::size_t length = 0;
};

Utf8Decoded DecodeUtf8At(std::string_view text, std::size_t i);

// How many bytes a malformed sequence at text[i] spans: its first byte and the continuation bytes
// that follow it, at most a whole sequence's worth. Readers put one replacement for them.
std::size_t MalformedUtf8Length(std::string_view text, std::size_t i);

// True when every sequence of `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Appends code point `c` (at most U+10FFFF) to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The number of characters of well-formed UTF-8 `text`.
std::size_t CharacterCount(std::string_view text);

// The first `characters` characters of `text`: the one cut for every text that reaches a field or
// a width counted in characters (lookups, CD-Text, sheets, imports, the record's fields). It cuts
// only in front of a sequence's first byte, so a character is never split, whatever script it is.
std::string CutToCharacters(std::string_view text, std::size_t characters);
