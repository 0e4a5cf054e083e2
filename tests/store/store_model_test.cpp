// Tens of thousands of random changes, searches and walks on the library's store shape, checked
// against an in-memory model, with the files' invariants checked after every close and reopen.
#include <map>
#include <random>
#include <set>

#include "store/store_check.h"
#include "store/store_subsystem.h"
#include "store_test_support.h"

namespace {
// One live record as the model knows it: seed rebuilds the record's bytes through MakeRecord, and
// keys[k] holds its key in index k, numbered from 1 as the store numbers its indexes.
struct Disc {
    std::uint32_t seed = 0;
    std::string keys[5];  // keys[1..4]
};

// The expected contents of the store: discs maps each live record number to its disc, and
// entries[k] is index k as a set of (key, record) pairs. The set's order, by key and then by
// record number, is the order the cursor walk must return, duplicates included. One generator
// drives both the keys and the choice of operations, so every run is repeatable.
class StoreModel {
  public:
    explicit StoreModel(std::uint32_t seed) : random_(seed) {}

    std::string IdentityKey() {
        // A counter makes every identity key distinct, which index 1 needs because it refuses
        // duplicates; the third call gives "ID2" followed by ten spaces.
        return "ID" + std::to_string(nextIdentity_++) + std::string(10, ' ');
    }
    // Few distinct values, so that sort keys repeat and pages fill with duplicates.
    std::string SortKey(int width) {
        std::string key = "K" + std::to_string(random_() % 150);
        // The length varies from width down to width-2, so with width 60 a key has 58, 59 or 60
        // characters; the model treats these as different keys, so the store must keep them apart
        // too.
        key.resize(static_cast<std::size_t>(width) - random_() % 3, ' ');
        return key;
    }
    std::uint32_t Next() { return random_(); }

    std::map<std::int32_t, Disc> discs;
    std::set<std::pair<std::string, std::int32_t>> entries[5];

  private:
    std::mt19937 random_;
    int nextIdentity_ = 0;
};

// The key width of each index matches kLibraryIndexes; slot 0 is unused.
constexpr int kWidths[5] = {0, 25, 60, 60, 75};
}  // namespace

class StoreModelTest : public StoreTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The fixture has already started the subsystem with the default cache, so it is restarted
        // with the parameter's buffer count, and the setting is restored at once so that later
        // startups use the default.
        StoreShutdown();
        SetPageBuffersForNextStartup(GetParam());
        StoreStartup(0);
        SetPageBuffersForNextStartup(kDefaultPageBuffers);
        CreateLibraryStore();
        Reopen();
    }
    void TearDown() override {
        if (store_ != nullptr) {
            StoreClose(store_);
        }
        StoreTest::TearDown();
    }
    // Every reopen except the first closes the store and checks its files on disk first.
    void Reopen() {
        if (store_ != nullptr) {
            CloseAndCheck(store_, "LIB");
        }
        store_ = StoreOpen(Name("LIB"));
        ASSERT_NE(store_, nullptr) << LastStoreStatus().errorCode;
    }

    void AddDisc() {
        Disc disc;
        disc.seed = model_.Next();
        const std::int32_t n =
            StoreInsertRecord(store_, MakeRecord(kLibraryRecordLength, disc.seed));
        ASSERT_TRUE(LastStoreStatus().ok);
        // A record number may be handed out again only after its record is removed, never while it
        // is still live.
        ASSERT_EQ(model_.discs.count(n), 0u) << "record number handed out twice";
        disc.keys[1] = model_.IdentityKey();
        for (int k = 2; k <= 4; ++k) {
            disc.keys[k] = model_.SortKey(kWidths[k]);
        }
        for (int k = 1; k <= 4; ++k) {
            StoreInsertEntry(store_, k, n, disc.keys[k]);
            ASSERT_TRUE(LastStoreStatus().ok) << LastStoreStatus().errorCode;
            model_.entries[k].insert({disc.keys[k], n});
        }
        model_.discs[n] = disc;
    }

    std::map<std::int32_t, Disc>::iterator AnyDisc() {
        auto it = model_.discs.begin();
        std::advance(it, static_cast<long>(model_.Next() % model_.discs.size()));
        return it;
    }

    void RemoveDisc() {
        const auto it = AnyDisc();
        for (int k = 1; k <= 4; ++k) {
            StoreRemoveEntry(store_, k, it->first, it->second.keys[k]);
            ASSERT_TRUE(LastStoreStatus().ok) << LastStoreStatus().errorCode;
            model_.entries[k].erase({it->second.keys[k], it->first});
        }
        StoreRemoveRecord(store_, it->first);
        ASSERT_TRUE(LastStoreStatus().ok);
        model_.discs.erase(it);
    }

    void ChangeSortKey() {
        const auto it = AnyDisc();
        // Only indexes 2 to 4 change here; the identity key in index 1 stays fixed for the life of
        // a disc.
        const int k = 2 + static_cast<int>(model_.Next() % 3);
        const std::string newKey = model_.SortKey(kWidths[k]);
        // A key change is a removal followed by an insertion under the same record number, and the
        // model follows each step.
        StoreRemoveEntry(store_, k, it->first, it->second.keys[k]);
        ASSERT_TRUE(LastStoreStatus().ok);
        model_.entries[k].erase({it->second.keys[k], it->first});
        StoreInsertEntry(store_, k, it->first, newKey);
        ASSERT_TRUE(LastStoreStatus().ok);
        model_.entries[k].insert({newKey, it->first});
        it->second.keys[k] = newKey;
    }

    // Locates a key (present or not) and walks a few steps from there.
    void LocateAndStep() {
        const int k = 1 + static_cast<int>(model_.Next() % 4);
        // One time in four, or whenever there are no discs, the key is a new sort key cut short:
        // 12 characters for index 1, which never equals an "ID" key, and 60 for the others, which
        // for index 4 is shorter than any stored key of 73 to 75 characters. These mostly probe
        // keys that are absent.
        std::string key = model_.discs.empty() || model_.Next() % 4 == 0
                              ? model_.SortKey(kWidths[k]).substr(0, kWidths[k] == 25 ? 12 : 60)
                              : AnyDisc()->second.keys[k];
        const auto& entries = model_.entries[k];
        // This is the first model entry at or after the key, with the lowest record number when
        // the key is duplicated.
        auto expected = entries.lower_bound({key, 0});
        const std::int32_t found = StoreLocateEntry(store_, k, key);
        if (expected != entries.end() && expected->first == key) {
            ASSERT_TRUE(LastStoreStatus().ok);
            ASSERT_EQ(found, expected->second);
            // A successful locate uses up the entry it found, so the walk starts after it; a
            // failed locate must leave the cursor before the next greater key.
            ++expected;
        } else {
            ASSERT_EQ(LastStoreStatus().errorCode, kStoreKeyNotFound) << key;
        }
        std::string walkKey = key;
        std::int32_t record = found;
        for (int step = 0; step < 5; ++step, ++expected) {
            StoreNextEntry(store_, k, walkKey, record);
            if (expected == entries.end()) {
                // Running off the end must report EndOfIndex and nothing else.
                ASSERT_EQ(LastStoreStatus().errorCode, kStoreEndOfIndex);
                break;
            }
            ASSERT_TRUE(LastStoreStatus().ok) << LastStoreStatus().errorCode;
            ASSERT_EQ(walkKey, expected->first);
            ASSERT_EQ(record, expected->second);
        }
    }

    void WalkAllAndCompare() {
        for (int k = 1; k <= 4; ++k) {
            std::vector<std::pair<std::string, std::int32_t>> walked;
            std::string key;
            std::int32_t record = 0;
            StoreRewindIndex(store_, k);
            // A rewound cursor returns every entry, and the loop stops at the first failing step,
            // which must be EndOfIndex rather than an error.
            while (StoreNextEntry(store_, k, key, record), LastStoreStatus().ok) {
                walked.emplace_back(key, record);
            }
            ASSERT_EQ(LastStoreStatus().errorCode, kStoreEndOfIndex);
            ASSERT_TRUE(std::equal(walked.begin(), walked.end(), model_.entries[k].begin(),
                                   model_.entries[k].end()))
                << "index " << k;
        }
        // The live count must match the model, and about one record in 16, chosen by the
        // generator, is read back and compared byte for byte.
        ASSERT_EQ(StoreLiveRecords(store_), static_cast<std::int32_t>(model_.discs.size()));
        for (const auto& [n, disc] : model_.discs) {
            if (model_.Next() % 16 == 0) {
                std::vector<std::uint8_t> buffer(kLibraryRecordLength);
                StoreReadRecord(store_, n, buffer);
                ASSERT_EQ(buffer, MakeRecord(kLibraryRecordLength, disc.seed));
            }
        }
    }

    StoreModel model_{20261212};
    RecordStore* store_ = nullptr;
};

TEST_P(StoreModelTest, RandomChangesKeepTheStoreEqualToTheModel) {
    constexpr int kRounds = 6;
    constexpr int kOpsPerRound = 3000;
    for (int round = 0; round < kRounds; ++round) {
        // Grow in the first rounds, shrink in the last, so that trees split and merge.
        const int addShare = round < kRounds / 2 ? 60 : 30;
        for (int op = 0; op < kOpsPerRound; ++op) {
            const int dice = static_cast<int>(model_.Next() % 100);
            if (dice < addShare || model_.discs.size() < 10) {
                ASSERT_NO_FATAL_FAILURE(AddDisc());
            } else if (dice < 75) {
                ASSERT_NO_FATAL_FAILURE(RemoveDisc());
            } else if (dice < 85) {
                ASSERT_NO_FATAL_FAILURE(ChangeSortKey());
            } else {
                ASSERT_NO_FATAL_FAILURE(LocateAndStep());
            }
        }
        // After each round the open store is checked in memory, then closed, checked on disk and
        // reopened; only odd rounds commit first, so reopening is tested both after a commit and
        // after a plain close.
        const std::vector<std::string> faults = CheckOpenStore(store_);
        ASSERT_TRUE(faults.empty()) << faults.front();
        if (round % 2 == 1) {
            StoreCommit(store_);
            ASSERT_TRUE(LastStoreStatus().ok);
        }
        ASSERT_NO_FATAL_FAILURE(Reopen());
        ASSERT_NO_FATAL_FAILURE(WalkAllAndCompare());
    }
}

// With 8 buffers, changes force pages out of the cache, while the default cache keeps more pages
// in memory.
INSTANTIATE_TEST_SUITE_P(CacheSizes, StoreModelTest, ::testing::Values(8, kDefaultPageBuffers));
