// Entry order, exact search and the cursor walk.
#include "store_test_support.h"

// Each test opens its store through Open, and TearDown closes whatever store_ then points to.
class BTreeWalk : public StoreTest {
  protected:
    // The store is closed before the base class's own TearDown runs.
    void TearDown() override {
        if (store_ != nullptr) {
            StoreClose(store_);
        }
        StoreTest::TearDown();
    }
    void Open(bool duplicates) {
        // The key length is 10: EntryRulesGiveTheirCodes has an 11-byte key refused with
        // kStoreKeyTooLong.
        store_ = OpenSingleIndexStore(10, duplicates);
        ASSERT_NE(store_, nullptr);
    }
    // The whole index from a rewind, as (key, record) pairs.
    std::vector<std::pair<std::string, std::int32_t>> Walk() {
        std::vector<std::pair<std::string, std::int32_t>> entries;
        // Walk starts from a rewind and stops at the first failing StoreNextEntry. A stop other
        // than kStoreEndOfIndex is flagged, but the entries gathered so far are still returned.
        StoreRewindIndex(store_, 1);
        std::string key;
        std::int32_t record = 0;
        for (;;) {
            StoreNextEntry(store_, 1, key, record);
            if (!LastStoreStatus().ok) {
                EXPECT_EQ(LastStoreStatus().errorCode, kStoreEndOfIndex);
                return entries;
            }
            entries.emplace_back(key, record);
        }
    }
    RecordStore* store_ = nullptr;
};

// Records 1 to 7 get the keys in list order. The walk shows prefixes first ("A" < "AB" < "ABC"),
// 'Z' (0x5A) before 'b' (0x62) with no case folding, and 0x7F before 0xFF, so bytes compare
// unsigned.
TEST_F(BTreeWalk, KeysSortBytewiseWithPrefixesFirstAndNoCaseFolding) {
    Open(false);
    const std::vector<std::string> keys = {"ABC", "b", "\x7F", "AB", "Z", "\xFF", "A"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        StoreInsertEntry(store_, 1, static_cast<std::int32_t>(i + 1), keys[i]);
        ExpectOk("insert");
    }
    std::vector<std::string> walked;
    for (const auto& [key, record] : Walk()) {
        walked.push_back(key);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"A", "AB", "ABC", "Z", "b", "\x7F", "\xFF"}));
}

// "X" gets records 7, 3 and 12 in that order, yet the walk gives 3, 7, 12. Locate answers the
// lowest, 3, and the next step goes on to 7.
TEST_F(BTreeWalk, DuplicatesWalkInRecordOrderAndLocateGivesTheLowest) {
    Open(true);
    for (const std::int32_t r : {7, 3, 12}) {
        StoreInsertEntry(store_, 1, r, "X");
    }
    StoreInsertEntry(store_, 1, 1, "W");
    StoreInsertEntry(store_, 1, 2, "Y");
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;
    EXPECT_EQ(Walk(), (Entries{{"W", 1}, {"X", 3}, {"X", 7}, {"X", 12}, {"Y", 2}}));
    EXPECT_EQ(StoreLocateEntry(store_, 1, "X"), 3);
    ExpectOk("locate");
    std::string key = "X";
    std::int32_t record = 3;
    StoreNextEntry(store_, 1, key, record);
    EXPECT_EQ(record, 7);
}

// Keys are the even numbers 2 to 400. Locating 101 fails, yet the cursor stands before 102, so the
// next step gives it. Locating 999 leaves the cursor past 400, at the end.
TEST_F(BTreeWalk, AbsentKeyIsNotFoundAndTheWalkGoesOnWithTheNextGreater) {
    for (const bool duplicates : {false, true}) {
        SCOPED_TRACE(duplicates ? "with duplicates" : "unique");
        // Each round opens a fresh store and closes it at the round's end.
        Open(duplicates);
        for (int i = 1; i <= 200; ++i) {
            StoreInsertEntry(store_, 1, i, NumberKey(i * 2));
        }
        EXPECT_EQ(StoreLocateEntry(store_, 1, NumberKey(101)), 0);
        ExpectError(kStoreKeyNotFound, "absent key");
        std::string key;
        std::int32_t record = 0;
        StoreNextEntry(store_, 1, key, record);
        ExpectOk("next after a failed locate");
        EXPECT_EQ(key, NumberKey(102));
        // Past the greatest key the walk is at its end.
        StoreLocateEntry(store_, 1, NumberKey(999));
        ExpectError(kStoreKeyNotFound, "beyond the last");
        StoreNextEntry(store_, 1, key, record);
        ExpectError(kStoreEndOfIndex, "next after the last");
        StoreClose(store_);
    }
}

// An empty index ends at the first step. After an end is reported, the next step starts over from
// the first entry.
TEST_F(BTreeWalk, EmptyIndexEndsAtOnceAndAnEndedWalkStartsOver) {
    Open(false);
    std::string key;
    std::int32_t record = 0;
    StoreRewindIndex(store_, 1);
    StoreNextEntry(store_, 1, key, record);
    ExpectError(kStoreEndOfIndex, "empty index");
    StoreInsertEntry(store_, 1, 1, "ONLY");
    StoreRewindIndex(store_, 1);
    StoreNextEntry(store_, 1, key, record);
    EXPECT_EQ(key, "ONLY");
    StoreNextEntry(store_, 1, key, record);
    ExpectError(kStoreEndOfIndex, "after the last");
    StoreNextEntry(store_, 1, key, record);
    ExpectOk("after the end");
    EXPECT_EQ(key, "ONLY");
}

// Keys are 2, 4, ..., 1000 for records 1 to 500. The walk removes each record divisible by 3 while
// standing on it. At record 100 (key 200) it inserts key 201, record 1000, just ahead. Each record
// is still seen once, with 1000 right after 100.
TEST_F(BTreeWalk, WalkGoesOnAcrossRemovalsAndInsertions) {
    Open(false);
    for (int i = 1; i <= 500; ++i) {
        StoreInsertEntry(store_, 1, i, NumberKey(i * 2));
    }
    std::string key;
    std::int32_t record = 0;
    StoreRewindIndex(store_, 1);
    std::vector<int> seen;
    // The comma operator makes the step first, then lets its status decide whether the loop goes
    // on.
    while (StoreNextEntry(store_, 1, key, record), LastStoreStatus().ok) {
        seen.push_back(record);
        if (record % 3 == 0) {
            StoreRemoveEntry(store_, 1, record, key);  // the entry the cursor stands on
            ExpectOk("remove during the walk");
        }
        if (record == 100) {
            StoreInsertEntry(store_, 1, 1000, NumberKey(201));  // just ahead of the cursor
        }
    }
    ExpectError(kStoreEndOfIndex, "end of the walk");
    std::vector<int> expected;
    for (int i = 1; i <= 500; ++i) {
        expected.push_back(i);
        if (i == 100) {
            expected.push_back(1000);
        }
    }
    EXPECT_EQ(seen, expected);
    // 166 multiples of 3 lie in 1 to 500 and were removed, and record 1000 (1000 % 3 == 1) stayed:
    // 500 − 166 + 1 = 335.
    EXPECT_EQ(Walk().size(), 500u - 166u + 1u);
}

// In a unique index the key alone identifies an entry. A second "KEY" is refused, "ELEVENCHARS"
// has 11 bytes against a length of 10, and an absent key cannot be removed.
TEST_F(BTreeWalk, EntryRulesGiveTheirCodes) {
    Open(false);
    StoreInsertEntry(store_, 1, 1, "KEY");
    StoreInsertEntry(store_, 1, 2, "KEY");
    ExpectError(kStoreEntryExists, "same key in a unique index");
    StoreInsertEntry(store_, 1, 3, "ELEVENCHARS");
    ExpectError(kStoreKeyTooLong, "key longer than the index's");
    StoreRemoveEntry(store_, 1, 1, "NOKEY");
    ExpectError(kStoreEntryNotFound, "absent entry");
    // In a unique index the record number given to a removal is not looked at.
    StoreRemoveEntry(store_, 1, 99, "KEY");
    ExpectOk("removal with another record number");
    EXPECT_EQ(StoreLocateEntry(store_, 1, "KEY"), 0);
}

// In a duplicate index an entry is the pair of key and record. Only an identical pair is refused,
// and a removal must name a record that is present.
TEST_F(BTreeWalk, DuplicateIndexIdentifiesEntriesByKeyAndRecord) {
    Open(true);
    StoreInsertEntry(store_, 1, 1, "KEY");
    StoreInsertEntry(store_, 1, 2, "KEY");
    ExpectOk("same key, another record");
    StoreInsertEntry(store_, 1, 2, "KEY");
    ExpectError(kStoreEntryExists, "same key and record");
    StoreRemoveEntry(store_, 1, 3, "KEY");
    ExpectError(kStoreEntryNotFound, "same key, absent record");
    StoreRemoveEntry(store_, 1, 1, "KEY");
    ExpectOk("remove");
    EXPECT_EQ(StoreLocateEntry(store_, 1, "KEY"), 2);
}
