/*
 * Tests for creating and opening stores: each test makes a store in the fixture's private folder,
 * drives it through the public Store calls, and checks either the last status or the raw bytes of
 * the .DAT and .IXC files. A crash is simulated by copying the files while a store is open,
 * closing it, and writing the copies back, so the next open sees what a killed process would have
 * left. Byte 20 of the data file is the in-use flag the tests watch: the first change sets it, and
 * commit and close clear it. The last two tests run without the fixture, so they drive subsystem
 * startup and shutdown themselves.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "store/little_endian.h"
#include "store_test_support.h"

namespace fs = std::filesystem;

using StoreCreation = StoreTest;

// A fresh library store has a data file exactly one record length long (3361 bytes) that holds
// only its header, and an index file that is one row of four index headers laid end to end.
TEST_F(StoreCreation, LibraryShapeGivesTheDocumentedFiles) {
    CreateLibraryStore();
    const std::vector<std::uint8_t> data = ReadWholeFile(File("LIB.DAT"));
    ASSERT_EQ(data.size(), 3361u);
    EXPECT_EQ(LoadInt32(&data[0]), -1);
    EXPECT_EQ(LoadInt32(&data[4]), 0);
    EXPECT_EQ(LoadInt32(&data[8]), 0);
    EXPECT_EQ(LoadInt32(&data[12]), 3361);
    EXPECT_EQ(LoadInt32(&data[16]), 4);
    // Byte 20 is the in-use flag, clear in a new store, and every byte after it is zero.
    EXPECT_EQ(data[20], 0);
    EXPECT_TRUE(std::all_of(data.begin() + 21, data.end(), [](std::uint8_t b) { return b == 0; }));

    const std::vector<std::uint8_t> index = ReadWholeFile(File("LIB.IXC"));
    ASSERT_EQ(index.size(), 15896u);
    // Offsets are running sums of the page sizes: 0, 2114, 2114+4284=6398, 6398+4284=10682; the
    // last page ends at 10682+5214=15896, the file size checked above.
    const int offsets[] = {0, 2114, 6398, 10682};
    const int pageSizes[] = {2114, 4284, 4284, 5214};
    // Duplicate flags follow kLibraryIndexes: the first index refuses duplicates and the other
    // three allow them.
    const int duplicates[] = {0, 1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t* h = &index[static_cast<std::size_t>(offsets[k])];
        EXPECT_EQ(LoadInt32(h + 0), -1) << "freeHead of index " << k + 1;
        EXPECT_EQ(LoadInt32(h + 4), 0);
        EXPECT_EQ(LoadInt32(h + 8), 0);
        EXPECT_EQ(LoadInt32(h + 12), pageSizes[k]);
        EXPECT_EQ(LoadInt32(h + 16), 0);
        EXPECT_EQ(h[20], duplicates[k]);
        EXPECT_EQ(LoadInt32(h + 22), 0);
    }
    EXPECT_FALSE(fs::exists(File("LIB.DIA")));
}

TEST_F(StoreCreation, RefusesBadShapesWithTheirCodes) {
    struct Case {
        std::int32_t recordLength;
        std::int16_t indexCount;
        std::vector<StoreIndexSpec> spec;
        std::int16_t code;
    };
    // Record length 20 is too short while 21 passes, index counts 101 and -1 are refused, and key
    // lengths 0 and 129 are refused while 10 passes.
    const Case cases[] = {
        {20, 1, {{10, 0}}, kStoreRecordTooShort},
        {21, 101, {}, kStoreBadIndexCount},
        {20, -1, {}, kStoreBadIndexCount},  // the later check's code replaces the earlier one
        {21, 2, {{10, 0}, {0, 0}}, kStoreBadKeyLength},
        {21, 1, {{129, 0}}, kStoreBadKeyLength},
    };
    for (const Case& c : cases) {
        // Every case reuses the name BAD, which works only because each refused create must leave
        // no file behind.
        StoreCreate(Name("BAD"), c.recordLength, c.indexCount, c.spec);
        ExpectError(c.code, "bad shape");
        EXPECT_FALSE(fs::exists(File("BAD.DAT"))) << c.code;
        EXPECT_FALSE(fs::exists(File("BAD.IXC"))) << c.code;
    }
}

TEST_F(StoreCreation, WithoutIndexesMakesNoIndexFile) {
    StoreCreate(Name("PLAIN"), 40, 0, {});
    ExpectOk("create");
    // With zero indexes no .IXC file is made, yet the store still opens and takes records, and the
    // first record gets number 1.
    EXPECT_FALSE(fs::exists(File("PLAIN.IXC")));
    RecordStore* store = StoreOpen(Name("PLAIN"));
    ExpectOk("open");
    EXPECT_EQ(StoreIndexCount(store), 0);
    EXPECT_EQ(StoreInsertRecord(store, MakeRecord(40, 1)), 1);
    StoreClose(store);
    ExpectOk("close");
}

TEST_F(StoreCreation, MissingFolderIsPathNotFound) {
    // The folder is never created, so create must fail on the path rather than make the folder.
    StoreCreate((folder_ / "nowhere" / "LIB").string(), 100, 0, {});
    ExpectError(kStorePathNotFound, "create in a missing folder");
}

using StoreOpening = StoreTest;

TEST_F(StoreOpening, MissingFilesGiveTheirCodes) {
    // A missing .DAT gives FileNotFound, while a .DAT without its .IXC is treated as an unclean
    // store: open returns null with NotClosedProperly.
    StoreOpen(Name("NONE"));
    ExpectError(kStoreFileNotFound, "no data file");
    CreateLibraryStore();
    fs::remove(File("LIB.IXC"));
    EXPECT_EQ(StoreOpen(Name("LIB")), nullptr);
    ExpectError(kStoreNotClosedProperly, "no index file");
}

// Every kind of change, made after a commit: its first write must already leave the store marked,
// or a crash before its commit would leave a store that opens clean with the record and its index
// entries out of step (a record rewritten under the keys of its old contents).
TEST_F(StoreOpening, ChangeWithoutCommitIsRefusedAtNextOpen) {
    struct Case {
        const char* what;
        void (*change)(RecordStore* store, std::int32_t n);
    };
    const Case cases[] = {
        {"insert record",
         [](RecordStore* store, std::int32_t) {
             StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 2));
         }},
        {"write record",
         [](RecordStore* store, std::int32_t n) {
             StoreWriteRecord(store, n, MakeRecord(kLibraryRecordLength, 3));
         }},
        {"remove record", [](RecordStore* store, std::int32_t n) { StoreRemoveRecord(store, n); }},
        {"insert entry",
         [](RecordStore* store, std::int32_t n) { StoreInsertEntry(store, 2, n, "ARTIST"); }},
        {"remove entry",
         [](RecordStore* store, std::int32_t n) { StoreRemoveEntry(store, 1, n, "IDENTITY"); }},
    };
    // Each case builds the library store from scratch, so no case sees another case's records.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateLibraryStore();
        RecordStore* store = StoreOpen(Name("LIB"));
        const std::int32_t n = StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 1));
        StoreInsertEntry(store, 1, n, "IDENTITY");
        // After this commit the files would open clean, so only the change below can leave them
        // marked.
        StoreCommit(store);
        ExpectOk("commit");
        c.change(store, n);
        ExpectOk(c.what);
        // The program "ends" here: the files keep what a killed process leaves.
        const std::vector<std::uint8_t> data = ReadWholeFile(File("LIB.DAT"));
        const std::vector<std::uint8_t> index = ReadWholeFile(File("LIB.IXC"));
        // Close writes the store out and clears the in-use flag, so the snapshot taken before it
        // is written back over both files to bring back the crash state.
        StoreClose(store);
        WriteWholeFile(File("LIB.DAT"), data);
        WriteWholeFile(File("LIB.IXC"), index);
        RecordStore* reopened = StoreOpen(Name("LIB"));
        ExpectError(kStoreNotClosedProperly, "open after a crash");
        if (reopened != nullptr) {
            StoreClose(reopened);  // so that the next case starts from closed files
        }
    }
}

TEST_F(StoreOpening, CommittedChangesOpenNormally) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    const std::int32_t n = StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, 7));
    StoreInsertEntry(store, 1, n, "IDENTITY");
    StoreCommit(store);
    ExpectOk("commit");
    const std::vector<std::uint8_t> data = ReadWholeFile(File("LIB.DAT"));
    const std::vector<std::uint8_t> index = ReadWholeFile(File("LIB.IXC"));
    // Commit has already cleared the in-use flag on disk, so this snapshot is a clean store even
    // though it was taken while the store was open.
    EXPECT_EQ(data[20], 0);
    StoreClose(store);
    WriteWholeFile(File("LIB.DAT"), data);
    WriteWholeFile(File("LIB.IXC"), index);
    store = StoreOpen(Name("LIB"));
    ExpectOk("open after commit");
    // The record and entry made before the commit survive the simulated crash.
    EXPECT_EQ(StoreLocateEntry(store, 1, "IDENTITY"), n);
    EXPECT_EQ(StoreLiveRecords(store), 1);
    CloseAndCheck(store, "LIB");
}

TEST_F(StoreOpening, FirstChangeSetsInUseOnDisk) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT"))[20], 0);
    // This is an entry in index 2 for record 5, which was never inserted; the entry alone counts
    // as a change, and the flag must reach the file before the call returns, not at close.
    StoreInsertEntry(store, 2, 5, "KEY");
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT"))[20], 1);
    StoreClose(store);
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT"))[20], 0);
}

TEST_F(StoreOpening, SecondOpenerIsRefusedWhileOpen) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    ASSERT_NE(store, nullptr);
    // The child is a separate process, so it reaches the files as another program would while the
    // parent still holds them open.
    const pid_t child = fork();
    if (child == 0) {
        // Another program over the same files (_exit leaves the inherited store alone).
        RecordStore* other = StoreOpen(Name("LIB"));
        const bool refused = other == nullptr && LastStoreStatus().errorCode == kStoreAccessRefused;
        StoreCreate(Name("LIB"), kLibraryRecordLength, 4, kLibraryIndexes);
        const bool createRefused = LastStoreStatus().errorCode == kStoreAccessRefused;
        // The exit status is 0 only when both the open and the create were refused with
        // AccessRefused; anything else fails the parent's check.
        _exit(refused && createRefused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once the parent has closed the store it can be opened again, so the refusal lasts only as
    // long as the store stays open.
    StoreClose(store);
    store = StoreOpen(Name("LIB"));
    ExpectOk("open after the other closed");
    StoreClose(store);
}

TEST_F(StoreOpening, CloseTwiceIsAnInvalidReference) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    RecordStore* copy = store;
    // StoreClose takes the pointer by reference and nulls it, so the second close gets null, while
    // copy keeps the old address.
    StoreClose(store);
    ExpectOk("first close");
    EXPECT_EQ(store, nullptr);
    StoreClose(store);
    ExpectError(kStoreInvalidStore, "second close");
    StoreLiveRecords(copy);  // a stale copy is recognised without being followed
    ExpectError(kStoreInvalidStore, "stale reference");
}

TEST_F(StoreOpening, IndexNumbersOutsideTheStoreAreRefused) {
    CreateLibraryStore();
    RecordStore* store = StoreOpen(Name("LIB"));
    // Valid numbers run from 1 to the index count, 4 here; 0, 5 and -1 must be refused by both the
    // cursor call and the change call without altering the store.
    for (const int k : {0, 5, -1}) {
        StoreRewindIndex(store, k);
        ExpectError(kStoreBadIndexNumber, "rewind");
        StoreInsertEntry(store, k, 1, "A");
        ExpectError(kStoreBadIndexNumber, "insert");
    }
    EXPECT_EQ(StoreIndexCount(store), 4);
    StoreClose(store);
}

// This test uses no fixture, so the subsystem starts stopped and the test owns every startup and
// shutdown.
TEST(StoreSubsystem, StartupTwiceAndCallsBeforeStartupAreRefused) {
    StoreStartup(0);
    ASSERT_TRUE(LastStoreStatus().ok);
    StoreStartup(0);
    EXPECT_EQ(LastStoreStatus().errorCode, kStoreAlreadyStarted);
    StoreShutdown();
    EXPECT_TRUE(LastStoreStatus().ok);
    // After shutdown every call, a second shutdown included, reports NotStarted.
    EXPECT_EQ(StoreOpen("/tmp/anything"), nullptr);
    EXPECT_EQ(LastStoreStatus().errorCode, kStoreNotStarted);
    StoreShutdown();
    EXPECT_EQ(LastStoreStatus().errorCode, kStoreNotStarted);
    // A startup argument of 2 to the 60th is refused with TooFewBuffers.
    StoreStartup(std::int64_t{1} << 60);
    EXPECT_EQ(LastStoreStatus().errorCode, kStoreTooFewBuffers);
}

TEST(StoreSubsystem, StartupReportsItsBufferCount) {
    const std::int32_t buffers = StoreStartup(0);
    // The default startup gives at least 8 buffers, the smaller of the two cache sizes the model
    // test runs with.
    EXPECT_GE(buffers, 8);
    StoreShutdown();
}
