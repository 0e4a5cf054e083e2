#include "library/library_check.h"

#include <map>
#include <set>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/library_store_calls.h"
#include "library/library_text.h"
#include "library/library_texts.h"
#include "library/record_check.h"
#include "store/store_check.h"

namespace {

// A data file with more slots than this is not read record by record; the store's own check has
// already said what is wrong with its header.
constexpr int32_t kMostRecordsChecked = 10'000'000;

std::string RecordName(int32_t recordNumber) {
    return "record " + std::to_string(recordNumber);
}

std::string Shown(const std::string& key) {
    return "\"" + key + "\"";
}

struct LiveRecord {
    DiscRecord record;
    std::set<std::string> identities;  // the keys its songs give with formulas 2..5
};

// Records whose first four bytes are 0, by number; reading stops at the end of the data file.
std::map<int32_t, LiveRecord> ReadLiveRecords(std::vector<std::string>& faults) {
    std::map<int32_t, LiveRecord> live;
    RecordStore* store = LibraryStore();
    for (int32_t n = 1; n <= kMostRecordsChecked; ++n) {
        DiscRecordBytes bytes{};
        if (!LibraryStoreCalls::ReadRecord(store, n, bytes)) {
            if (LibraryStoreCalls::LastError() != kStoreReadPastEnd) {
                faults.push_back(RecordName(n) + ": cannot be read (store error " +
                                 std::to_string(LibraryStoreCalls::LastError()) + ")");
            }
            break;
        }
        const DiscRecord record = ParseDiscRecord(bytes);
        if (record.deletedMark != 0) {
            continue;
        }
        for (const std::string& fault : DiscRecordFaults(bytes)) {
            faults.push_back(RecordName(n) + ": " + fault);
        }
        LiveRecord entry{record, {}};
        const TrackTable table = TrackTableOf(record);
        for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
            entry.identities.insert(MakeDiscIdentity(table, record.songCount, formula));
        }
        live.emplace(n, std::move(entry));
    }
    return live;
}

}  // namespace

std::vector<std::string> CheckOpenLibrary() {
    if (!LibraryIsOpen()) {
        return {"the library is not open"};
    }
    std::vector<std::string> faults = CheckOpenStore(LibraryStore());
    const int indexCount = StoreIndexCount(LibraryStore());
    if (indexCount != kLibraryIndexCount) {
        faults.push_back("the store has " + std::to_string(indexCount) +
                         " indexes; a library has 4");
        return faults;
    }
    const std::map<int32_t, LiveRecord> live = ReadLiveRecords(faults);
    const int32_t counted = LibraryRecordCount();
    if (counted != static_cast<int32_t>(live.size())) {
        faults.push_back("the data header counts " + std::to_string(counted) +
                         " live records; the data file holds " + std::to_string(live.size()));
    }
    for (int index = kIdentityIndex; index <= kLibraryIndexCount; ++index) {
        std::map<int32_t, int> entriesOf;
        // A damaged tree could lead the walk round in a circle; no sound index has more entries
        // than the data file has slots.
        int64_t stepsLeft = int64_t{kMostRecordsChecked} + 1;
        const bool walked = LibraryWalkIndex(index, [&](const std::string& key, int32_t n) {
            if (--stepsLeft < 0) {
                faults.push_back(LibraryIndexName(index) + ": the walk does not end");
                return false;
            }
            const auto it = live.find(n);
            if (it == live.end()) {
                faults.push_back(LibraryIndexName(index) + ": entry " + Shown(key) + " points at " +
                                 RecordName(n) + ", which is not a live record");
                return true;
            }
            ++entriesOf[n];
            const bool keyFits = index == kIdentityIndex
                                     ? it->second.identities.count(key) != 0
                                     : key == MakeSortKey(it->second.record, index);
            if (!keyFits) {
                faults.push_back(LibraryIndexName(index) + ": entry " + Shown(key) + " of " +
                                 RecordName(n) + " is not the key made from the record");
            }
            return true;
        });
        if (!walked) {
            faults.push_back(LibraryIndexName(index) + ": cannot be walked (store error " +
                             std::to_string(LibraryLastErrorCode()) + ")");
            continue;
        }
        for (const auto& [n, record] : live) {
            const int entries = entriesOf.count(n) != 0 ? entriesOf.at(n) : 0;
            if (entries != 1) {
                faults.push_back(RecordName(n) + ": " + std::to_string(entries) + " entries in " +
                                 LibraryIndexName(index) + "; expected 1");
            }
        }
    }
    for (std::string& fault : CheckLibraryTexts([&live](int32_t n) -> const DiscRecord* {
             const auto it = live.find(n);
             return it != live.end() ? &it->second.record : nullptr;
         })) {
        faults.push_back(std::move(fault));
    }
    return faults;
}
