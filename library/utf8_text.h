#pragma once
// Counting and cutting UTF-8 texts by characters (code points), which is how the record's field
// widths are counted for a text in any language.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/utf8.h"  // IsValidUtf8, CharacterCount, CutToCharacters

// True when every byte of `text` is below 0x80: plain ASCII, the same text in UTF-8, Windows-1252
// and the record's bytes. Most texts are; this is how their paths skip any conversion.
bool IsAscii(std::string_view text);

// `text` when well-formed; otherwise its bytes read as Windows-1252, the other encoding people's
// texts come in.
std::string AsUtf8(std::string_view text);
