// Opening a store: reading and checking its headers, and replaying a leftover journal.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "store/data_header.h"
#include "store/header_checks.h"
#include "store/index_header.h"

#include "store/journal_format.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_file_names.h"
#include "store/store_open_internal.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
bool LoadDataHeader(RecordStore& store, const StoreLayout* layout, bool checkLength,
                    bool allowNotClosed) {
    std::uint8_t bytes[kDataHeaderSize];
    if (!store.dataFile.ReadAt(0, sizeof bytes, bytes)) {
        return false;
    }
    const DataHeader header = DecodeDataHeader(bytes);
    // After a crash the headers on disk are older than the records and pages: they are not
    // expected to fit the files, and the mark says so first.
    if (header.inUse != 0 && !allowNotClosed) {
        FailStore(kStoreNotClosedProperly);
        return false;
    }
    if (header.indexCount > kStoreMaxIndexes) {
        FailStore(kStoreTooManyIndexes);
        return false;
    }
    if (layout != nullptr &&
        (header.recordLength != layout->recordLength ||
         static_cast<std::size_t>(header.indexCount) != layout->indexes.size())) {
        FailStore(kStoreDamaged);
        return false;
    }
    // A journal brings its own headers: the ones in the files may be older than the records and
    // pages it puts back, so their lengths are not measured against them.
    const std::int64_t size = checkLength ? store.dataFile.Size() : -1;
    if (StoreFailed()) {
        return false;
    }
    if (!DataHeaderFaults(header, size).empty()) {
        FailStore(kStoreDamaged);
        return false;
    }
    store.indexCount = header.indexCount;
    store.spaces.resize(static_cast<std::size_t>(store.indexCount) + 1);
    SlotSpace& records = store.Records();
    records.freeHead = header.freeHead;
    records.freeCount = header.freeCount;
    records.slotsUsed = header.slotsUsed;
    records.slotSize = header.recordLength;
    // A store opened with its mark set keeps it until its next commit.
    store.changesPending = header.inUse != 0;
    return true;
}

bool LoadIndexHeaders(RecordStore& store, const StoreLayout* layout, bool checkLength) {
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
        if (layout != nullptr) {
            const StoreIndexSpec& spec = layout->indexes[static_cast<std::size_t>(k - 1)];
            if (s.keyLength != spec.keyLength ||
                (header.allowDuplicates != 0) != (spec.allowDuplicates != 0)) {
                FailStore(kStoreDamaged);
                return false;
            }
        }
        if (!IndexHeaderFaults(k, header).empty()) {
            FailStore(kStoreDamaged);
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
    if (checkLength) {
        const std::int64_t size = store.indexFile.Size();
        if (StoreFailed()) {
            return false;
        }
        // A short index file would be zero-filled over pages that hold entries.
        if (!IndexFileLengthFault(size, store.rowSize, store.rowsInIndexFile).empty()) {
            FailStore(kStoreDamaged);
            return false;
        }
    }
    return true;
}

bool OpenJournal(StoreFile& journal, bool readOnly) {
    if (readOnly ? journal.OpenForReading() : journal.Open(false)) {
        return true;
    }
    if (StoreErrorCode() == kStoreFileNotFound) {
        ClearStoreStatus();
    }
    return false;
}

bool ReadStore(RecordStore& store, std::string_view name, StoreFile& journal,
               const StoreLayout* layout, bool allowNotClosed, bool readOnly) {
    const StoreBaseNames bases = SplitStoreName(name);
    store.dataFile = StoreFile(MakeStoreFileName(bases.data, kDataFileExtension));
    store.indexFile = StoreFile(MakeStoreFileName(bases.index, kIndexFileExtension));
    journal = StoreFile(MakeStoreFileName(bases.data, kJournalFileExtension));
    // A journal kept aside stays a refusal until a repair has taken it in its copies.
    std::error_code ignored;
    if (std::filesystem::exists(RefusedJournalName(journal.Path()), ignored)) {
        FailStore(kStoreJournalDamaged);
        return false;
    }
    if (!OpenJournal(journal, readOnly) && StoreFailed()) {
        return false;
    }
    // A journal must be replayed, which a reader cannot do.
    if (readOnly && journal.IsOpen()) {
        FailStore(kStoreNotClosedProperly);
        return false;
    }
    const bool checkLength = !journal.IsOpen();
    // A reader takes no part in the writers' lock of the whole file: it shares the lock on
    // changes for as long as it is open, so that it reads the files only as a commit left them,
    // beside a writer that has the store open.
    const bool dataOpened =
        readOnly ? store.dataFile.OpenForReading() && store.dataFile.LockChanges(false)
                 : store.dataFile.Open(true);
    if (!dataOpened || !LoadDataHeader(store, layout, checkLength, allowNotClosed)) {
        return false;
    }
    const bool indexOpened = store.indexCount == 0 || (readOnly ? store.indexFile.OpenForReading()
                                                                : store.indexFile.Open(false));
    if (!indexOpened) {
        const std::int16_t code = StoreErrorCode();
        if (code != kStoreTooManyOpenFiles && code != kStoreDriveNotReady &&
            code != kStoreIoError && code != kStoreNoPermission) {
            ReplaceStoreError(kStoreNotClosedProperly);
        }
        return false;
    }
    if (store.indexCount > 0 && !LoadIndexHeaders(store, layout, checkLength)) {
        return false;
    }
    return true;
}
}  // namespace

RecordStore* OpenStore(std::string_view name, const StoreLayout* layout, bool allowNotClosed,
                       bool readOnly) {
    auto store = std::make_unique<RecordStore>();
    StoreFile journal;
    if (!ReadStore(*store, name, journal, layout, allowNotClosed, readOnly)) {
        return nullptr;  // the files close with their objects
    }
    store->readOnly = readOnly;
    // A store opened with changes pending (to be rebuilt) is being changed from the start.
    if (!readOnly && store->changesPending) {
        if (!store->dataFile.LockChanges(true)) {
            return nullptr;
        }
        store->changeLocked = true;
    }
    StoreSubsystem& subsystem = Subsystem();
    subsystem.openStores.push_back(store.get());
    if (journal.IsOpen()) {
        const bool empty = journal.Size() == 1;
        if (!empty && !StoreFailed() && !JournalRefusal(journal, store->dataFile).empty() &&
            !StoreFailed()) {
            // Kept whole beside the store for whoever looks into it; replayed it would write
            // another file's images over this one.
            Cache().Forget(*store);
            subsystem.openStores.pop_back();
            journal.Close();
            std::error_code error;
            std::filesystem::rename(journal.Path(), RefusedJournalName(journal.Path()), error);
            FailStore(kStoreJournalDamaged);
            return nullptr;
        }
        const bool replayed = empty || (!StoreFailed() && ReplayJournal(*store, journal));
        if (!replayed) {
            Cache().Forget(*store);
            subsystem.openStores.pop_back();
            if (StoreErrorCode() == kStoreJournalDamaged) {
                // Whole and sealed, yet it names what the store lacks: kept aside as any journal
                // that may not be replayed, so that the next open is not left to try it again and
                // a repair takes it into its copies.
                journal.Close();
                std::error_code error;
                std::filesystem::rename(journal.Path(), RefusedJournalName(journal.Path()), error);
            }
            return nullptr;
        }
        journal.Close();
        journal.Remove();
        ClearStoreStatus();
    }
    store->validityTag = kOpenStoreTag;
    return store.release();
}

RecordStore* StoreOpen(std::string_view name) {
    if (!EnterStoreCall()) {
        return nullptr;
    }
    return OpenStore(name, nullptr, false);
}

RecordStore* StoreOpenShaped(std::string_view name, std::int32_t recordLength,
                             std::span<const StoreIndexSpec> indexes) {
    if (!EnterStoreCall()) {
        return nullptr;
    }
    const StoreLayout layout{recordLength, indexes};
    return OpenStore(name, &layout, false);
}

RecordStore* StoreOpenForReading(std::string_view name, std::int32_t recordLength,
                                 std::span<const StoreIndexSpec> indexes) {
    if (!EnterStoreCall()) {
        return nullptr;
    }
    const StoreLayout layout{recordLength, indexes};
    return OpenStore(name, &layout, false, true);
}
