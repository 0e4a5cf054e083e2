#pragma once
// Whether an imported text was stored exactly. A record holds one byte a character (Windows-1252);
// a character of the import that has no such byte cannot be stored as it is. Until such texts are
// kept whole beside the library, it is stored as "?" and the import names the line and field, so
// that nothing is changed without a word. This is the one place that knows how such characters
// are marked and what becomes of them.
#include <string>
#include <vector>

struct ImportedDisc;
struct ImportProblem;

// What the import's reader puts in a line in place of a character without a Windows-1252 byte
// (SUB, the character meant for this).
inline constexpr char kUnstorableCharacter = '\x1A';

// True when `text` as read from the import is stored as it was written.
bool StoredExactly(const std::string& text);

// Turns each marked text of `disc` into what is stored (the marks become "?") and adds one entry
// to `changed` for each field that could not be stored exactly, naming its line.
void SettleUnstorableTexts(ImportedDisc& disc, std::vector<ImportProblem>& changed);
