/*
 * Keeps a disc record's UTF-8 texts and its one-byte fields in step. Setting a text cuts it to the
 * field's width and stores its one-byte form in the field. It adds an original when that form
 * reads back differently, and keeps the uncut text in the record's facts when the cut lost
 * characters. Readers trust an original or a whole text only while the field's bytes still match
 * what was stored with it, so any later write to the field makes them stop counting.
 */
#include "library/record_texts.h"

#include <algorithm>

#include "library/latin_form.h"
#include "library/utf8_text.h"
#include "library/windows1252.h"

namespace {

// Any number past the purchase note is taken as a song index with no range check, so callers pass
// only numbers from 4 to 53 to the default case.
std::string& FieldBytes(DiscRecord& record, int field) {
    switch (field) {
        case kArtistField:
            return record.artist;
        case kTitleField:
            return record.title;
        case kCategoryField:
            return record.category;
        case kPurchaseNoteField:
            return record.purchaseNote;
        default:
            return record.songTable[static_cast<std::size_t>(field - kFirstSongField)].songTitle;
    }
}

bool ValidField(int field) {
    return field >= 0 && field < kRecordTextFields;
}

}  // namespace

std::size_t RecordFieldWidth(int field) {
    switch (field) {
        case kArtistField:
            return kArtistWidth;
        case kTitleField:
            return kTitleWidth;
        case kCategoryField:
            return kCategoryWidth;
        case kPurchaseNoteField:
            return kPurchaseNoteWidth;
        default:
            return kSongTitleWidth;
    }
}

const std::string& RecordFieldBytes(const DiscRecord& record, int field) {
    // An out-of-range number falls back to the artist, so the reference is always to one of the
    // record's own strings.
    return FieldBytes(const_cast<DiscRecord&>(record), ValidField(field) ? field : kArtistField);
}

std::string& RecordFieldBytes(DiscRecord& record, int field) {
    return FieldBytes(record, ValidField(field) ? field : kArtistField);
}

const OriginalText* CurrentOriginal(const DiscRecord& record, int field) {
    for (const OriginalText& original : record.originals.texts) {
        if (original.field == field && ValidField(field) &&
            original.oneByte == RecordFieldBytes(record, field)) {
            return &original;
        }
    }
    return nullptr;
}

bool HasCurrentOriginals(const DiscRecord& record) {
    return std::any_of(record.originals.texts.begin(), record.originals.texts.end(),
                       [&record](const OriginalText& original) {
                           return CurrentOriginal(record, original.field) == &original;
                       });
}

std::string ShownText(const DiscRecord& record, int field) {
    if (const OriginalText* original = CurrentOriginal(record, field)) {
        return original->text;
    }
    return Windows1252ToUtf8(RecordFieldBytes(record, field));
}

const std::string* CurrentWholeText(const DiscRecord& record, int field) {
    const std::vector<std::string>& whole = record.facts.wholeTexts;
    if (!ValidField(field) || static_cast<std::size_t>(field) >= whole.size() ||
        whole[field].empty()) {
        return nullptr;
    }
    const std::string& text = whole[field];
    const std::size_t width = RecordFieldWidth(field);
    // With an artist width of 30, a 40-character whole text counts while the field shows its first
    // 30 characters, and stops counting once the field shows anything else.
    if (CharacterCount(text) <= width || CutToCharacters(text, width) != ShownText(record, field)) {
        return nullptr;
    }
    return &text;
}

std::string WholeText(const DiscRecord& record, int field) {
    if (const std::string* whole = CurrentWholeText(record, field)) {
        return *whole;
    }
    return ShownText(record, field);
}

void SetRecordText(DiscRecord& record, int field, std::string_view utf8) {
    if (!ValidField(field)) {
        return;
    }
    const std::size_t width = RecordFieldWidth(field);
    const std::string whole = AsUtf8(utf8);
    const std::string text = CutToCharacters(whole, width);
    // The byte sizes differ whenever the cut dropped any character.
    if (text.size() != whole.size()) {
        std::vector<std::string>& kept = record.facts.wholeTexts;
        if (kept.size() <= static_cast<std::size_t>(field)) {
            kept.resize(static_cast<std::size_t>(field) + 1);
        }
        kept[field] = CutToCharacters(whole, kLongestWholeText);
    }
    std::string oneByte = OneByteForm(text, width);
    auto& texts = record.originals.texts;
    // Any earlier original of this field is removed first, and the new one goes before the first
    // higher field, which keeps the list sorted with at most one original for each field.
    std::erase_if(texts, [field](const OriginalText& original) { return original.field == field; });
    if (Windows1252ToUtf8(oneByte) != text) {
        const auto at = std::find_if(texts.begin(), texts.end(),
                                     [field](const OriginalText& o) { return o.field > field; });
        texts.insert(at, OriginalText{field, text, oneByte});
    }
    FieldBytes(record, field) = std::move(oneByte);
}

void TakeUtf8Texts(DiscRecord& record) {
    record.originals.texts.clear();
    for (int field = 0; field < kRecordTextFields; ++field) {
        std::string& bytes = FieldBytes(record, field);
        // ASCII reads the same as UTF-8 and as Windows-1252, so it needs no original; an over-long
        // ASCII field is cut with no whole text kept.
        if (IsAscii(bytes)) {
            // Its own one-byte form, with no original: only the width to keep.
            bytes.resize(std::min(bytes.size(), RecordFieldWidth(field)));
            continue;
        }
        // The text is copied first, because SetRecordText rewrites this same string.
        const std::string utf8 = bytes;
        SetRecordText(record, field, utf8);
    }
}
