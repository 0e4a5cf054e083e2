#pragma once
// Whether an imported text was read exactly. Texts in any language are stored whole (their
// originals beside the records); what cannot be stored as written is a character the import could
// not read: a malformed UTF-8 sequence under a UTF-8 byte-order mark, or an unpaired UTF-16
// surrogate. It is stored as "?" and the import names the line and field, so that nothing is
// changed without a word. This is the one place that knows how such characters are marked and
// what becomes of them.
#include <string>
#include <vector>

struct ImportedDisc;
struct ImportProblem;

// What the import's reader puts in a line in place of a character it could not read (SUB, the
// character meant for this).
inline constexpr char kUnstorableCharacter = '\x1A';

// True when `text` as read from the import is stored as it was written.
bool StoredExactly(const std::string& text);

// Turns each marked text of `disc` into what is stored (the marks become "?") and adds one entry
// to `changed` for each field that could not be stored exactly, naming its line.
void SettleUnstorableTexts(ImportedDisc& disc, std::vector<ImportProblem>& changed);
