// A process killed in the middle of inserting a record, at any of its writes and at any byte of
// that write: the rebuild that follows finds the new record whole or not at all, and every record
// committed before it as it was (a removed one stays removed).
#include <map>

#include "store/file_fault_injection.h"
#include "store_test_support.h"

namespace {
using Records = std::map<std::int32_t, std::vector<std::uint8_t>>;

class KilledInsert : public StoreTest {
  protected:
    // Records 1..3 committed, record 2 removed again when `reuseSlot` (the insert then takes its
    // slot, which still holds the removed record's bytes). Returns what was committed.
    Records CommitThree(bool reuseSlot) {
        CreateLibraryStore();
        store_ = StoreOpen(Name("LIB"));
        Records committed;
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            std::vector<std::uint8_t> record = MakeRecord(kLibraryRecordLength, seed);
            committed[StoreInsertRecord(store_, record)] = std::move(record);
        }
        if (reuseSlot) {
            StoreRemoveRecord(store_, 2);
            committed.erase(2);
        }
        StoreCommit(store_);
        ExpectOk("set-up");
        return committed;
    }

    // What a rebuild of the files finds live, record by record.
    Records Rebuilt() {
        std::vector<std::int32_t> live;
        std::vector<std::string> backups;
        RecordStore* store =
            StoreOpenForRebuild(Name("LIB"), kLibraryRecordLength, kLibraryIndexes, live, backups);
        ExpectOk("rebuild");
        Records found;
        for (const std::int32_t n : live) {
            std::vector<std::uint8_t> record(static_cast<std::size_t>(kLibraryRecordLength));
            StoreReadRecord(store, n, record);
            found[n] = std::move(record);
        }
        StoreAbandon(store);
        for (const std::string& copy : backups) {
            std::filesystem::remove(copy);
        }
        return found;
    }

    RecordStore* store_ = nullptr;
};

TEST_F(KilledInsert, LeavesTheRecordWholeOrAbsent) {
    const std::vector<std::uint8_t> added = MakeRecord(kLibraryRecordLength, 9);
    const std::size_t length = added.size();
    for (const bool reuseSlot : {true, false}) {
        SCOPED_TRACE(reuseSlot ? "a slot from the free list" : "a slot past the end");
        bool reached = true;
        for (std::int64_t write = 1; reached; ++write) {
            for (const std::size_t cut :
                 {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5},
                  std::size_t{40}, length / 2, length - 1}) {
                SCOPED_TRACE("write " + std::to_string(write) + " cut after " +
                             std::to_string(cut) + " bytes");
                const Records committed = CommitThree(reuseSlot);
                {
                    ScopedFileFaults faults;
                    FileFaultInjection::CutNthWrite(write, cut);
                    const std::int64_t before = FileFaultInjection::WriteCount();
                    StoreInsertRecord(store_, added);
                    reached = FileFaultInjection::WriteCount() - before >= write;
                    StoreAbandon(store_);  // the process is gone: nothing more is written
                }
                if (!reached) {
                    break;
                }
                const Records found = Rebuilt();
                for (const auto& [n, record] : committed) {
                    EXPECT_TRUE(found.count(n) != 0 && found.at(n) == record)
                        << "committed record " << n << " lost or changed";
                }
                for (const auto& [n, record] : found) {
                    EXPECT_TRUE(committed.count(n) != 0 || record == added)
                        << "record " << n << " is live but is neither committed nor the new one";
                }
            }
        }
    }
}
}  // namespace
