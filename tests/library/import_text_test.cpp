#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "library/disc_keys.h"
#include "library/import_input.h"
#include "library/import_text_fidelity.h"
#include "library/library_export.h"
#include "library/library_import.h"
#include "library/record_texts.h"
#include "library/windows1252.h"

namespace {

// The title, the purchase note and each song title hold commas, so a reading that split every line
// at each comma would lose these records.
DiscRecord DiscNamed(const std::string& artist, int songs) {
    DiscRecord record;
    record.artist = artist;
    record.title = "Live, at last";
    record.category = "Rock";
    record.purchaseNote = "Market, stall 3";
    record.cost = 12.5;
    record.songCount = static_cast<uint8_t>(songs);
    int16_t start = 2;
    // Song k gets k as its second time value, and its first time value starts at 2 and grows by 4
    // per song: 2, 6, 10 for three songs. songs must not exceed the size of songTable.
    for (int k = 0; k < songs; ++k) {
        record.songTable[k] = {"Song, part " + std::to_string(k + 1),
                               {start, static_cast<int16_t>(k), 3, 4, 1, 70}};
        start = static_cast<int16_t>(start + 4);
    }
    return record;
}

std::string Exported(const DiscRecord& record) {
    // The key is made with formula 2, the same formula the checks below use for expected keys.
    return ExportDiscText(MakeDiscIdentity(TrackTableOf(record), record.songCount, 2), record);
}

TEST(ParseExportText, ReadsBackWhatTheExportWrote) {
    DiscRecord first = DiscNamed("Crosby, Stills & Nash", 3);
    first.songTable[1].songTitle = std::string(50, 'L');
    first.artist += "\xE9";  // a Windows-1252 character written as UTF-8
    const DiscRecord second = DiscNamed("Solo", 0);
    const ImportedText parsed = ParseExportText(Exported(first) + Exported(second));
    // The streamed reason is built only when the assertion fails, so problems[0] is read only when
    // problems is not empty.
    ASSERT_TRUE(parsed.problems.empty()) << parsed.problems[0].reason;
    ASSERT_EQ(parsed.discs.size(), 2u);
    EXPECT_EQ(parsed.discs[0].record, first);
    EXPECT_EQ(parsed.discs[0].lineNumber, 1);
    EXPECT_EQ(parsed.discs[0].identityKey,
              MakeDiscIdentity(TrackTableOf(first), first.songCount, 2));
    EXPECT_EQ(parsed.discs[1].record, second);
    EXPECT_EQ(parsed.discs[1].lineNumber, 10);
}

TEST(ParseExportText, AcceptsPlainLineFeedsAndAByteOrderMark) {
    const DiscRecord disc = DiscNamed("Abba", 2);
    std::string text = Exported(disc);
    std::string unix;
    // Removing every carriage return leaves lines ending in a bare line feed, and the text then
    // gets a UTF-8 byte-order mark in front.
    for (char c : text) {
        if (c != '\r') {
            unix += c;
        }
    }
    const ImportedText parsed = ParseExportText("\xEF\xBB\xBF" + unix);
    ASSERT_EQ(parsed.discs.size(), 1u);
    EXPECT_EQ(parsed.discs[0].record, disc);
}

// Each damaged block sits between two copies of an 8-line good disc.
TEST(ParseExportText, MalformedBlocksAreReportedWithTheirLineAndSkipped) {
    const DiscRecord good = DiscNamed("Good", 2);
    const std::string goodText = Exported(good);  // 8 lines
    const std::string key = MakeDiscIdentity(TrackTableOf(good), 2, 2);
    const struct {
        std::string block;
        int line;  // within the damaged block, 1-based
    } cases[] = {
        {key + "\r\nRock\r\nno comma here\r\nx,1\r\n0\r\n\r\n", 3},
        {key + "\r\nRock\r\nA,B\r\nnote,cheap\r\n0\r\n\r\n", 4},
        // A decimal comma and a thousands separator: split at them, each would pass for a note
        // ending in figures and a cost of 99 or 0.
        {key + "\r\nRock\r\nA,B\r\nShop,12,99\r\n0\r\n\r\n", 4},
        {key + "\r\nRock\r\nA,B\r\nShop,20,000\r\n0\r\n\r\n", 4},
        {key + "\r\nRock\r\nA,B\r\nnote,1\r\n51\r\n\r\n", 5},
        {key + "\r\nRock\r\nA,B\r\nnote,1\r\n1\r\nsong,00:02:00,03:61:00\r\n\r\n", 6},
        {key + "\r\nRock\r\nA,B\r\nnote,1\r\n1\r\nsong,00:02:00\r\n\r\n", 6},
        // Says three songs but has two: the fault is at the empty line, and the disc after it
        // must still be read.
        {key +
             "\r\nRock\r\nA,B\r\nnote,1\r\n3\r\ns,00:02:00,01:00:00\r\ns,01:02:00,01:00:00\r\n\r\n",
         8},
        // The times do not give the key.
        {"2123\r\nRock\r\nA,B\r\nnote,1\r\n1\r\ns,00:02:00,01:00:00\r\n\r\n", 1},
        {key + "\r\n" + std::string(16, 'c') + "\r\nA,B\r\nnote,1\r\n0\r\n\r\n", 2},
    };
    for (const auto& c : cases) {
        const ImportedText parsed = ParseExportText(goodText + c.block + goodText);
        ASSERT_EQ(parsed.problems.size(), 1u) << c.block;
        EXPECT_EQ(parsed.problems[0].lineNumber, 8 + c.line) << c.block;
        ASSERT_EQ(parsed.discs.size(), 2u) << c.block;
        EXPECT_EQ(parsed.discs[0].record, good);
        EXPECT_EQ(parsed.discs[1].record, good) << c.block;
    }
}

TEST(ParseExportText, ACostWithACommaIsNamedAndANoteWithFiguresIsKept) {
    const std::string key = MakeDiscIdentity(TrackTableOf(DiscNamed("A", 0)), 0, 2);
    const ImportedText refused = ParseExportText(key + "\r\nRock\r\nA,B\r\nShop,12,99\r\n0\r\n");
    ASSERT_EQ(refused.problems.size(), 1u);
    EXPECT_EQ(refused.problems[0].lineNumber, 4);
    EXPECT_EQ(refused.problems[0].reason,
              "the cost is written with a comma (\"12,99\"); write it with a decimal point and no "
              "thousands separator, as 12.99");
    // Figures of the note's own, after a blank, and a cost with its point are read as written.
    for (const char* line : {"Shop, 12,99", "Box 4,12.99", "Shop,12,9.5"}) {
        // Each of these note and cost lines must give one disc and no problem.
        const ImportedText parsed =
            ParseExportText(key + "\r\nRock\r\nA,B\r\n" + line + "\r\n0\r\n");
        EXPECT_TRUE(parsed.problems.empty()) << line;
        ASSERT_EQ(parsed.discs.size(), 1u) << line;
    }
}

TEST(ParseExportText, TextThatEndsInsideADiscIsReported) {
    const ImportedText parsed = ParseExportText("2123\r\nRock\r\n");
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].lineNumber, 3);
    EXPECT_TRUE(parsed.discs.empty());
}

TEST(ParseExportText, EmptyTextHasNoDiscs) {
    // Empty input gives neither discs nor problems.
    const ImportedText parsed = ParseExportText("");
    EXPECT_TRUE(parsed.discs.empty());
    EXPECT_TRUE(parsed.problems.empty());
}

}  // namespace

namespace {

// The text of one disc in Windows-1252 bytes, its artist as given.
std::string DiscText1252(const std::string& artist) {
    // The exported text of this one-song disc is ASCII apart from the artist. Only the "A" just
    // before ",Live" is replaced, so the artist becomes exactly the given bytes.
    DiscRecord disc = DiscNamed("A", 1);
    std::string text =
        ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), disc.songCount, 2), disc);
    text.replace(text.find("A,Live"), 1, artist);
    return text;
}

// Latin-1 bytes as UTF-16 code units, little- or big-endian, after the byte-order mark.
std::string Utf16(const std::string& latin1, bool littleEndian) {
    // Each byte becomes one 16-bit unit whose high byte is zero: 'a' is written "a\0"
    // little-endian and "\0a" big-endian, after the matching byte-order mark.
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : latin1) {
        const char units[2] = {c, '\0'};
        out += littleEndian ? std::string(units, 2) : std::string({'\0', c});
    }
    return out;
}

std::string CyrillicArtistText() {
    // The text is made UTF-8 first, so the two-byte letter put in as the artist sits in a text
    // that is UTF-8 throughout.
    std::string text = Windows1252ToUtf8(DiscText1252("x"));
    text.replace(text.find("x,Live"), 1, "\xD0\x96");  // Cyrillic Zhe
    return text;
}

}  // namespace

TEST(ParseExportText, ReadsEachCharacterSetAsWrittenAndNeverMisreadsMalformedUtf8) {
    const struct {
        const char* what;
        std::string bytes;
        std::string artist;  // as shown, in UTF-8
    } cases[] = {
        {"UTF-8", Windows1252ToUtf8(DiscText1252("Caf\xE9")), Windows1252ToUtf8("Caf\xE9")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + Windows1252ToUtf8(DiscText1252("\x80")),
         Windows1252ToUtf8("\x80")},
        {"Windows-1252", DiscText1252("Caf\xE9 \x80\x9F"), Windows1252ToUtf8("Caf\xE9 \x80\x9F")},
        {"a line valid as UTF-8 in a text that is not is UTF-8",
         DiscText1252("\xC3\xA9") + DiscText1252("\xE9"), "\xC3\xA9"},
        {"an overlong slash: not UTF-8, so Windows-1252",
         DiscText1252("a\xC0\xAF"
                      "b"),
         Windows1252ToUtf8("a\xC0\xAF"
                           "b")},
        {"a malformed sequence under a UTF-8 byte-order mark",
         "\xEF\xBB\xBF" + DiscText1252("a\xC0\xAF"
                                       "b"),
         "a?b"},
        {"UTF-16 little-endian", Utf16(DiscText1252("Caf\xE9"), true),
         Windows1252ToUtf8("Caf\xE9")},
        {"UTF-16 big-endian", Utf16(DiscText1252("Caf\xE9"), false), Windows1252ToUtf8("Caf\xE9")},
        {"a character Windows-1252 has no byte for: kept whole", CyrillicArtistText(), "\xD0\x96"},
    };
    for (const auto& c : cases) {
        // In the case that mixes a valid UTF-8 line with a Windows-1252 one, only the first disc
        // is checked, and its artist bytes C3 A9 must come through as one UTF-8 character.
        const ImportedText parsed = ParseExportText(c.bytes);
        ASSERT_FALSE(parsed.discs.empty()) << c.what;
        EXPECT_TRUE(parsed.problems.empty()) << c.what;
        EXPECT_EQ(ShownText(parsed.discs[0].record, kArtistField), c.artist) << c.what;
        // Only a character that could not be read is stored otherwise, and named.
        EXPECT_EQ(parsed.discs[0].changedTexts.size(), c.artist == "a?b" ? 1u : 0u) << c.what;
        // The title must stay whole in every case, so the artist's encoding never moves the split
        // at the comma.
        EXPECT_EQ(parsed.discs[0].record.title, "Live, at last") << c.what;
    }
}

// Each line of a text that is not UTF-8 throughout is read as what it is, and the lines read as
// Windows-1252 are named: one stray byte garbles no other line.
TEST(ImportInput, DecidesTheCharacterSetPerLineWhenTheTextIsNotUtf8Throughout) {
    const std::string kino = "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE";  // Kino in Cyrillic
    const std::string cafe = Windows1252ToUtf8("Caf\xE9");
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;  // as read, in UTF-8
        std::vector<int> windows1252Lines;
    } cases[] = {
        {"UTF-8 throughout", kino + "\n" + cafe + "\n", {kino, cafe}, {}},
        {"ASCII throughout", "plain\r\ntext\n", {"plain", "text"}, {}},
        {"one Windows-1252 byte among UTF-8 lines",
         kino + "\nCaf\xE9\n" + kino + "\r\n",
         {kino, cafe, kino},
         {2}},
        {"Windows-1252 throughout",
         "Caf\xE9\nplain\n\x80\n",
         {cafe, "plain", "\xE2\x82\xAC"},
         {1, 3}},
        {"a malformed sequence under a UTF-8 byte-order mark: not Windows-1252",
         "\xEF\xBB\xBF" + kino + "\na\xC0\n",
         {kino, "a?"},
         {}},
        {"UTF-16: never Windows-1252",
         std::string("\xFF\xFE"
                     "a\0\xE9\0\n\0",
                     8),
         {"a" + cafe.substr(3)},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines are read until Next returns anything other than a line. The tooLong flag is not
        // checked here.
        const std::unique_ptr<ImportInput> input = ImportInput::FromBytes(c.bytes);
        std::vector<std::string> lines;
        std::string line;
        bool tooLong = false;
        while (input->Next(line, tooLong) == ImportInput::Result::line) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines.size(), c.lines.size());
        for (std::size_t k = 0; k < std::min(lines.size(), c.lines.size()); ++k) {
            // For the malformed case only the leading "a" is pinned. The line must also differ
            // from the Windows-1252 reading of the byte, which would be "a" followed by a capital
            // A with a grave.
            if (c.lines[k] == "a?") {
                EXPECT_EQ(lines[k].substr(0, 1), "a") << k;
                EXPECT_NE(lines[k], Windows1252ToUtf8("a\xC0")) << k;
            } else {
                EXPECT_EQ(lines[k], c.lines[k]) << k;
            }
        }
        EXPECT_EQ(input->Windows1252Lines(), c.windows1252Lines);
    }
}

namespace {

// A field the record's own rule refuses (a control character, a cost it cannot show) is named by
// its own line, not by the disc's first.
TEST(ParseExportText, AFieldTheRecordRefusesIsNamedByItsOwnLine) {
    const std::string goodText = Exported(DiscNamed("Good", 2));  // 8 lines
    const struct {
        int line;  // 1-based within the block
        std::string replacement;
        const char* reason;
    } cases[] = {
        {2, "Ro\x1b[2Jck", "the category holds a control character"},
        {3, "Go\x7fod,Live, at last", "the artist holds a control character"},
        {3, "Good,Live\x01, at last", "the title holds a control character"},
        {4, "Market\x07, stall 3,12.50", "the purchase note holds a control character"},
        // Put before the song's own line.
        {7, "S\x02", "song 2 title holds a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> lines;
        // Splitting at each "\r\n" gives 8 pieces: key, category, artist and title, note and cost,
        // count, two songs, and the empty closing line.
        for (std::size_t start = 0; start < goodText.size();) {
            const std::size_t end = goodText.find("\r\n", start);
            lines.push_back(goodText.substr(start, end - start));
            start = end + 2;
        }
        ASSERT_EQ(lines.size(), 8u);
        std::string& line = lines[static_cast<std::size_t>(c.line - 1)];
        line = c.line >= 6 ? c.replacement + line : c.replacement;
        std::string block;
        for (const std::string& line : lines) {
            block += line + "\r\n";
        }
        const ImportedText parsed = ParseExportText(goodText + block + goodText);
        ASSERT_EQ(parsed.problems.size(), 1u);
        EXPECT_EQ(parsed.problems[0].reason, c.reason);
        // The problem must be named at the line that holds the refused field, 8 plus its line in
        // the block, not at 9, where the block starts.
        EXPECT_EQ(parsed.problems[0].lineNumber, 8 + c.line);
        // Only the damaged disc is dropped; both good discs around it are read.
        EXPECT_EQ(parsed.discs.size(), 2u);
    }
}

}  // namespace
