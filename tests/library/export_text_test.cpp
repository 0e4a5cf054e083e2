/*
 * Checks the CRLF text that ExportDiscText writes for one disc and the cost text from
 * ExportCostText, and that ParseExportText reads that text back. A disc block is the identity
 * line, the category, artist and title, the purchase note and cost, the song count, one line per
 * song and a closing blank line. Optional facts go in an @facts block of their own, placed before
 * the disc they belong to.
 */
#include <gtest/gtest.h>

#include "library/disc_keys.h"
#include "library/library_export.h"
#include "library/library_import.h"

namespace {

DiscRecord TwoSongDisc() {
    DiscRecord record;
    record.artist = "Abba";
    record.title = "Gold, Greatest Hits";
    record.category = "Pop";
    record.purchaseNote = "Shop, Main St";
    record.cost = 9.99;
    record.songCount = 2;
    record.songTable[0] = {"Dancing Queen", {2, 5, 9, 3, 41, 70}};
    // A 30-character title exactly fills the song title column, so it gets no padding.
    record.songTable[1] = {std::string(30, 'T'), {5, 47, 4, 12, 0, 0}};
    return record;
}

std::string Key(const DiscRecord& record) {
    return MakeDiscIdentity(TrackTableOf(record), record.songCount, 2);
}

TEST(ExportText, DiscLinesInTheirFixedLayout) {
    const DiscRecord record = TwoSongDisc();
    // Commas inside the title and the note are written as they stand. "Dancing Queen" has 13
    // characters and is padded with 17 blanks to fill the 30-character column.
    const std::string expected = Key(record) + "\r\n" +
                                 "Pop\r\n"
                                 "Abba,Gold, Greatest Hits\r\n"
                                 "Shop, Main St,9.99\r\n"
                                 "2\r\n"
                                 "Dancing Queen                 ,02:05:09,03:41:70\r\n" +
                                 std::string(30, 'T') +
                                 ",05:47:04,12:00:00\r\n"
                                 "\r\n";
    EXPECT_EQ(ExportDiscText(Key(record), record), expected);
}

TEST(ExportText, DiscWithoutSongsHasFiveLinesAndTheEmptyOne) {
    DiscRecord record;
    record.artist = "A";
    const std::string key = std::string("20") + std::string(23, ' ');
    // With no songs the block is the identity line, an empty category, "A," for the artist with an
    // empty title, an empty note with cost 0.00, the count 0 and the closing blank line.
    EXPECT_EQ(ExportDiscText(key, record), key + "\r\n\r\nA,\r\n,0.00\r\n0\r\n\r\n");
}

TEST(ExportText, TitleLongerThanTheColumnIsFollowedByTwoBlanks) {
    DiscRecord record;
    record.songCount = 1;
    record.songTable[0] = {std::string(31, 'x'), {0, 2, 0, 1, 0, 0}};
    const std::string text = ExportDiscText("k", record);
    // A title longer than the column is kept whole, not cut, and two blanks come before its comma.
    EXPECT_NE(text.find(std::string(31, 'x') + "  ,00:02:00,01:00:00\r\n"), std::string::npos);
}

TEST(ExportText, MinutesTakeAsManyDigitsAsTheyNeedAndReadBack) {
    DiscRecord record;  // a disc of 107 minutes
    record.songCount = 3;
    record.songTable[0] = {"s", {0, 2, 0, 60, 0, 0}};
    record.songTable[1] = {"t", {60, 2, 0, 45, 0, 0}};
    record.songTable[2] = {"u", {105, 2, 0, 2, 0, 7}};
    const std::string text = ExportDiscText(Key(record), record);
    EXPECT_NE(text.find(",00:02:00,60:00:00\r\n"), std::string::npos) << text;
    // Minutes of 100 or more print with three digits, and the reader must accept them and give
    // back 105.
    EXPECT_NE(text.find(",105:02:00,02:00:07\r\n"), std::string::npos) << text;
    const ImportedText read = ParseExportText(text);
    // The streamed reason is built only when the assertion fails, so front() is only reached on a
    // non-empty list.
    ASSERT_TRUE(read.problems.empty()) << read.problems.front().reason;
    ASSERT_EQ(read.discs.size(), 1u);
    EXPECT_EQ(read.discs[0].record.songTable[2].times.startMin, 105);
}

// Costs are rounded to two decimals and then cut to six characters: 123.456 becomes 123.46,
// 1000.00 becomes 1000.0, and 123456.00 becomes 123456.
TEST(ExportCostText, TwoDecimalsCutToSixCharacters) {
    const struct {
        double cost;
        const char* text;
    } cases[] = {{9.99, "9.99"},     {0.0, "0.00"},        {123.456, "123.46"},
                 {1000.0, "1000.0"}, {123456.0, "123456"}, {-5.5, "-5.50"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExportCostText(c.cost), c.text) << c.cost;
    }
}

}  // namespace

namespace {

TEST(ExportText, FactsStandInABlockOfTheirOwnAndReadBackWithTheirDisc) {
    DiscRecord plain = TwoSongDisc();
    DiscRecord looked = TwoSongDisc();
    looked.songTable[0].times.lengthSec = 40;  // another disc
    looked.facts.releaseId = "b84ee12a-09ef-421b-82de-0441a926375b";
    looked.facts.label = "Label\twith a tab, 100% odd";
    // The empty first ISRC is left out, and the second is written as isrc.2, so the numbering
    // follows song position from one.
    looked.facts.isrcs = {"", "SEAYD7601020"};
    looked.facts.ripSheet = "/music/a\r\nb.cue";
    const std::string text =
        ExportDiscText(Key(looked), looked) + ExportDiscText(Key(plain), plain);
    // The facts block comes first in the text. It holds tab-separated key=value pairs, with tab,
    // percent, carriage return and line feed percent-encoded, and ends with a blank line.
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n") + 4),
              "@facts\trelease=b84ee12a-09ef-421b-82de-0441a926375b\t"
              "label=Label%09with a tab, 100%25 odd\tisrc.2=SEAYD7601020\t"
              "ripSheet=/music/a%0D%0Ab.cue\r\n\r\n");
    EXPECT_EQ(ExportDiscText(Key(plain), plain).find("@facts"), std::string::npos);
    const ImportedText read = ParseExportText(text);
    ASSERT_TRUE(read.problems.empty()) << read.problems.front().reason;
    ASSERT_EQ(read.discs.size(), 2u);
    EXPECT_EQ(read.discs[0].record.facts, looked.facts);
    EXPECT_TRUE(read.discs[1].record.facts.Empty()) << "facts go with the next disc only";
}

TEST(ExportText, AMalformedFactsLineIsAProblemAndTheDiscStillReads) {
    const DiscRecord plain = TwoSongDisc();
    const std::string text = "@facts\trelease=%zz\r\n\r\n" + ExportDiscText(Key(plain), plain);
    const ImportedText read = ParseExportText(text);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].lineNumber, 1);
    ASSERT_EQ(read.discs.size(), 1u);
    EXPECT_TRUE(read.discs[0].record.facts.Empty());
}

}  // namespace
