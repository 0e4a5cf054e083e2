// Texts in any language through the library: set, stored, read back after a reopen.
#include <gtest/gtest.h>

#include "library/disc_keys.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "library/windows1252.h"
#include "library_fixture.h"

namespace {

struct TextCase {
    const char* text;   // as typed
    const char* shown;  // as shown again: the text cut to the field's characters
    const char* latin;  // UTF-8 of the field's Windows-1252 bytes
    bool keptBeside;    // whether the original needs the companion file
};

// Artist field (30 characters).
const TextCase kTexts[] = {
    {"Группа крови", "Группа крови", "Gruppa krovi", true},
    {"Αθήνα", "Αθήνα", "Athena", true},
    {"東京", "東京", "Dong Jing", true},
    {"ありがとう", "ありがとう", "Arigatou", true},
    {"القاهرة", "القاهرة", "Alqahrt", true},
    {"🎸", "🎸", "Guitar", true},
    {"Café Tacuba", "Café Tacuba", "Café Tacuba", false},
    // Ten characters whose Latin form is longer than the field: the original is kept whole.
    {"東京東京東京東京東京", "東京東京東京東京東京", "Dong Jing Dong Jing Dong Jing ", true},
    // Longer than the field itself: cut to 30 characters.
    {"Кинокинокинокинокинокинокинокино", "Кинокинокинокинокинокинокиноки",
     "Kinokinokinokinokinokinokinoki", true},
};

TEST(RecordTexts, FieldHoldsTheLatinFormAndShowsTheOriginal) {
    for (const TextCase& c : kTexts) {
        DiscRecord record;
        SetRecordText(record, kArtistField, c.text);
        EXPECT_EQ(record.artist, Utf8ToWindows1252(c.latin)) << c.text;
        EXPECT_EQ(ShownText(record, kArtistField), c.shown) << c.text;
        EXPECT_EQ(HasCurrentOriginals(record), c.keptBeside) << c.text;
    }
}

TEST(RecordTexts, AFieldSetAsBytesNoLongerShowsTheOldOriginal) {
    DiscRecord record;
    SetRecordText(record, kTitleField, "Кино");
    record.title = "Other";  // code that knows only the record's bytes
    EXPECT_EQ(ShownText(record, kTitleField), "Other");
    EXPECT_FALSE(HasCurrentOriginals(record));
}

TEST(RecordTexts, SettingALatinTextDropsTheOriginal) {
    DiscRecord record;
    SetRecordText(record, SongField(3), "Кино");
    SetRecordText(record, SongField(3), "Kino");
    EXPECT_TRUE(record.originals.texts.empty());
    EXPECT_EQ(ShownText(record, SongField(3)), "Kino");
}

// TakeUtf8Texts hands plain ASCII fields straight through; every field, whatever its text, must
// come out as SetRecordText (the path every other text takes) makes it.
TEST(RecordTexts, TakingTextsGivesWhatSettingEachFieldGives) {
    const std::string longAscii(60, 'x');
    const char* const texts[] = {"",
                                 "Plain",
                                 "Trailing  ",
                                 "Tab\there",
                                 "\x7F\x01 control",
                                 "Café",
                                 "Группа",
                                 "東京東京東京東京東京東京",
                                 "🎸",
                                 "Caf\xE9 (not UTF-8)",
                                 "\x80\x81\x9F"};
    for (int field : {kArtistField, kTitleField, kCategoryField, kPurchaseNoteField, SongField(1),
                      SongField(kMaxTracks)}) {
        std::vector<std::string> cases(std::begin(texts), std::end(texts));
        cases.push_back(longAscii);
        for (const std::string& text : cases) {
            DiscRecord taken;
            RecordFieldBytes(taken, field) = text;
            TakeUtf8Texts(taken);
            DiscRecord set;
            SetRecordText(set, field, text);
            EXPECT_EQ(RecordFieldBytes(taken, field), RecordFieldBytes(set, field))
                << "field " << field << ": " << text;
            EXPECT_EQ(taken.originals, set.originals) << "field " << field << ": " << text;
        }
    }
}

TEST(Utf8Text, IsAsciiLooksAtEveryByte) {
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii("seven b"));
    EXPECT_TRUE(IsAscii(std::string(1000, '\x7F')));
    // A high byte at each place of an eight-byte word and in the tail after the words.
    for (std::size_t at = 0; at < 21; ++at) {
        std::string text(21, 'a');
        text[at] = '\x80';
        EXPECT_FALSE(IsAscii(text)) << at;
    }
    EXPECT_FALSE(IsAscii("Café"));
}

class StoredTexts : public LibraryTest {};

TEST_F(StoredTexts, EveryTextComesBackAfterAReopenInEveryField) {
    std::vector<int32_t> numbers;
    int seed = 0;
    for (const TextCase& c : kTexts) {
        DiscRecord disc = MakeDisc("", "", 3, ++seed);
        for (int field : {kArtistField, kTitleField, kCategoryField, kPurchaseNoteField,
                          SongField(1), SongField(3)}) {
            SetRecordText(disc, field, c.text);
        }
        numbers.push_back(MustAdd(disc));
    }
    Reopen();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const TextCase& c = kTexts[i];
        DiscRecord read;
        ASSERT_TRUE(LibraryReadDisc(numbers[i], read));
        for (int field : {kArtistField, kTitleField, kCategoryField, kPurchaseNoteField,
                          SongField(1), SongField(3)}) {
            // Shown whole up to the field's width in characters; the bytes are the Latin form
            // (compared over the artist's 30 characters, what the table holds).
            const std::size_t width = RecordFieldWidth(field);
            EXPECT_EQ(ShownText(read, field), CutToCharacters(c.text, width)) << c.text << field;
            EXPECT_EQ(RecordFieldBytes(read, field).substr(0, kArtistWidth),
                      Utf8ToWindows1252(c.latin).substr(0, width))
                << c.text << " field " << field;
        }
        EXPECT_EQ(ShownText(read, SongField(2)), "Song 2") << "an untouched song keeps its text";
    }
}

TEST_F(StoredTexts, SortKeysComeFromTheLatinForm) {
    DiscRecord disc = MakeDisc("", "", 2, 1);
    SetRecordText(disc, kArtistField, "Кино");
    SetRecordText(disc, kTitleField, "Группа крови");
    const int32_t n = MustAdd(disc);
    const auto entries = Entries(kArtistIndex);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second, n);
    EXPECT_EQ(entries[0].first.substr(0, 4), "KINO");
    EXPECT_EQ(TrimBlanks(entries[0].first.substr(30)), "GRUPPA KROVI");
}

}  // namespace
