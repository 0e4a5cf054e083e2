#include "library/library_check.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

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

// Index entries are checked against their records this many at a time, in record order, so that
// the check holds a batch of entries and a bitmap over the records, never every disc at once.
constexpr std::size_t kEntriesPerBatch = 1 << 15;

// The live records (first four bytes 0) by record number: one bit each. Reading stops at the end
// of the data file.
std::vector<bool> MarkLiveRecords(std::vector<std::string>& faults, int32_t& liveCount) {
    std::vector<bool> live(1, false);
    liveCount = 0;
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
        live.push_back(false);
        if (ParseDiscRecord(bytes).deletedMark != 0) {
            continue;
        }
        for (const std::string& fault : DiscRecordFaults(bytes)) {
            faults.push_back(RecordName(n) + ": " + fault);
        }
        live.back() = true;
        ++liveCount;
    }
    return live;
}

bool IsLive(const std::vector<bool>& live, int32_t n) {
    return n > 0 && static_cast<std::size_t>(n) < live.size() && live[static_cast<std::size_t>(n)];
}

// The record behind entries, read once for the run of entries of one record in a batch.
class RecordReader {
  public:
    const DiscRecord* Read(int32_t n) {
        if (n != number_) {
            DiscRecordBytes bytes{};
            number_ = n;
            valid_ = LibraryStoreCalls::ReadRecord(LibraryStore(), n, bytes);
            if (valid_) {
                record_ = ParseDiscRecord(bytes);
            }
        }
        return valid_ ? &record_ : nullptr;
    }

  private:
    int32_t number_ = 0;
    bool valid_ = false;
    DiscRecord record_;
};

// Walks one index: every entry points at a live record and is the key made from it, and every
// live record has exactly one entry.
void CheckIndexEntries(int index, const std::vector<bool>& live, std::vector<std::string>& faults) {
    // How many entries each live record has: a bit for one, a bit for more, and the exact count
    // only of the few with more (a sound index has none).
    std::vector<bool> once(live.size(), false);
    std::vector<bool> more(live.size(), false);
    std::map<int32_t, int> countOfMore;
    std::vector<std::pair<int32_t, std::string>> batch;
    RecordReader reader;
    auto checkBatch = [&] {
        std::stable_sort(batch.begin(), batch.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [n, key] : batch) {
            const DiscRecord* record = reader.Read(n);
            if (record == nullptr) {
                faults.push_back(RecordName(n) + ": cannot be read (store error " +
                                 std::to_string(LibraryStoreCalls::LastError()) + ")");
            } else if (!KeyIsOfRecord(index, key, *record)) {
                faults.push_back(LibraryIndexName(index) + ": entry " + Shown(key) + " of " +
                                 RecordName(n) + " is not the key made from the record");
            }
        }
        batch.clear();
    };
    // A damaged tree could lead the walk round in a circle; no sound index has more entries than
    // the data file has slots.
    int64_t stepsLeft = int64_t{kMostRecordsChecked} + 1;
    const bool walked = LibraryWalkIndex(index, [&](const std::string& key, int32_t n) {
        if (--stepsLeft < 0) {
            faults.push_back(LibraryIndexName(index) + ": the walk does not end");
            return false;
        }
        if (!IsLive(live, n)) {
            faults.push_back(LibraryIndexName(index) + ": entry " + Shown(key) + " points at " +
                             RecordName(n) + ", which is not a live record");
            return true;
        }
        const auto at = static_cast<std::size_t>(n);
        if (more[at]) {
            ++countOfMore[n];
        } else if (once[at]) {
            more[at] = true;
            countOfMore[n] = 2;
        } else {
            once[at] = true;
        }
        batch.emplace_back(n, key);
        if (batch.size() == kEntriesPerBatch) {
            checkBatch();
        }
        return true;
    });
    checkBatch();
    if (!walked) {
        faults.push_back(LibraryIndexName(index) + ": cannot be walked (store error " +
                         std::to_string(LibraryLastErrorCode()) + ")");
        return;
    }
    for (std::size_t at = 1; at < live.size(); ++at) {
        if (!live[at] || (once[at] && !more[at])) {
            continue;
        }
        const auto n = static_cast<int32_t>(at);
        const int entries = more[at] ? countOfMore[n] : 0;
        faults.push_back(RecordName(n) + ": " + std::to_string(entries) + " entries in " +
                         LibraryIndexName(index) + "; expected 1");
    }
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
    int32_t liveCount = 0;
    const std::vector<bool> live = MarkLiveRecords(faults, liveCount);
    const int32_t counted = LibraryRecordCount();
    if (counted != liveCount) {
        faults.push_back("the data header counts " + std::to_string(counted) +
                         " live records; the data file holds " + std::to_string(liveCount));
    }
    for (int index = kIdentityIndex; index <= kLibraryIndexCount; ++index) {
        CheckIndexEntries(index, live, faults);
    }
    RecordReader reader;
    for (std::string& fault : CheckLibraryTexts([&live, &reader](int32_t n) -> const DiscRecord* {
             return IsLive(live, n) ? reader.Read(n) : nullptr;
         })) {
        faults.push_back(std::move(fault));
    }
    return faults;
}
