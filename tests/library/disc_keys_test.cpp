/*
 * Checks the disc identity and the index sort keys. MakeDiscIdentity takes a track table, a track
 * count and a formula number, and gives the formula digit followed by a number, padded with spaces
 * to 25 characters. MakeSortKey joins a record's upper-cased, space-padded fields in the order of
 * an index, and LibraryKeyLength gives each index's key length.
 */
#include "library/disc_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(MakeDiscIdentity, OneTrackWrapsOnTheLastSquaring) {
    TrackTable table{};
    table[1] = {0, 2, 0, 3, 0, 0};
    // One track starts at 0:02:00 and runs 3:00:00.
    EXPECT_EQ(MakeDiscIdentity(table, 1, 2), "2-196306143" + std::string(14, ' '));
}

TEST(MakeDiscIdentity, TwoTracksWithEachFormula) {
    TrackTable table{};
    table[1] = {0, 2, 0, 3, 20, 10};
    table[2] = {3, 22, 10, 4, 1, 5};
    const struct {
        int formula;
        const char* key;
    } cases[] = {{2, "2-209590748"}, {3, "3-773813288"}, {4, "4104170768"}, {5, "5-765698464"}};
    // Formula 4's number has no minus sign, so its key carries none.
    for (const auto& c : cases) {
        const std::string key = MakeDiscIdentity(table, 2, c.formula);
        EXPECT_EQ(key.size(), 25u);
        EXPECT_EQ(key, std::string(c.key) + std::string(25 - std::string(c.key).size(), ' '));
    }
}

TEST(MakeDiscIdentity, OnlyTheCountedTracksMatter) {
    TrackTable table{};
    table[1] = {0, 2, 0, 3, 0, 0};
    const std::string oneTrack = MakeDiscIdentity(table, 1, 2);
    table[2] = {3, 2, 0, 4, 0, 0};
    EXPECT_EQ(MakeDiscIdentity(table, 1, 2), oneTrack);
    EXPECT_NE(MakeDiscIdentity(table, 2, 2), oneTrack);
    // A count of zero leaves only the digit and 0.
    EXPECT_EQ(MakeDiscIdentity(table, 0, 3), "30" + std::string(23, ' '));
    EXPECT_EQ(MakeDiscIdentity(table, 99, 2), MakeDiscIdentity(table, 50, 2));
}

TEST(MakeSortKey, ArtistTitleKeyIsUpperCasedAndPadded) {
    DiscRecord record;
    record.artist = "Abba";
    record.title = "Gold";
    const std::string abba = "ABBA" + std::string(26, ' ');
    const std::string gold = "GOLD" + std::string(26, ' ');
    // Index 2 puts the artist before the title and index 3 the reverse. Index 4 puts a 15-wide
    // category first, so an empty category still takes 15 spaces.
    EXPECT_EQ(MakeSortKey(record, 2), abba + gold);
    EXPECT_EQ(MakeSortKey(record, 3), gold + abba);
    EXPECT_EQ(MakeSortKey(record, 4), std::string(15, ' ') + abba + gold);
    record.category = "Pop";
    EXPECT_EQ(MakeSortKey(record, 4), "POP" + std::string(12, ' ') + abba + gold);
}

TEST(MakeSortKey, KeysHaveTheIndexLengthsEvenForOverlongFields) {
    DiscRecord record;
    // Fields longer than their widths are cut, so each key keeps its index length. Index 1 has no
    // sort key, yet its length is 25, the width of a disc identity.
    record.artist = std::string(35, 'x');
    record.title = "t";
    record.category = std::string(20, 'c');
    for (int index = 2; index <= 4; ++index) {
        EXPECT_EQ(MakeSortKey(record, index).size(), LibraryKeyLength(index)) << index;
    }
    EXPECT_EQ(MakeSortKey(record, 1), "");
    EXPECT_EQ(LibraryKeyLength(1), 25u);
    EXPECT_EQ(LibraryKeyLength(4), 75u);
}

}  // namespace
