// The pick lists: their order, the texts cut to each list's width, and what a library gives them.
#include <gtest/gtest.h>

#include "disks_fixture.h"
#include "library_ui/pick_list.h"

namespace {

// Inserts the texts in the given order and returns the result. A width of 15 keeps every text in
// the cases below uncut.
std::vector<std::string> InsertedSorted(const std::vector<std::string>& texts) {
    PickList list(15);
    for (const std::string& text : texts) {
        list.InsertSorted(text);
    }
    return list.Entries();
}

// Order is by unsigned character code: ' ' (0x20) before '(' (0x28), digits before capitals before
// small letters, and a byte of 0xE9 after 'z' (0x7A). A text already present is not inserted
// again.
TEST(PickList, InsertSortedKeepsCharacterOrderAndDropsEqualTexts) {
    struct Case {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {{"b", "a", "c"}, {"a", "b", "c"}},
        {{"Jazz", "jazz", "Jazz"}, {"Jazz", "jazz"}},  // case matters
        {{"abc", "ab"}, {"ab", "abc"}},                // a prefix first
        {{"(No Info)", "Zoo", "Amazon", "9"}, {"(No Info)", "9", "Amazon", "Zoo"}},
        {{"(No Info)", " blank"}, {" blank", "(No Info)"}},  // a blank sorts first
        {{"\xE9t\xE9", "zz"}, {"zz", "\xE9t\xE9"}},          // by unsigned code
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertedSorted(c.in), c.out);
    }
}

// Width 6 keeps "1234.567" as "1234.5". Lookups cut their argument as well, so "1234.59" and
// "1234.5xyz" both match. "1234" is shorter and stays unmatched, which returns 0. "1234.55" cuts
// to a duplicate, so no entry is added.
TEST(PickList, TextsAreCutToTheListsWidthBeforeEveryOperation) {
    PickList list(6);
    list.AppendEntry("1234.567");
    EXPECT_EQ(list.Entries(), std::vector<std::string>{"1234.5"});
    EXPECT_TRUE(list.ContainsEntry("1234.59"));
    EXPECT_EQ(list.IndexOfEntry("1234.5xyz"), 1);
    EXPECT_EQ(list.IndexOfEntry("1234"), 0);
    list.InsertSorted("1234.55");  // the same once cut
    EXPECT_EQ(list.Entries().size(), 1u);
    list.ClearList();
    EXPECT_TRUE(list.Empty());
}

// Indices start at 1 and 0 means not found. Lookups are case sensitive.
TEST(PickList, IndexOfEntryIsOneBased) {
    PickList list(15);
    for (const char* text : {"(No Category)", "Blues", "Jazz"}) {
        list.AppendEntry(text);
    }
    EXPECT_EQ(list.IndexOfEntry("(No Category)"), 1);
    EXPECT_EQ(list.IndexOfEntry("Jazz"), 3);
    EXPECT_EQ(list.IndexOfEntry("jazz"), 0);
}

using PickListsFromLibrary = LibraryDisksTest;

// The fixed first entries are present even when the library holds no discs.
TEST_F(PickListsFromLibrary, AnEmptyLibraryGivesOnlyTheFixedFirstEntries) {
    PickLists lists;
    BuildPickLists(lists);
    EXPECT_EQ(lists.categoryList.Entries(), std::vector<std::string>{"(No Category)"});
    EXPECT_EQ(lists.purchaseNoteList.Entries(), std::vector<std::string>{"(No Info)"});
    EXPECT_EQ(lists.costList.Entries(), std::vector<std::string>{"(0.00)"});
}

// Costs sort as text, not as numbers, so "9.99" comes after "120.50" because '9' is above '1'. The
// zero-cost disc adds no entry beyond "(0.00)".
TEST_F(PickListsFromLibrary, CostsListInCharacterOrderAfterTheZeroCost) {
    Add({"A", "One", "Rock", "Shop", 9.99});
    Add({"B", "Two", "Rock", "Shop", 10.00});
    Add({"C", "Three", "Rock", "Shop", 120.50});
    Add({"D", "Four", "Rock", "Shop", 0.0});
    PickLists lists;
    BuildPickLists(lists);
    EXPECT_EQ(lists.costList.Entries(),
              (std::vector<std::string>{"(0.00)", "10.00", "120.50", "9.99"}));
}

TEST_F(PickListsFromLibrary, CategoriesComeInIndexOrderAsStoredAndNotesSorted) {
    Add({"A", "One", "rock", "Zed's", 1});
    Add({"B", "Two", "Blues", "", 2});
    Add({"C", "Three", "Rock", "Amazon", 3});
    Add({"D", "Four", "", "Amazon", 4});
    PickLists lists;
    BuildPickLists(lists);
    // Two categories that differ in case are two entries, next to each other in the index.
    ASSERT_EQ(lists.categoryList.Entries().size(), 4u);
    EXPECT_EQ(lists.categoryList.Entries()[0], "(No Category)");
    EXPECT_EQ(lists.categoryList.Entries()[1], "Blues");
    // "rock" and "Rock" hold places 3 and 4 in either order, so only the sum of their indices is
    // checked.
    EXPECT_EQ(lists.categoryList.IndexOfEntry("rock") + lists.categoryList.IndexOfEntry("Rock"),
              3 + 4);
    // The blank note of disc B adds no entry besides the fixed "(No Info)".
    EXPECT_EQ(lists.purchaseNoteList.Entries(),
              (std::vector<std::string>{"(No Info)", "Amazon", "Zed's"}));
}

// Surrounding blanks are trimmed and case is ignored, so "Rock", "rock" and "  ROCK " count as 3,
// while "Rockabilly" does not match. The empty and all-space categories both count as blank,
// giving 2.
TEST_F(PickListsFromLibrary, CountInCategoryIgnoresCaseAndBlanks) {
    Add({"A", "One", "Rock"});
    Add({"B", "Two", "rock"});
    Add({"C", "Three", "  ROCK "});
    Add({"D", "Four", "Rockabilly"});
    Add({"E", "Five", ""});
    Add({"F", "Six", "   "});
    EXPECT_EQ(CountInCategory("Rock"), 3);
    EXPECT_EQ(CountInCategory("rock"), 3);
    EXPECT_EQ(CountInCategory(""), 2);
    EXPECT_EQ(CountInCategory("Jazz"), 0);
}

}  // namespace
