#pragma once
// A disc record's texts as the program shows and takes them: UTF-8, in any language. Setting one
// puts its Latin form in the record's field (what the data file and the indexes hold) and keeps
// the original beside it when the two differ (record_originals.h).
#include <cstddef>
#include <string>
#include <string_view>

#include "library/disc_record.h"

// The width of field `field` in characters (30 artist and title, 15 category, 20 purchase note,
// 50 a song title).
std::size_t RecordFieldWidth(int field);

// The field's one-byte text (Windows-1252); a field number out of range names the artist.
const std::string& RecordFieldBytes(const DiscRecord& record, int field);
std::string& RecordFieldBytes(DiscRecord& record, int field);

// The text to show: the original while the field still holds the form it was stored as, else the
// field's own text.
std::string ShownText(const DiscRecord& record, int field);

// Sets field `field` to `utf8` (taken as Windows-1252 when it is not well-formed UTF-8), cut to
// the field's width in characters. A longer text is kept whole beside it (DiscFacts::wholeTexts),
// up to kLongestWholeText characters.
void SetRecordText(DiscRecord& record, int field, std::string_view utf8);

// Texts come from lookups, CD-Text and sheets, all of them bounded; this bounds what a disc keeps.
inline constexpr std::size_t kLongestWholeText = 255;

// The whole text of `field` while the field still shows its beginning, else null.
const std::string* CurrentWholeText(const DiscRecord& record, int field);

// The text as it was given, longer than the field where it was: the whole text that still counts,
// else ShownText.
std::string WholeText(const DiscRecord& record, int field);

// The one place where texts read from outside become the record's: every text field of `record`
// holds UTF-8 (as an import reads it) and is set as SetRecordText sets it.
void TakeUtf8Texts(DiscRecord& record);

// The original of `field` that still counts, or null.
const OriginalText* CurrentOriginal(const DiscRecord& record, int field);

// True when some field shows another text than its bytes (the record needs its originals kept).
bool HasCurrentOriginals(const DiscRecord& record);
