// Opening a store: reading and checking its headers, and replaying a leftover journal.
#include <algorithm>
#include <memory>

#include "store/data_header.h"
#include "store/index_header.h"
#include "store/journal_format.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_file_names.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
bool CountsInRange(std::int32_t freeHead, std::int32_t freeCount, std::int32_t slotsUsed) {
    // The free list head itself is checked when a slot is taken (kStoreFreeListDamaged).
    (void)freeHead;
    return slotsUsed >= 0 && freeCount >= 0 && freeCount <= slotsUsed;
}

bool LoadDataHeader(RecordStore& store) {
    std::uint8_t bytes[kDataHeaderSize];
    if (!store.dataFile.ReadAt(0, sizeof bytes, bytes)) {
        return false;
    }
    const DataHeader header = DecodeDataHeader(bytes);
    if (header.indexCount > kStoreMaxIndexes) {
        FailStore(kStoreTooManyIndexes);
        return false;
    }
    // A record shorter than the header would put records on top of it.
    if (header.recordLength < kStoreMinRecordLength ||
        !CountsInRange(header.freeHead, header.freeCount, header.slotsUsed)) {
        FailStore(kStoreKeyLengthOutOfRange);
        return false;
    }
    store.indexCount = header.indexCount;
    store.spaces.resize(static_cast<std::size_t>(store.indexCount) + 1);
    SlotSpace& records = store.Records();
    records.freeHead = header.freeHead;
    records.freeCount = header.freeCount;
    records.slotsUsed = header.slotsUsed;
    records.slotSize = header.recordLength;
    return true;
}

bool LoadIndexHeaders(RecordStore& store) {
    store.rowSize = 0;
    store.rowsInIndexFile = 0;
    for (int k = 1; k <= store.indexCount; ++k) {
        SlotSpace& s = store.Index(k);
        s.rowOffset = store.rowSize;
        std::uint8_t bytes[kIndexHeaderSize];
        if (!store.indexFile.ReadAt(s.rowOffset, sizeof bytes, bytes)) {
            return false;
        }
        const IndexHeader header = DecodeIndexHeader(bytes);
        std::int16_t error = 0;
        s.keyLength = KeyLengthForPageSize(header.pageSize, error);
        if (error != 0) {
            FailStore(error);
            return false;
        }
        if (!CountsInRange(header.freeHead, header.freeCount, header.slotsUsed) ||
            header.root < 0 || header.root > header.slotsUsed || header.entryCount < 0) {
            FailStore(kStoreKeyLengthOutOfRange);
            return false;
        }
        s.slotSize = header.pageSize;
        s.freeHead = header.freeHead;
        s.freeCount = header.freeCount;
        s.slotsUsed = header.slotsUsed;
        s.root = header.root;
        s.allowDuplicates = header.allowDuplicates != 0;
        s.entryCount = header.entryCount;
        store.rowSize += header.pageSize;
        store.rowsInIndexFile = std::max(store.rowsInIndexFile, header.slotsUsed);
    }
    return true;
}

bool OpenJournal(StoreFile& journal) {
    if (journal.Open(false)) {
        return true;
    }
    if (StoreErrorCode() == kStoreFileNotFound) {
        ClearStoreStatus();
    }
    return false;
}

bool ReadStore(RecordStore& store, std::string_view name, StoreFile& journal) {
    const StoreBaseNames bases = SplitStoreName(name);
    store.dataFile = StoreFile(MakeStoreFileName(bases.data, kDataFileExtension));
    store.indexFile = StoreFile(MakeStoreFileName(bases.index, kIndexFileExtension));
    journal = StoreFile(MakeStoreFileName(bases.data, kJournalFileExtension));
    if (!OpenJournal(journal) && StoreFailed()) {
        return false;
    }
    if (!store.dataFile.Open(true) || !LoadDataHeader(store)) {
        return false;
    }
    if (store.indexCount > 0 && !store.indexFile.Open(false)) {
        const std::int16_t code = StoreErrorCode();
        if (code != kStoreTooManyOpenFiles && code != kStoreDriveNotReady) {
            ReplaceStoreError(kStoreNotClosedProperly);
        }
        return false;
    }
    if (store.indexCount > 0 && !LoadIndexHeaders(store)) {
        return false;
    }
    std::uint8_t inUse = 0;
    if (!store.dataFile.ReadAt(kInUseOffset, 1, &inUse)) {
        return false;
    }
    if (inUse != 0) {
        FailStore(kStoreNotClosedProperly);
        return false;
    }
    return true;
}
}  // namespace

RecordStore* StoreOpen(std::string_view name) {
    if (!EnterStoreCall()) {
        return nullptr;
    }
    auto store = std::make_unique<RecordStore>();
    StoreFile journal;
    if (!ReadStore(*store, name, journal)) {
        return nullptr;  // the files close with their objects
    }
    store->changesPending = false;
    StoreSubsystem& subsystem = Subsystem();
    subsystem.openStores.push_back(store.get());
    if (journal.IsOpen()) {
        const bool replayed =
            journal.Size() == 1 || (!StoreFailed() && ReplayJournal(*store, journal));
        if (!replayed) {
            Cache().Forget(*store);
            subsystem.openStores.pop_back();
            return nullptr;
        }
        journal.Close();
        journal.Remove();
        ClearStoreStatus();
    }
    store->validityTag = kOpenStoreTag;
    return store.release();
}
