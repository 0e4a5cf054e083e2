/*
 * Wraps the store's record and index calls for the library. Before a change reaches the store, it
 * may be failed on purpose by a planned fault from a static list: PlanLibraryStoreFault adds
 * faults, ClearLibraryStoreFaults drops them, and TakesPlannedFault spends them. After each store
 * call, Reported copies the store's status into lastError, which LastError and SetLastError share
 * with callers. Writes of records that pass the record check are counted per store. Reads, lookups
 * and IndexCount never take a planned fault.
 */
#include "library/library_store_calls.h"

#include <algorithm>
#include <vector>

#include "library/disc_keys.h"
#include "library/record_check.h"

namespace {

struct PlannedFault {
    LibraryStoreCall call;
    int index;
    // Set from the occurrence asked for, less one: occurrence 3 lets two matching calls through
    // and fails the third.
    int remaining;  // calls to let through before this one fails
    int16_t code;
};

std::vector<PlannedFault>& PlannedFaults() {
    static std::vector<PlannedFault> faults;
    return faults;
}

// Zero after a successful store call, the store's code after a failed one, or the code of the
// planned fault that took the call.
int32_t lastError = 0;

// The sound records written, to the store the last record write went to.
RecordStore* soundWritesStore = nullptr;
// Counts writes to soundWritesStore only; it starts again from zero when a write goes to another
// store.
uint64_t soundWrites = 0;

// Counts `bytes`, just handed to `store`, when the record check finds nothing wrong with them.
void CountIfSound(RecordStore* store, const DiscRecordBytes& bytes) {
    if (store != soundWritesStore) {
        soundWritesStore = store;
        soundWrites = 0;
    }
    if (DiscRecordFaults(bytes).empty()) {
        ++soundWrites;
    }
}

// True (with lastError set) when a planned fault takes this call.
bool TakesPlannedFault(LibraryStoreCall call, int index) {
    auto& faults = PlannedFaults();
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        // A fault planned with index 0 matches every index. Record calls always pass 0, so for
        // them only the kind of call decides.
        if (it->call != call || (it->index != 0 && it->index != index)) {
            continue;
        }
        if (it->remaining > 0) {
            --it->remaining;
            continue;
        }
        lastError = it->code;
        // The fault is spent after it fires once. The function returns straight away, so the loop
        // never uses the erased iterator.
        faults.erase(it);
        return true;
    }
    return false;
}

bool Reported() {
    const StoreStatus& status = LastStoreStatus();
    lastError = status.ok ? 0 : status.errorCode;
    return status.ok;
}

}  // namespace

void PlanLibraryStoreFault(LibraryStoreCall call, int index, int occurrence, int16_t code) {
    // An occurrence below 1 counts as 1, so the next matching call fails.
    PlannedFaults().push_back({call, index, std::max(occurrence, 1) - 1, code});
}

void ClearLibraryStoreFaults() {
    PlannedFaults().clear();
}

namespace LibraryStoreCalls {

int32_t LastError() {
    return lastError;
}

void SetLastError(int32_t code) {
    lastError = code;
}

uint64_t SoundRecordWrites(RecordStore* store) {
    return store == soundWritesStore ? soundWrites : 0;
}

bool InsertRecord(RecordStore* store, const DiscRecord& record, int32_t& recordNumber) {
    if (TakesPlannedFault(LibraryStoreCall::insertRecord, 0)) {
        return false;
    }
    const DiscRecordBytes bytes = SerializeDiscRecord(record);
    recordNumber = StoreInsertRecord(store, bytes);
    const bool stored = Reported();
    // The status is taken before counting, so lastError reflects the store's insert.
    CountIfSound(store, bytes);
    return stored;
}

bool RemoveRecord(RecordStore* store, int32_t recordNumber) {
    if (TakesPlannedFault(LibraryStoreCall::removeRecord, 0)) {
        return false;
    }
    StoreRemoveRecord(store, recordNumber);
    return Reported();
}

bool WriteRecord(RecordStore* store, int32_t recordNumber, const DiscRecord& record) {
    if (TakesPlannedFault(LibraryStoreCall::writeRecord, 0)) {
        return false;
    }
    const DiscRecordBytes bytes = SerializeDiscRecord(record);
    StoreWriteRecord(store, recordNumber, bytes);
    const bool written = Reported();
    CountIfSound(store, bytes);
    return written;
}

bool ReadRecord(RecordStore* store, int32_t recordNumber, DiscRecordBytes& bytes) {
    StoreReadRecord(store, recordNumber, bytes);
    return Reported();
}

bool InsertEntry(RecordStore* store, int index, int32_t recordNumber, const std::string& key) {
    if (TakesPlannedFault(LibraryStoreCall::insertEntry, index)) {
        return false;
    }
    StoreInsertEntry(store, index, recordNumber, key);
    return Reported();
}

bool RemoveEntry(RecordStore* store, int index, int32_t recordNumber, const std::string& key) {
    if (TakesPlannedFault(LibraryStoreCall::removeEntry, index)) {
        return false;
    }
    StoreRemoveEntry(store, index, recordNumber, key);
    return Reported();
}

bool LocateEntry(RecordStore* store, int index, const std::string& key, int32_t& recordNumber) {
    recordNumber = StoreLocateEntry(store, index, key);
    return Reported();
}

int IndexCount(RecordStore* store) {
    const int count = StoreIndexCount(store);
    Reported();
    // The store's count is capped at the library's own number of indexes.
    return std::min(count, kLibraryIndexCount);
}

}  // namespace LibraryStoreCalls
