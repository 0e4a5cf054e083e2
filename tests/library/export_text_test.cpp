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
    record.songTable[1] = {std::string(30, 'T'), {5, 47, 4, 12, 0, 0}};
    return record;
}

std::string Key(const DiscRecord& record) {
    return MakeDiscIdentity(TrackTableOf(record), record.songCount, 2);
}

TEST(ExportText, DiscLinesInTheirFixedLayout) {
    const DiscRecord record = TwoSongDisc();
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
    EXPECT_EQ(ExportDiscText(key, record), key + "\r\n\r\nA,\r\n,0.00\r\n0\r\n\r\n");
}

TEST(ExportText, TitleLongerThanTheColumnIsFollowedByTwoBlanks) {
    DiscRecord record;
    record.songCount = 1;
    record.songTable[0] = {std::string(31, 'x'), {0, 2, 0, 1, 0, 0}};
    const std::string text = ExportDiscText("k", record);
    EXPECT_NE(text.find(std::string(31, 'x') + "  ,00:02:00,01:00:00\r\n"), std::string::npos);
}

TEST(ExportText, TimeNumbersKeepTheirFirstTwoDigits) {
    DiscRecord record;
    record.songCount = 1;
    record.songTable[0] = {"s", {123, 5, 0, 100, 0, 7}};
    EXPECT_NE(ExportDiscText("k", record).find(",12:05:00,10:00:07\r\n"), std::string::npos);
}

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
