// StoreVisitEntries against the cursor's walk: from any key (an entry's own, one between entries,
// one before all, one after all), in an index with and without duplicates, in trees of one page and
// of several levels, it visits exactly the entries the cursor walk returns from that key on, and
// leaves the cursor where it stood.
#include <string>
#include <utility>
#include <vector>

#include "store/store_visit_entries.h"
#include "store_test_support.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

Entries WalkFrom(RecordStore* store, const std::string& from) {
    Entries entries;
    std::string key;
    std::int32_t record = 0;
    StoreRewindIndex(store, 1);
    while (StoreNextEntry(store, 1, key, record), LastStoreStatus().ok) {
        if (key >= from) {
            entries.emplace_back(key, record);
        }
    }
    return entries;
}

Entries VisitFrom(RecordStore* store, const std::string& from, std::size_t stopAfter = SIZE_MAX) {
    Entries entries;
    EXPECT_TRUE(StoreVisitEntries(store, 1, from, [&](std::string_view key, std::int32_t record) {
        entries.emplace_back(std::string(key), record);
        return entries.size() < stopAfter;
    }));
    return entries;
}

class VisitEntries : public StoreTest,
                     public ::testing::WithParamInterface<std::pair<bool, int>> {};

TEST_P(VisitEntries, VisitsWhatTheCursorWalkReturnsFromTheKeyOn) {
    const auto [duplicates, count] = GetParam();
    RecordStore* store = OpenSingleIndexStore(8, duplicates);
    // Keys 10, 20, 30, ...; with duplicates each key twice more, under other record numbers.
    for (int i = 1; i <= count; ++i) {
        StoreInsertEntry(store, 1, i, NumberKey(10 * i));
        if (duplicates) {
            StoreInsertEntry(store, 1, count + i, NumberKey(10 * i));
            StoreInsertEntry(store, 1, 2 * count + i, NumberKey(10 * i));
        }
    }
    ExpectOk("filled");
    for (const int from :
         {0, 5, 10, 15, 10 * (count / 2), 10 * (count / 2) + 1, 10 * count, 10 * count + 1}) {
        SCOPED_TRACE("from " + std::to_string(from));
        const std::string key = from == 0 ? std::string() : NumberKey(from);
        const Entries walked = WalkFrom(store, key);
        EXPECT_EQ(VisitFrom(store, key), walked);
        if (!walked.empty()) {
            EXPECT_EQ(VisitFrom(store, key, 1), Entries(walked.begin(), walked.begin() + 1));
        }
    }

    // The cursor stands where the caller left it.
    std::string key;
    std::int32_t record = 0;
    StoreRewindIndex(store, 1);
    StoreNextEntry(store, 1, key, record);
    VisitFrom(store, NumberKey(10 * count));
    StoreNextEntry(store, 1, key, record);
    ExpectOk("step after the visit");
    EXPECT_EQ(key, NumberKey(duplicates ? 10 : 20));
    StoreClose(store);
}

// One page, and enough entries for a tree of three levels (62 entries a page at most).
INSTANTIATE_TEST_SUITE_P(Trees, VisitEntries,
                         ::testing::Values(std::pair{false, 40}, std::pair{true, 15},
                                           std::pair{false, 5000}, std::pair{true, 1500}));

TEST_F(VisitEntries, AnEmptyIndexVisitsNothingAndABadIndexNumberFails) {
    RecordStore* store = OpenSingleIndexStore(8, false);
    EXPECT_TRUE(VisitFrom(store, "").empty());
    EXPECT_FALSE(
        StoreVisitEntries(store, 2, "", [](std::string_view, std::int32_t) { return true; }));
    ExpectError(kStoreBadIndexNumber, "index 2 of 1");
    StoreClose(store);
}

}  // namespace
