// The key search that finds the first sort entry at or after a prefix, without a walk.
#include "library/disc_keys.h"
#include "library_fixture.h"

namespace {

using FindAtOrAfter = LibraryTest;

TEST_F(FindAtOrAfter, FindsTheFirstEntryAtOrAfterTheKeyInEachSortIndex) {
    const int32_t abba = MustAdd(MakeDisc("Abba", "Gold", 3, 1));
    const int32_t bach1 = MustAdd(MakeDisc("Bach", "Mass", 3, 2));
    const int32_t bach2 = MustAdd(MakeDisc("Bach", "Mass", 4, 3));  // the same key twice
    const int32_t cash = MustAdd(MakeDisc("Cash", "At Folsom", 3, 4));
    // bachKey is a full-length artist sort key, so searching for it must return the equal entry
    // itself.
    const std::string bachKey = MakeSortKey(MakeDisc("Bach", "Mass", 3), kArtistIndex);
    ASSERT_GT(bach2, bach1);
    struct Case {
        int index;
        const char* key;
        bool found;
        int32_t record;
    };
    // "BB" sorts after every Bach key, so that search lands on Cash, and "D" lies past the last
    // artist.
    const Case cases[] = {
        {kArtistIndex, "", true, abba},
        {kArtistIndex, "B", true, bach1},  // the lower record number of two equal keys
        {kArtistIndex, "BACH", true, bach1},
        {kArtistIndex, bachKey.c_str(), true, bach1},
        {kArtistIndex, "BB", true, cash},
        {kArtistIndex, "CASH ", true, cash},
        {kArtistIndex, "D", false, -1},  // past every key
        {kTitleIndex, "G", true, abba},
        {kTitleIndex, "AT", true, cash},
        {kCategoryIndex, "", true, abba},
    };
    // Each case gives an index and a partial key; a miss reports found as false with record -1.
    for (const Case& c : cases) {
        const LibraryFindResult found = LibraryFindAtOrAfter(c.index, c.key);
        EXPECT_EQ(found.found, c.found) << c.index << " " << c.key;
        EXPECT_EQ(found.recordNumber, c.record) << c.index << " " << c.key;
        if (found.found) {
            // A hit returns the whole stored key, which compares at or above the searched text and
            // has that index's full key length.
            EXPECT_GE(found.identityKey, std::string(c.key));
            EXPECT_EQ(found.identityKey.size(), LibraryKeyLength(c.index));
        }
    }
}

// A search before any disc is added and one after LibraryClose both find nothing, even though the
// closed library holds a disc.
TEST_F(FindAtOrAfter, NothingIsFoundInAnEmptyOrClosedLibrary) {
    EXPECT_FALSE(LibraryFindAtOrAfter(kArtistIndex, "A").found);
    MustAdd(MakeDisc("Abba", "Gold", 3, 1));
    LibraryClose();
    EXPECT_FALSE(LibraryFindAtOrAfter(kArtistIndex, "A").found);
}

}  // namespace
