#pragma once
// The texts of a disc record as people wrote them, in any language.
//
// A record's text fields hold one byte a character (Windows-1252), so that every reader of the
// data file and the index keys see the widths they expect. A text that those bytes cannot hold is
// stored there in a readable Latin form (latin_form.h) and kept whole here, beside the form it was
// stored as: an original counts only while its field still holds that form, so that code which
// sets a field's bytes without knowing of originals never leaves another text showing.
//
// Fields are numbered: artist 0, title 1, category 2, purchase note 3, song k (1..50) 3 + k.
#include <string>
#include <vector>

inline constexpr int kArtistField = 0;
inline constexpr int kTitleField = 1;
inline constexpr int kCategoryField = 2;
inline constexpr int kPurchaseNoteField = 3;
inline constexpr int kFirstSongField = 4;
inline constexpr int kRecordTextFields = 54;

constexpr int SongField(int song) {
    return kFirstSongField + song - 1;
}

struct OriginalText {
    int field = 0;
    std::string text;     // UTF-8, at most the field's width in characters
    std::string oneByte;  // the field's bytes when the original was set

    bool operator==(const OriginalText&) const = default;
};

struct RecordOriginals {
    std::vector<OriginalText> texts;  // by rising field number, at most one a field

    bool operator==(const RecordOriginals&) const = default;
};
