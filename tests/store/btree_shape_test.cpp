// The shapes the B-tree takes when pages fill and empty: split, shift, borrow, merge.
#include "store_test_support.h"

namespace {
// Keys 10, 20, ... so that keys between them can be added later.
std::string Key(int n) {
    // The width 8 matches the key length of the store opened in SetUp.
    return NumberKey(n, 8);
}
}  // namespace

// Each test works on a store with one index whose keys are 8 long, so a page holds at most 62
// entries, as the tests show.
class BTreeShape : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_ = OpenSingleIndexStore(8, false);
        ASSERT_NE(store_, nullptr);
    }
    void TearDown() override {
        if (store_ != nullptr) {
            StoreClose(store_);
        }
        StoreTest::TearDown();
    }
    // The entry's number and its key are made from the same int, and each call must leave the
    // store without an error.
    void Insert(int key) {
        StoreInsertEntry(store_, 1, key, Key(key));
        ExpectOk("insert");
    }
    void Remove(int key) {
        StoreRemoveEntry(store_, 1, key, Key(key));
        ExpectOk("remove");
    }
    // 63 entries 10..630: a root with key 320 over pages 10..310 and 330..630.
    void SplitRoot() {
        // The 63rd insert overflows a page of 62: 31 entries stay, the middle one, 320, goes up
        // into a new root, and 31 go right.
        for (int i = 1; i <= 63; ++i) {
            Insert(i * 10);
        }
    }
    // Closes the store and reads its files; the check of the files must find nothing.
    StoreFiles CloseAndRead() {
        CloseAndCheck(store_, "ONE");
        return StoreFiles(File("ONE"));
    }
    static std::vector<int> ChildCounts(const StoreFiles& files) {
        // A root with count entries has count + 1 children: ChildBefore(0) is the leftmost, and
        // ChildBefore(i) is the child before entry i.
        const IndexPage root = files.Page(1, files.Index(1).root);
        std::vector<int> counts;
        for (int i = 0; i <= root.count; ++i) {
            counts.push_back(files.Page(1, root.ChildBefore(i)).count);
        }
        return counts;
    }
    RecordStore* store_ = nullptr;
};

// The index file then holds two rows, row 0 and the root page in row 1.
TEST_F(BTreeShape, FirstEntryMakesARootPageAndAppendsARow) {
    Insert(10);
    const StoreFiles files = CloseAndRead();
    EXPECT_EQ(files.Index(1).root, 1);
    EXPECT_EQ(files.Index(1).slotsUsed, 1);
    EXPECT_EQ(files.index.size(), 2u * static_cast<std::size_t>(files.RowSize()));
    EXPECT_EQ(files.Page(1, 1).count, 1);
    EXPECT_EQ(files.Page(1, 1).entry[1].Key(), Key(10));
}

TEST_F(BTreeShape, SixtyThirdEntrySplitsTheRootIntoTwoHalves) {
    SplitRoot();
    const StoreFiles files = CloseAndRead();
    const IndexPage root = files.Page(1, files.Index(1).root);
    ASSERT_EQ(root.count, 1);
    EXPECT_EQ(root.entry[1].Key(), Key(320));
    EXPECT_EQ(ChildCounts(files), (std::vector<int>{31, 31}));
    // Three slots are used: the old page, its new right sibling and the new root.
    EXPECT_EQ(files.Index(1).slotsUsed, 3);
    EXPECT_EQ(files.Index(1).entryCount, 63);
}

// The right page is filled to 31 + 9 = 40 and the left to 31 + 31 = 62, which is full. Inserting 3
// shifts entries right instead of splitting: 62 + 1 + 40 + 1 root entry = 104 = 52 + 51 + 1, with
// no new slot.
TEST_F(BTreeShape, FullPageShiftsIntoARightSiblingWithRoom) {
    SplitRoot();
    for (int i = 64; i <= 72; ++i) {
        Insert(i * 10);  // right page: 40
    }
    for (int i = 1; i <= 31; ++i) {
        Insert(i * 10 + 5);  // left page: 62
    }
    Insert(3);
    const StoreFiles files = CloseAndRead();
    EXPECT_EQ(ChildCounts(files), (std::vector<int>{52, 51}));
    EXPECT_EQ(files.Index(1).slotsUsed, 3);
}

// The mirror case: left 40, right full at 62, and 10000 goes to the last page, so it can only
// shift left, giving 51 and 52.
TEST_F(BTreeShape, FullLastPageShiftsIntoItsLeftSibling) {
    SplitRoot();
    for (int i = 1; i <= 9; ++i) {
        Insert(i * 10 + 5);  // left page: 40
    }
    for (int i = 33; i <= 63; ++i) {
        Insert(i * 10 + 5);  // right page: 62
    }
    Insert(10000);
    const StoreFiles files = CloseAndRead();
    EXPECT_EQ(ChildCounts(files), (std::vector<int>{51, 52}));
    EXPECT_EQ(files.Index(1).slotsUsed, 3);
}

// Removing 10 leaves the left page with 30, fewer than 31. It borrows from the right page's 40: 30
// + 1 + 40 = 71 entries, split as 35 + 35 + 1.
TEST_F(BTreeShape, UnderfullPageBorrowsFromItsRightSibling) {
    SplitRoot();
    for (int i = 64; i <= 72; ++i) {
        Insert(i * 10);
    }
    Remove(10);
    const StoreFiles files = CloseAndRead();
    EXPECT_EQ(ChildCounts(files), (std::vector<int>{35, 35}));
}

// Removing 630 leaves the last page with 30. Its left sibling has 40, so 30 + 1 + 40 = 71 gives 35
// and 35.
TEST_F(BTreeShape, UnderfullLastPageBorrowsFromItsLeftSibling) {
    SplitRoot();
    for (int i = 1; i <= 9; ++i) {
        Insert(i * 10 + 5);
    }
    Remove(630);
    const StoreFiles files = CloseAndRead();
    EXPECT_EQ(ChildCounts(files), (std::vector<int>{35, 35}));
}

// Both pages hold 31, so removing 10 leaves 30 + 1 + 31 = 62, which fits one page. The pages
// merge, the merged page becomes a leaf root (leftmost child 0), the two other pages go to the
// free list, and slotsUsed stays 3 because freed slots are not given back to the file.
TEST_F(BTreeShape, UnderfullPageMergesWithAMinimalSiblingAndTheTreeShrinks) {
    SplitRoot();
    Remove(10);
    const StoreFiles files = CloseAndRead();
    const IndexHeader header = files.Index(1);
    EXPECT_EQ(files.Page(1, header.root).count, 62);
    EXPECT_EQ(files.Page(1, header.root).leftmostChild, 0);
    EXPECT_EQ(header.freeCount, 2);
    EXPECT_EQ(header.slotsUsed, 3);
    EXPECT_EQ(header.entryCount, 62);
}

// With 40 entries on each side, removing the root's 320 moves up the greatest entry on its left,
// 310, leaving 39 on the left.
TEST_F(BTreeShape, RemovingAnInnerEntryTakesTheGreatestEntryOfItsLeftSubtree) {
    SplitRoot();
    for (int i = 64; i <= 72; ++i) {
        Insert(i * 10);
    }
    for (int i = 1; i <= 9; ++i) {
        Insert(i * 10 + 5);
    }
    Remove(320);
    const StoreFiles files = CloseAndRead();
    const IndexPage root = files.Page(1, files.Index(1).root);
    EXPECT_EQ(root.entry[1].Key(), Key(310));
    EXPECT_EQ(ChildCounts(files), (std::vector<int>{39, 40}));
}

// Once the last entry is gone, the root is 0 and slot 1 heads the free list. The insert after
// reopening takes slot 1 back, which empties the list (-1) without growing the file.
TEST_F(BTreeShape, LastEntryRemovedFreesTheRootAndTheNextInsertReusesIt) {
    Insert(10);
    Insert(20);
    Remove(10);
    Remove(20);
    {
        const StoreFiles files = CloseAndRead();
        EXPECT_EQ(files.Index(1).root, 0);
        EXPECT_EQ(files.Index(1).freeHead, 1);
        EXPECT_EQ(files.Index(1).entryCount, 0);
    }
    store_ = StoreOpen(Name("ONE"));
    Insert(30);
    const StoreFiles files = CloseAndRead();
    EXPECT_EQ(files.Index(1).root, 1);
    EXPECT_EQ(files.Index(1).freeHead, -1);
    EXPECT_EQ(files.Index(1).slotsUsed, 1);
}

// With key length 25 the file holds row 0 and one page slot, 2 × 2114 bytes. The page starts at
// byte 2114.
TEST_F(BTreeShape, PageOfTenEntriesWritesOnlyItsUsedBytes) {
    // Key length 25 as in the identity index: a page slot of 2114 bytes, 346 of them used.
    RecordStore* store = OpenSingleIndexStore(25, false, "WIDE");
    for (int i = 1; i <= 10; ++i) {
        StoreInsertEntry(store, 1, i, Key(i));
    }
    StoreClose(store);
    std::vector<std::uint8_t> index = ReadWholeFile(File("WIDE.IXC"));
    ASSERT_EQ(index.size(), 2u * 2114u);
    // Mark the unused tail, then rewrite the page: the mark must survive.
    std::fill(index.begin() + 2114 + 346, index.end(), 0xEE);
    WriteWholeFile(File("WIDE.IXC"), index);
    store = StoreOpen(Name("WIDE"));
    // Adding entry 11 and removing it again makes the page be written twice and leaves its 10
    // entries, so the first unused byte and the last byte must still hold the mark.
    StoreInsertEntry(store, 1, 11, Key(0));
    StoreRemoveEntry(store, 1, 11, Key(0));
    StoreClose(store);
    index = ReadWholeFile(File("WIDE.IXC"));
    EXPECT_EQ(index[2114 + 345 + 1], 0xEE);
    EXPECT_EQ(index.back(), 0xEE);
}
