// An index change that fails part-way (a full disk at any write of a split or a merge) leaves the
// index as it was before it, in the cache and in the files a later commit and close write; where
// that cannot be had, the store stays marked as not closed properly, so that the next open offers
// the repair. Never a half-split page in a store that says it was closed properly.
#include <functional>
#include <set>
#include <utility>

#include "store/file_fault_injection.h"
#include "store/store_check.h"
#include "store/store_subsystem.h"
#include "store_test_support.h"

namespace {
using Entries = std::set<std::pair<std::string, std::int32_t>>;

std::string KeyOf(int index, int n) {
    return NumberKey(n, index == 1 ? 25 : (index == 4 ? 75 : 60));
}

// Each index in key order, as a walk gives it.
std::vector<Entries> WalkAll(RecordStore* store) {
    std::vector<Entries> all(5);
    for (int k = 1; k <= 4; ++k) {
        StoreRewindIndex(store, k);
        std::string key;
        std::int32_t record = 0;
        for (int steps = 0; steps < 1000; ++steps) {
            StoreNextEntry(store, k, key, record);
            if (!LastStoreStatus().ok) {
                break;
            }
            all[static_cast<std::size_t>(k)].emplace(key, record);
        }
    }
    return all;
}

struct Change {
    const char* name;
    int discsBefore;  // committed before the change
    int disc;         // the disc whose entries it adds or removes
    bool adds;
    std::function<void(RecordStore*)> run;
};

void AddDisc(RecordStore* store, int n) {
    StoreInsertRecord(store, MakeRecord(kLibraryRecordLength, static_cast<std::uint32_t>(n)));
    for (int k = 1; k <= 4 && LastStoreStatus().ok; ++k) {
        StoreInsertEntry(store, k, n, KeyOf(k, n));
    }
}

void RemoveDisc(RecordStore* store, int n) {
    for (int k = 1; k <= 4 && LastStoreStatus().ok; ++k) {
        StoreRemoveEntry(store, k, n, KeyOf(k, n));
    }
}
}  // namespace

class FailedIndexChange : public StoreTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        StoreShutdown();
        SetPageBuffersForNextStartup(GetParam());
        StoreStartup(0);
        SetPageBuffersForNextStartup(kDefaultPageBuffers);
    }

    void SaveLibrary(int discs) {
        CreateLibraryStore();
        RecordStore* store = StoreOpen(Name("LIB"));
        for (int n = 1; n <= discs; ++n) {
            AddDisc(store, n);
        }
        StoreClose(store);
        ExpectOk("set-up");
        data_ = ReadWholeFile(File("LIB.DAT"));
        index_ = ReadWholeFile(File("LIB.IXC"));
    }
    RecordStore* Library() {
        WriteWholeFile(File("LIB.DAT"), data_);
        WriteWholeFile(File("LIB.IXC"), index_);
        return StoreOpen(Name("LIB"));
    }

    // Runs the change with its n-th write failing, n = 1, 2, ..., until it makes fewer writes.
    // After each failure every index holds what it held before, or the store refuses to open as
    // not closed properly. Returns how many failing runs came back whole.
    int FailEachWrite(const Change& change) {
        SaveLibrary(change.discsBefore);
        RecordStore* store = Library();
        const std::vector<Entries> before = WalkAll(store);
        StoreClose(store);
        int whole = 0;
        for (std::int64_t n = 1; n < 400; ++n) {
            SCOPED_TRACE(std::string(change.name) + ", write " + std::to_string(n));
            store = Library();
            bool failed = false;
            {
                ScopedFileFaults faults;
                FileFaultInjection::FailNthWrite(n);
                change.run(store);
                failed = !LastStoreStatus().ok;
            }
            if (!failed) {
                StoreClose(store);
                return whole;
            }
            EXPECT_EQ(LastStoreStatus().errorCode, kStoreDiskFull);
            const std::vector<Entries> after = WalkAll(store);
            const bool marked =
                !LastStoreStatus().ok && LastStoreStatus().errorCode == kStoreDamaged;
            if (!marked) {
                for (int k = 1; k <= 4; ++k) {
                    // An index the change had finished with before the failure holds its result.
                    const auto& now = after[static_cast<std::size_t>(k)];
                    Entries done = before[static_cast<std::size_t>(k)];
                    const std::pair<std::string, std::int32_t> entry{KeyOf(k, change.disc),
                                                                     change.disc};
                    change.adds ? (void)done.insert(entry) : (void)done.erase(entry);
                    EXPECT_TRUE(now == before[static_cast<std::size_t>(k)] || now == done)
                        << "index " << k << " holds " << now.size() << " entries";
                }
                EXPECT_EQ(CheckOpenStore(store), std::vector<std::string>{});
            }
            StoreClose(store);
            ExpectOk("closing after the failure");
            const std::vector<std::string> faults = CheckStoreFiles(Name("LIB"));
            if (marked) {
                RecordStore* reopened = StoreOpen(Name("LIB"));
                ExpectError(kStoreNotClosedProperly, "opening a store left for repair");
                EXPECT_EQ(reopened, nullptr);
            } else {
                EXPECT_EQ(faults, std::vector<std::string>{});
                ++whole;
            }
        }
        ADD_FAILURE() << "the change never completed";
        return whole;
    }

    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> index_;
};

TEST_P(FailedIndexChange, AtEachWriteLeavesTheIndexesAsBeforeOrMarked) {
    const Change changes[] = {
        // 62 entries fill each root; the 63rd splits it and needs a second new page for the root.
        {"an insertion that splits every root", 62, 63, true,
         [](RecordStore* s) { AddDisc(s, 63); }},
        // Two leaves of 31 under a root of one: removing one merges them and frees two pages.
        {"a removal that merges every root away", 63, 1, false,
         [](RecordStore* s) { RemoveDisc(s, 1); }},
    };
    for (const Change& change : changes) {
        EXPECT_GT(FailEachWrite(change), 0) << change.name;
    }
}

INSTANTIATE_TEST_SUITE_P(CacheSizes, FailedIndexChange,
                         ::testing::Values(kMinPageBuffers, kDefaultPageBuffers));
