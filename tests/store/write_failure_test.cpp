// A disk that fills up at any write of an insertion, a removal or a commit: the operation reports
// disk full, nothing crashes, and the store can still be closed and checked.
#include <functional>

#include "store/file_fault_injection.h"
#include "store/store_check.h"
#include "store/store_subsystem.h"
#include "store_test_support.h"

namespace {
std::string SortKey(int i, int width) {
    std::string key = "ARTIST" + std::to_string(i % 37);
    key.resize(static_cast<std::size_t>(width), ' ');
    return key;
}
}  // namespace

class WriteFailure : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Few buffers, so that changes evict and write pages in the middle of an operation.
        StoreShutdown();
        SetPageBuffersForNextStartup(kMinPageBuffers);
        StoreStartup(0);
        SetPageBuffersForNextStartup(kDefaultPageBuffers);
    }

    // The library store with 120 discs, closed; its files are put back before every run, so
    // that each run starts from the same state.
    void SaveLibrary() {
        CreateLibraryStore();
        RecordStore* store = StoreOpen(Name("LIB"));
        for (int i = 1; i <= 120; ++i) {
            AddDisc(store, i);
        }
        StoreClose(store);
        ExpectOk("set-up");
        savedData_ = ReadWholeFile(File("LIB.DAT"));
        savedIndex_ = ReadWholeFile(File("LIB.IXC"));
    }
    RecordStore* Library() {
        if (savedData_.empty()) {
            SaveLibrary();
        }
        WriteWholeFile(File("LIB.DAT"), savedData_);
        WriteWholeFile(File("LIB.IXC"), savedIndex_);
        return StoreOpen(Name("LIB"));
    }

    // Each stops at the first failing call, so that the status tells what went wrong.
    static void AddDisc(RecordStore* store, int i) {
        const std::int32_t n = StoreInsertRecord(
            store, MakeRecord(kLibraryRecordLength, static_cast<std::uint32_t>(i)));
        if (!LastStoreStatus().ok) {
            return;
        }
        StoreInsertEntry(store, 1, n, NumberKey(i, 25));
        for (int k = 2; k <= 4 && LastStoreStatus().ok; ++k) {
            StoreInsertEntry(store, k, n, SortKey(i, k == 4 ? 75 : 60));
        }
    }

    static void RemoveDisc(RecordStore* store, int i) {
        StoreRemoveEntry(store, 1, i, NumberKey(i, 25));
        for (int k = 2; k <= 4 && LastStoreStatus().ok; ++k) {
            StoreRemoveEntry(store, k, i, SortKey(i, k == 4 ? 75 : 60));
        }
        if (LastStoreStatus().ok) {
            StoreRemoveRecord(store, i);
        }
    }

    // Runs `operation` with the n-th write failing, for n = 1, 2, ... until it makes fewer
    // writes than n; each failing run must report disk full. Returns how many runs failed.
    int FailEachWrite(const std::function<void(RecordStore*)>& operation) {
        int failures = 0;
        for (std::int64_t n = 1; n < 400; ++n) {
            RecordStore* store = Library();
            bool failed = false;
            {
                ScopedFileFaults faults;
                FileFaultInjection::FailNthWrite(n);
                const std::int64_t before = FileFaultInjection::WriteCount();
                operation(store);
                failed = !LastStoreStatus().ok;
                const bool reached = FileFaultInjection::WriteCount() - before >= n;
                EXPECT_EQ(failed, reached) << "write " << n;
                if (failed) {
                    EXPECT_EQ(LastStoreStatus().errorCode, kStoreDiskFull) << "write " << n;
                }
            }
            (void)CheckOpenStore(store);  // may find faults; must not crash
            StoreClose(store);
            if (!LastStoreStatus().ok) {
                ADD_FAILURE() << "close after write " << n
                              << " failed: " << LastStoreStatus().errorCode;
                return failures;
            }
            if (!failed) {
                return failures;
            }
            ++failures;
            (void)CheckStoreFiles(Name("LIB"));
        }
        ADD_FAILURE() << "the operation never completed";
        return failures;
    }

    std::vector<std::uint8_t> savedData_;
    std::vector<std::uint8_t> savedIndex_;
};

TEST_F(WriteFailure, AtEachWriteOfAnInsertion) {
    const int failures = FailEachWrite([](RecordStore* store) {
        for (int i = 121; i <= 135 && LastStoreStatus().ok; ++i) {
            AddDisc(store, i);
        }
    });
    EXPECT_GT(failures, 10);
}

TEST_F(WriteFailure, AtEachWriteOfARemoval) {
    const int failures = FailEachWrite([](RecordStore* store) {
        for (int i = 1; i <= 20 && LastStoreStatus().ok; ++i) {
            RemoveDisc(store, i * 2);
        }
    });
    EXPECT_GT(failures, 10);
}

TEST_F(WriteFailure, AtEachWriteOfACommit) {
    const int failures = FailEachWrite([](RecordStore* store) {
        for (int i = 121; i <= 130 && LastStoreStatus().ok; ++i) {
            AddDisc(store, i);
        }
        if (LastStoreStatus().ok) {
            StoreCommit(store);
        }
    });
    EXPECT_GT(failures, 10);
}

TEST_F(WriteFailure, FailedCommitLeavesTheStoreMarkedAndALaterCommitSucceeds) {
    RecordStore* store = Library();
    AddDisc(store, 121);
    {
        ScopedFileFaults faults;
        FileFaultInjection::FailEveryWrite();
        StoreCommit(store);
        ExpectError(kStoreDiskFull, "commit on a full disk");
    }
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT"))[20], 1);
    StoreCommit(store);
    ExpectOk("commit after space was freed");
    EXPECT_EQ(ReadWholeFile(File("LIB.DAT"))[20], 0);
    CloseAndCheck(store, "LIB");
}

TEST_F(WriteFailure, FailedCloseKeepsTheStoreOpenAndUsable) {
    RecordStore* store = Library();
    AddDisc(store, 121);
    {
        ScopedFileFaults faults;
        FileFaultInjection::FailEveryWrite();
        StoreClose(store);
        ExpectError(kStoreDiskFull, "close on a full disk");
    }
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(StoreLiveRecords(store), 121);
    ExpectOk("still open");
    CloseAndCheck(store, "LIB");
}
