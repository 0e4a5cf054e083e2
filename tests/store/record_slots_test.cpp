/*
 * Exercises the data file's record slots in a library store. Records are numbered from 1 after a
 * header slot, and removed slots are reused last-in-first-out through a link kept in each removed
 * record's first four bytes. The tests check in-place writes, refusal of bad record numbers and
 * short buffers, and that injected write failures leave the live count and free list unchanged.
 * The fixture opens a fresh store per test. The last two tests damage the file by hand and check
 * when the bad free-list value is refused.
 */
#include "store/file_fault_injection.h"
#include "store/little_endian.h"
#include "store_test_support.h"

class RecordSlots : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        CreateLibraryStore();
        store_ = StoreOpen(Name("LIB"));
        ASSERT_NE(store_, nullptr);
    }
    // Closes whatever store_ holds at the end. Tests that close and reopen assign the new handle
    // to store_, so a handle they already closed is not closed again here.
    void TearDown() override {
        if (store_ != nullptr) {
            StoreClose(store_);
        }
        StoreTest::TearDown();
    }
    // Returns the new record's number, or 0 when the insert fails. The seed makes each record's
    // bytes distinct.
    std::int32_t Insert(std::uint32_t seed) {
        return StoreInsertRecord(store_, MakeRecord(kLibraryRecordLength, seed));
    }
    std::vector<std::uint8_t> Read(std::int32_t n) {
        std::vector<std::uint8_t> buffer(kLibraryRecordLength);
        StoreReadRecord(store_, n, buffer);
        return buffer;
    }
    RecordStore* store_ = nullptr;
};

TEST_F(RecordSlots, FirstRecordIsNumberOneAndFollowsTheHeaderSlot) {
    EXPECT_EQ(Insert(1), 1);
    // Two record lengths in the file: the header slot and record 1.
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT")).size(), 2u * kLibraryRecordLength);
    EXPECT_EQ(Read(1), MakeRecord(kLibraryRecordLength, 1));
}

// Removing 3 and then 7 leaves 7 at the head, linked to 3. Inserts take 7, then 3, and with the
// list empty, 9 goes past the end; the live count goes from 6 back to 9.
TEST_F(RecordSlots, RemovedSlotsAreReusedLastInFirstOut) {
    for (std::uint32_t i = 1; i <= 8; ++i) {
        ASSERT_EQ(Insert(i), static_cast<std::int32_t>(i));
    }
    StoreRemoveRecord(store_, 3);
    StoreRemoveRecord(store_, 7);
    ExpectOk("removals");
    EXPECT_EQ(StoreLiveRecords(store_), 6);
    EXPECT_EQ(Insert(70), 7);
    EXPECT_EQ(Insert(30), 3);
    EXPECT_EQ(Insert(90), 9);
    EXPECT_EQ(StoreLiveRecords(store_), 9);
    EXPECT_EQ(Read(3), MakeRecord(kLibraryRecordLength, 30));
}

TEST_F(RecordSlots, RemovedRecordCarriesTheLinkAndKeepsTheRest) {
    Insert(1);
    Insert(2);
    StoreRemoveRecord(store_, 1);
    StoreRemoveRecord(store_, 2);
    const std::vector<std::uint8_t> first = Read(1);
    const std::vector<std::uint8_t> second = Read(2);
    // Record 1 was removed onto an empty list, so its link is -1. Record 2 was removed next, so it
    // links to the old head, 1. Only the first four bytes change.
    EXPECT_EQ(LoadInt32(first.data()), -1);
    EXPECT_EQ(LoadInt32(second.data()), 1);
    const std::vector<std::uint8_t> original = MakeRecord(kLibraryRecordLength, 2);
    EXPECT_TRUE(std::equal(second.begin() + 4, second.end(), original.begin() + 4));
}

TEST_F(RecordSlots, RemovingARemovedRecordIsRefusedRatherThanLoopingTheList) {
    Insert(1);
    Insert(2);
    StoreRemoveRecord(store_, 1);
    // A second removal would link record 1 to itself. It is refused, and the list still holds just
    // 1, so the next inserts take 1 and then 3 past the end.
    StoreRemoveRecord(store_, 1);
    ExpectError(kStoreFreeListDamaged, "second removal");
    EXPECT_EQ(StoreLiveRecords(store_), 1);
    EXPECT_EQ(Insert(3), 1);
    EXPECT_EQ(Insert(4), 3);
}

TEST_F(RecordSlots, RecordNumberZeroIsRefused) {
    // Record 0 is the header slot, so removing or writing it is refused.
    StoreRemoveRecord(store_, 0);
    ExpectError(kStoreRemoveRecordZero, "remove 0");
    StoreWriteRecord(store_, 0, MakeRecord(kLibraryRecordLength, 1));
    ExpectError(kStoreWriteRecordZero, "write 0");
}

TEST_F(RecordSlots, WriteReplacesTheRecordInPlace) {
    const std::int32_t n = Insert(1);
    StoreWriteRecord(store_, n, MakeRecord(kLibraryRecordLength, 2));
    ExpectOk("write");
    EXPECT_EQ(Read(n), MakeRecord(kLibraryRecordLength, 2));
}

// Several runs of added records are handed to the disk from a thread of the data file's own
// while more are added; the store is closed with one run perhaps still on its way. Every record
// must come back as written, after the commit and after a reopen.
TEST_F(RecordSlots, RecordsAddedPastSeveralWritebackRunsReadBackWhole) {
    constexpr int kRecords = 8000;  // about 27 MB
    for (int i = 1; i <= kRecords; ++i) {
        ASSERT_EQ(Insert(static_cast<std::uint32_t>(i)), i);
    }
    StoreCommit(store_);
    ExpectOk("commit");
    // Steps of 997 sample records spread across the writeback runs.
    for (int i = 1; i <= kRecords; i += 997) {
        EXPECT_EQ(Read(i), MakeRecord(kLibraryRecordLength, static_cast<std::uint32_t>(i)));
    }
    // These 3000 inserts are not committed before the close, so the reopen checks that the close
    // put them on disk whole.
    for (int i = kRecords + 1; i <= kRecords + 3000; ++i) {
        Insert(static_cast<std::uint32_t>(i));
    }
    StoreClose(store_);
    ExpectOk("close");
    store_ = StoreOpen(Name("LIB"));
    ASSERT_NE(store_, nullptr);
    EXPECT_EQ(StoreLiveRecords(store_), kRecords + 3000);
    for (int i = 1; i <= kRecords + 3000; i += 499) {
        EXPECT_EQ(Read(i), MakeRecord(kLibraryRecordLength, static_cast<std::uint32_t>(i)));
    }
}

TEST_F(RecordSlots, ShortBuffersAndNumbersBeyondTheFileAreRefused) {
    Insert(1);
    std::vector<std::uint8_t> small(100);
    // A 100-byte buffer is shorter than a record. Number 2 is past the one slot in use, and -1 is
    // out of range too.
    StoreReadRecord(store_, 1, small);
    ExpectError(kStoreSystemError, "short buffer");
    std::vector<std::uint8_t> buffer(kLibraryRecordLength);
    StoreReadRecord(store_, 2, buffer);
    ExpectError(kStoreReadPastEnd, "beyond the records");
    StoreReadRecord(store_, -1, buffer);
    ExpectError(kStoreReadPastEnd, "negative number");
}

TEST_F(RecordSlots, FailedWriteLeavesCountsAndFreeListAsTheyWere) {
    Insert(1);
    Insert(2);
    StoreRemoveRecord(store_, 1);
    {
        ScopedFileFaults faults;
        // The first write of the insert that reuses slot 1 fails. Insert(6) later still gets 1, so
        // the free list is unchanged.
        FileFaultInjection::FailNthWrite(1);
        Insert(3);
        ExpectError(kStoreDiskFull, "insert on a full disk (from the free list)");
    }
    EXPECT_EQ(StoreLiveRecords(store_), 1);
    {
        ScopedFileFaults faults;
        // Every write fails. Insert(7) later gets 3, so the failed inserts past the end did not
        // count slots 2 or 3 as used.
        FileFaultInjection::FailEveryWrite();
        Insert(4);
        Insert(5);
        ExpectError(kStoreDiskFull, "insert on a full disk");
    }
    EXPECT_EQ(StoreLiveRecords(store_), 1);
    EXPECT_EQ(Insert(6), 1);
    EXPECT_EQ(Insert(7), 3);
}

TEST_F(RecordSlots, InsertFailingAtItsLastWriteLeavesNoRecordPastTheCount) {
    Insert(1);
    {
        ScopedFileFaults faults;
        FileFaultInjection::FailNthWrite(2);  // the record is in the file; its live mark is not
        EXPECT_EQ(Insert(2), 0);
        ExpectError(kStoreDiskFull, "insert on a full disk (past the end)");
    }
    // The file still holds only the header and record 1, so after a reopen, slot 2 is handed out
    // again.
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT")).size(), 2u * kLibraryRecordLength);
    StoreClose(store_);
    store_ = StoreOpen(Name("LIB"));
    ExpectOk("open after the failed insert");
    EXPECT_EQ(StoreLiveRecords(store_), 1);
    EXPECT_EQ(Insert(3), 2);
}

TEST_F(StoreTest, FreeListHeadBeyondTheRecordsIsRefusedAtOpen) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 1));
    StoreClose(store);
    std::vector<std::uint8_t> data = ReadWholeFile(File("LIB.DAT"));
    // Sets the header's free-list head to 5 while only one slot is in use; the open refuses it as
    // damage.
    StoreInt32(&data[0], 5);  // freeHead past slotsUsed = 1
    StoreInt32(&data[4], 1);
    WriteWholeFile(File("LIB.DAT"), data);
    EXPECT_EQ(StoreOpen(Name("LIB")), nullptr);
    ExpectError(kStoreDamaged, "open");
}

TEST_F(StoreTest, FreeListLinkBeyondTheRecordsFailsTheNextInsert) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 1));
    StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 2));
    StoreRemoveRecord(store, 1);
    StoreClose(store);
    std::vector<std::uint8_t> data = ReadWholeFile(File("LIB.DAT"));
    // Record 1 is removed, so its first four bytes are its link. Setting it to 5 still opens, but
    // the insert that takes record 1 fails, returns 0 and leaves the live count at 1.
    StoreInt32(&data[kLibraryRecordLength], 5);  // record 1's link past slotsUsed = 2
    WriteWholeFile(File("LIB.DAT"), data);
    store = StoreOpen(Name("LIB"));
    ExpectOk("open");
    EXPECT_EQ(StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 3)), 0);
    ExpectError(kStoreFreeListDamaged, "insert");
    EXPECT_EQ(StoreLiveRecords(store), 1);
    StoreClose(store);
}
