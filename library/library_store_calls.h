#pragma once
// The library's calls into the record store, each reporting success and leaving the store's code
// in LibraryStoreCalls::lastError. Tests can plan a failure of any of them (the seam below) to
// prove that the library cleans up after every step that can fail.
#include <cstdint>
#include <string>

#include "library/disc_record.h"
#include "store/record_store.h"

enum class LibraryStoreCall { insertRecord, removeRecord, writeRecord, insertEntry, removeEntry };

// The `occurrence`-th call (1 = the next) of `call` on `index` (0: any index; record calls have
// none) fails with `code` without reaching the store. Planned faults add up until cleared.
void PlanLibraryStoreFault(LibraryStoreCall call, int index, int occurrence, int16_t code);
void ClearLibraryStoreFaults();

// Clears planned faults when a test scope ends.
class ScopedLibraryStoreFaults {
  public:
    ScopedLibraryStoreFaults() = default;
    ~ScopedLibraryStoreFaults() { ClearLibraryStoreFaults(); }
    ScopedLibraryStoreFaults(const ScopedLibraryStoreFaults&) = delete;
    ScopedLibraryStoreFaults& operator=(const ScopedLibraryStoreFaults&) = delete;
};

namespace LibraryStoreCalls {

// The code of the last call; 0 when it succeeded.
int32_t LastError();
void SetLastError(int32_t code);

// How many records InsertRecord and WriteRecord handed to `store` that pass the record check
// (record_check.h), counted from when calls went to this store after calls to another one. Held
// against StoreRecordWrites, it tells whether every record written to the store was checked sound.
uint64_t SoundRecordWrites(RecordStore* store);

bool InsertRecord(RecordStore* store, const DiscRecord& record, int32_t& recordNumber);
bool RemoveRecord(RecordStore* store, int32_t recordNumber);
bool WriteRecord(RecordStore* store, int32_t recordNumber, const DiscRecord& record);
bool ReadRecord(RecordStore* store, int32_t recordNumber, DiscRecordBytes& bytes);
bool InsertEntry(RecordStore* store, int index, int32_t recordNumber, const std::string& key);
bool RemoveEntry(RecordStore* store, int index, int32_t recordNumber, const std::string& key);
bool LocateEntry(RecordStore* store, int index, const std::string& key, int32_t& recordNumber);
// The indexes the library uses: the store's count, at most the library's four.
int IndexCount(RecordStore* store);

}  // namespace LibraryStoreCalls
