// The disks window's filtered rows, the pick lists and the category count, taken through the
// category index and the library's table of disc fields, against the plain walk that reads every
// disc along an index: the same rows, lists and counts over every filter and sort order, after each
// add, change and delete, whether the table was read before the changes, while they were made, or
// only when first asked for.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "disks_fixture.h"
#include "library/disc_keys.h"
#include "library/disc_summaries.h"
#include "library/library.h"
#include "library/library_export.h"
#include "library/library_text.h"
#include "library_ui/disk_rows.h"
#include "library_ui/pick_list.h"

namespace {

// The rows as the window lists them by definition: the sort index walked from its start, each disc
// read, those of other categories passed over.
std::vector<int32_t> RowsByWalk(int sortIndex, const std::optional<std::string>& filter) {
    std::vector<int32_t> rows;
    LibraryWalkIndex(sortIndex, [&](const std::string&, int32_t recordNumber) {
        DiscRecord record;
        EXPECT_TRUE(LibraryReadDisc(recordNumber, record));
        if (!filter || TrimBlanks(record.category) == *filter) {
            rows.push_back(recordNumber);
        }
        return true;
    });
    return rows;
}

// The pick lists read from every disc along the category index.
PickLists PickListsByWalk() {
    PickLists lists;
    lists.categoryList.AppendEntry(kNoCategory);
    lists.purchaseNoteList.InsertSorted(kNoPurchaseNote);
    lists.costList.InsertSorted(kNoCost);
    LibraryWalkIndex(kCategoryIndex, [&lists](const std::string&, int32_t recordNumber) {
        DiscRecord record;
        EXPECT_TRUE(LibraryReadDisc(recordNumber, record));
        if (!record.category.empty() && !lists.categoryList.ContainsEntry(record.category)) {
            lists.categoryList.AppendEntry(record.category);
        }
        if (!record.purchaseNote.empty()) {
            lists.purchaseNoteList.InsertSorted(record.purchaseNote);
        }
        if (record.cost != 0.0) {
            lists.costList.InsertSorted(ExportCostText(record.cost));
        }
        return true;
    });
    return lists;
}

int32_t CountByWalk(const std::string& category) {
    const std::string wanted = UpperCase(category.substr(0, kCategoryWidth));
    int32_t count = 0;
    LibraryWalkIndex(kCategoryIndex, [&](const std::string& key, int32_t) {
        count += TrimBlanks(key.substr(0, kCategoryWidth)) == wanted ? 1 : 0;
        return true;
    });
    return count;
}

// Filters that meet every way a category's keys can lie in the index: case variants side by side,
// a leading blank or tab, a trailing tab, a category that fills all 15 characters, one that begins
// another ("Jazz" and "Jazz Rock"), the discs without a category, and a category nobody holds.
const std::vector<std::string> kFilters = {
    "Jazz",           "jazz",    "JAZZ",         "Jazz Rock", "", "Rock", "ABCDEFGHIJKLMNO",
    "ABCDEFGHIJKLMN", "Nothing", "(No Category)"};

// When the table of disc fields is read, relative to the changes.
enum class TableRead { beforeChanges, duringChanges, whenFirstAsked };

class FasterPathsTest : public LibraryDisksTest, public ::testing::WithParamInterface<TableRead> {
  protected:
    void ExpectSameAsWalk(const std::string& step) {
        SCOPED_TRACE(step);
        for (const int sortIndex : {kArtistIndex, kTitleIndex, kCategoryIndex}) {
            for (const std::string& filter : kFilters) {
                DiskRows rows;
                EXPECT_EQ(rows.Rows(sortIndex, filter, std::numeric_limits<std::size_t>::max()),
                          RowsByWalk(sortIndex, filter))
                    << "sort " << sortIndex << ", filter \"" << filter << "\"";
            }
            DiskRows all;
            EXPECT_EQ(all.Rows(sortIndex, std::nullopt, std::numeric_limits<std::size_t>::max()),
                      RowsByWalk(sortIndex, std::nullopt));
        }
        for (const std::string& filter : kFilters) {
            EXPECT_EQ(CountInCategory(filter), CountByWalk(filter)) << filter;
        }
        PickLists lists;
        BuildPickLists(lists);
        const PickLists walked = PickListsByWalk();
        EXPECT_EQ(lists.categoryList.Entries(), walked.categoryList.Entries());
        EXPECT_EQ(lists.purchaseNoteList.Entries(), walked.purchaseNoteList.Entries());
        EXPECT_EQ(lists.costList.Entries(), walked.costList.Entries());
    }

    void Change(int32_t recordNumber, const std::function<void(DiscRecord&)>& edit) {
        const DiscRecord old = Read(recordNumber);
        DiscRecord changed = old;
        edit(changed);
        ASSERT_TRUE(LibraryUpdateDisc(changed, old, recordNumber).stored);
    }

    void Delete(int32_t recordNumber) {
        ASSERT_TRUE(LibraryDeleteDisc(Read(recordNumber), recordNumber));
    }
};

TEST_P(FasterPathsTest, RowsListsAndCountsMatchThePlainWalkThroughChanges) {
    // Several discs share artist and title, so that equal keys are ordered by record number.
    std::vector<DiscSpec> discs = {
        {"Miles", "Blue", "Jazz", "Shop", 9.99},
        {"miles", "Blue", "jazz", "Market", 10.00},
        {"Coltrane", "Train", "JAZZ", "", 0.0},
        {"Ayler", "Ghosts", " Jazz", "!Early", 120.50},
        {"Bley", "Escalator", "\tJazz", "(No Info)", 7.5},
        {"Corea", "Return", "Jazz\t", "Shop", 3.0},
        {"Weather", "Heavy", "Jazz Rock", "Zed's", 12.25},
        {"Miles", "Blue", "Jazz", "Shop", 9.99},
        {"Miles", "Bitches", "Rock", "Amazon", 20.0},
        {"Nobody", "Silence", "", "Shop", 1.0},
        {"Blank", "Spaces", "   ", "Shop", 1.0},
        {"Long", "Category", "ABCDEFGHIJKLMNO", "Long note of 20 char", 999.99},
        {"Short", "Category", "ABCDEFGHIJKLMN", "Shop", 5.0},
        {"Named", "None", "(No Category)", "Shop", 5.0},
        {"Zappa", "Hot Rats", "rock", "Amazon", 15.0},
    };
    // Enough more that each category's keys spread over several pages of a tree of two levels.
    const std::vector<std::string> categories = {"Jazz", "jazz", " Jazz", "Rock", "", "Blues"};
    for (int i = 0; i < 420; ++i) {
        discs.push_back({"Filler " + std::to_string(i % 37), "Take " + std::to_string(i),
                         categories[static_cast<std::size_t>(i) % categories.size()],
                         "Note " + std::to_string(i % 11), 1.0 + i % 13});
    }
    LibraryCommitsHeld batch;
    if (GetParam() == TableRead::beforeChanges) {
        LibraryPrepareDiscSummaries();
        ASSERT_NE(LibraryDiscSummaries(), nullptr);
    } else if (GetParam() == TableRead::duringChanges) {
        for (const DiscSpec& spec : discs) {
            Add(spec);
        }
        // The pass reads the files while the changes below are made.
        LibraryPrepareDiscSummaries();
    }
    if (GetParam() != TableRead::duringChanges) {
        for (const DiscSpec& spec : discs) {
            Add(spec);
        }
    }
    ExpectSameAsWalk("after the adds");

    Change(added[0], [](DiscRecord& r) { r.category = "jazz"; });
    ExpectSameAsWalk("a category changed in case only");
    Change(added[8], [](DiscRecord& r) {
        r.category = "Jazz";
        r.purchaseNote = "Corner";
        r.cost = 0.0;
    });
    ExpectSameAsWalk("a disc moved into the category, its note and cost changed");
    Change(added[1], [](DiscRecord& r) { r.artist = "Aaron"; });
    ExpectSameAsWalk("an artist changed");
    Delete(added[2]);
    ExpectSameAsWalk("the only JAZZ disc deleted");
    Delete(added[3]);
    Delete(added[9]);
    ExpectSameAsWalk("a blank-led category and a disc without one deleted");
    Add({"Aaron", "New", "JAZZ", "Shop", 9.99});  // takes a freed record number
    ExpectSameAsWalk("a disc added into a freed slot");
}

INSTANTIATE_TEST_SUITE_P(WhenTheTableIsRead, FasterPathsTest,
                         ::testing::Values(TableRead::beforeChanges, TableRead::duringChanges,
                                           TableRead::whenFirstAsked));

using DiscSummariesTest = LibraryDisksTest;

TEST_F(DiscSummariesTest, TheTableGoesWithTheLibraryAndComesBackWithItsReopening) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99});
    LibraryPrepareDiscSummaries();
    const DiscSummaries* table = LibraryDiscSummaries();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Find(n), (DiscFields{"Jazz", "Shop", "9.99"}));
    EXPECT_EQ(table->Find(n + 1), std::nullopt);

    const std::string path = folder.filePath("PLAVONA").toStdString();
    LibraryClose();
    EXPECT_EQ(LibraryDiscSummaries(), nullptr);
    ASSERT_TRUE(LibraryOpen(path));
    table = LibraryDiscSummaries();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->Find(n).has_value());
    EXPECT_EQ(table->Find(n)->category, "Jazz");
    EXPECT_EQ(table->Categories().at("Jazz"), 1);
}

TEST(DiscSummaries, CountsFollowEachRecordsValuesAndDropAtZero) {
    DiscSummaries table;
    const DiscFields jazz{"Jazz", "Shop", "9.99"};
    const DiscFields rock{"Rock", "Shop", ""};
    table.Set(3, &jazz);
    table.Set(5, &jazz);
    table.Set(7, &rock);
    EXPECT_EQ(table.Categories(), (std::map<std::string, int32_t>{{"Jazz", 2}, {"Rock", 1}}));
    EXPECT_EQ(table.PurchaseNotes().at("Shop"), 3);
    table.Set(3, &rock);  // a change: the old values are counted out
    table.Set(5, nullptr);
    EXPECT_EQ(table.Categories(), (std::map<std::string, int32_t>{{"Rock", 2}}));
    EXPECT_EQ(table.Costs(), (std::map<std::string, int32_t>{{"", 2}}));
    EXPECT_EQ(table.Find(5), std::nullopt);
    EXPECT_EQ(table.CategoryOf(5), DiscSummaries::kNone);
    EXPECT_EQ(table.CategoryText(table.CategoryOf(7)), "Rock");
    table.Set(9, nullptr);  // nothing there: nothing changes
    table.Set(0, &jazz);    // no record 0
    EXPECT_EQ(table.Categories(), (std::map<std::string, int32_t>{{"Rock", 2}}));
}

TEST(PickList, InsertSortedRunGivesWhatInsertSortedGivesTextByText) {
    const std::vector<std::string> texts = {"!early", "(No Info)", "Amazon", "Amazon Marketplace",
                                            "Market", "Zed's",     "\xE9tal"};
    PickList byText(8);
    PickList byRun(8);
    for (PickList* list : {&byText, &byRun}) {
        list->InsertSorted("(No Info)");
        list->InsertSorted("Corner");
    }
    for (const std::string& text : texts) {
        byText.InsertSorted(text);
    }
    byRun.InsertSortedRun(texts);
    EXPECT_EQ(byRun.Entries(), byText.Entries());
}

}  // namespace
