// Starting and stopping the subsystem, creating, committing and closing stores.
#include <algorithm>
#include <fstream>
#include <string>

#include "store/data_header.h"
#include "store/index_header.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_file_names.h"
#include "store/store_headers.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
// What the cache must leave free is compared with the machine's whole memory, not with what is
// available at this moment: available memory moves by megabytes between two readings on a busy
// machine, and the caller measured it a moment earlier, so a comparison with it would refuse
// start-up at random. A request that no machine state could meet is refused.
std::int64_t TotalMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    std::int64_t kib = 0;
    std::string unit;
    while (meminfo >> label >> kib >> unit) {
        if (label == "MemTotal:") {
            return kib * 1024;
        }
    }
    return -1;
}

bool CreateDataFile(RecordStore& store) {
    if (!store.dataFile.Create()) {
        return false;
    }
    const bool written =
        store.dataFile.ZeroFill(0, static_cast<std::size_t>(store.RecordLength())) &&
        WriteDataHeader(store);
    const bool closed = store.dataFile.Close();
    return written && closed;
}

bool CreateIndexFile(RecordStore& store, std::span<const StoreIndexSpec> indexes) {
    if (!store.indexFile.Create()) {
        return false;
    }
    bool ok = true;
    for (int k = 1; k <= store.indexCount && ok; ++k) {
        const std::size_t pair = static_cast<std::size_t>(k - 1);
        const StoreIndexSpec spec = pair < indexes.size() ? indexes[pair] : StoreIndexSpec{};
        if (spec.keyLength == 0 || spec.keyLength > kStoreMaxKeyLength) {
            FailStore(kStoreBadKeyLength);
            ok = false;
            break;
        }
        SlotSpace& s = store.Index(k);
        s.keyLength = spec.keyLength;
        s.slotSize = PageSizeForKeyLength(spec.keyLength);
        s.rowOffset = store.rowSize;
        store.rowSize += s.slotSize;
        s.allowDuplicates = spec.allowDuplicates != 0;
        s.headerChanged = true;
    }
    ok = ok && store.indexFile.ZeroFill(0, static_cast<std::size_t>(store.rowSize));
    for (int k = 1; k <= store.indexCount && ok; ++k) {
        ok = WriteIndexHeader(store, k);
    }
    const bool closed = store.indexFile.Close();
    return ok && closed;
}
}  // namespace

std::int32_t StoreStartup(std::int64_t memoryToKeepFree) {
    ClearStoreStatus();
    StoreSubsystem& subsystem = Subsystem();
    if (subsystem.started) {
        FailStore(kStoreAlreadyStarted);
        return 0;
    }
    subsystem.openStores.clear();
    const std::int64_t total = TotalMemory();
    if (total >= 0 && memoryToKeepFree > total) {
        FailStore(kStoreTooFewBuffers);
        return 0;
    }
    subsystem.cache = std::make_unique<PageCache>(subsystem.pageBuffers);
    subsystem.started = true;
    return subsystem.cache->BufferCount();
}

void StoreShutdown() {
    if (!EnterStoreCall()) {
        return;
    }
    StoreSubsystem& subsystem = Subsystem();
    std::int16_t firstError = 0;
    // Copied: closing takes each store out of the list.
    const std::vector<RecordStore*> stores = subsystem.openStores;
    for (RecordStore* store : stores) {
        ClearStoreStatus();
        RecordStore* handle = store;
        if (!CloseStore(handle) && firstError == 0) {
            firstError = StoreErrorCode();
        }
    }
    ClearStoreStatus();
    if (firstError != 0) {
        FailStore(firstError);
        return;
    }
    subsystem.started = false;
    subsystem.cache.reset();
}

void StoreCreate(std::string_view name, std::int32_t recordLength, std::int16_t indexCount,
                 std::span<const StoreIndexSpec> indexes) {
    if (!EnterStoreCall()) {
        return;
    }
    if (recordLength < kStoreMinRecordLength) {
        ReplaceStoreError(kStoreRecordTooShort);
    }
    if (indexCount < 0 || indexCount > kStoreMaxIndexes) {
        ReplaceStoreError(kStoreBadIndexCount);
    }
    if (StoreFailed()) {
        return;
    }
    const StoreBaseNames bases = SplitStoreName(name);
    RecordStore store;
    store.dataFile = StoreFile(MakeStoreFileName(bases.data, kDataFileExtension));
    store.indexFile = StoreFile(MakeStoreFileName(bases.index, kIndexFileExtension));
    StoreFile journal(MakeStoreFileName(bases.data, kJournalFileExtension));

    // Replacing the files of a store that another program has open would pull its data away
    // under it.
    if (store.dataFile.IsLockedElsewhere()) {
        FailStore(kStoreAccessRefused);
        return;
    }
    store.indexFile.Remove();
    journal.Remove();
    store.dataFile.Remove();
    ClearStoreStatus();

    store.indexCount = indexCount;
    store.spaces.resize(static_cast<std::size_t>(indexCount) + 1);
    store.Records().slotSize = recordLength;
    if (!CreateDataFile(store)) {
        store.dataFile.Close();
        store.dataFile.Remove();
        return;
    }
    if (indexCount > 0 && !CreateIndexFile(store, indexes)) {
        const std::int16_t code = StoreErrorCode();
        store.indexFile.Close();
        store.indexFile.Remove();
        store.dataFile.Remove();
        ReplaceStoreError(code);
    }
}

namespace {
// The files are whole again: readers may read them.
void EndChanges(RecordStore& store) {
    if (store.changeLocked && !store.changesPending) {
        store.dataFile.UnlockChanges();
        store.changeLocked = false;
    }
}
}  // namespace

bool StoreLockForChange(RecordStore* store) {
    if (!EnterStoreCall(store)) {
        return false;
    }
    if (store->readOnly) {
        FailStore(kStoreNoPermission);
        return false;
    }
    if (!store->changeLocked) {
        if (!store->dataFile.LockChanges(true)) {
            return false;
        }
        store->changeLocked = true;
    }
    return true;
}

void StoreUnlockUnchanged(RecordStore* store) {
    if (EnterStoreCall(store)) {
        EndChanges(*store);
    }
}

void StoreCommit(RecordStore* store) {
    if (!EnterStoreCall(store)) {
        return;
    }
    if (!store->changesPending) {
        EndChanges(*store);
        return;
    }
    // The index file is made durable before the data header says the store is consistent, so
    // that a crash in between leaves the store marked as not closed properly rather than
    // silently missing pages.
    const bool ok = Cache().WriteBack(*store, false) && WriteChangedIndexHeaders(*store) &&
                    (store->indexCount == 0 || store->indexFile.Commit()) &&
                    WriteDataHeader(*store) && store->dataFile.Commit();
    if (ok) {
        store->changesPending = false;
        EndChanges(*store);
    }
}

bool CloseStore(RecordStore*& store) {
    StoreSubsystem& subsystem = Subsystem();
    auto place = std::find(subsystem.openStores.begin(), subsystem.openStores.end(), store);
    if (place == subsystem.openStores.end()) {
        FailStore(kStoreNotOpen);
        return false;
    }
    if (store->indexCount > 0 &&
        !(Cache().WriteBack(*store, true) && WriteChangedIndexHeaders(*store))) {
        return false;
    }
    // Without a change since the open or the last commit the header on disk is the one in memory;
    // leaving it alone keeps a store that is only read (or only checked) unwritten.
    if (store->changesPending && !WriteDataHeader(*store)) {
        return false;
    }
    return ReleaseStore(store);
}

bool ReleaseStore(RecordStore*& store) {
    StoreSubsystem& subsystem = Subsystem();
    auto place = std::find(subsystem.openStores.begin(), subsystem.openStores.end(), store);
    Cache().Forget(*store);
    bool closed = true;
    if (store->indexCount > 0) {
        closed = store->indexFile.Close() && closed;
    }
    closed = store->dataFile.Close() && closed;
    if (place != subsystem.openStores.end()) {
        subsystem.openStores.erase(place);
    }
    store->validityTag = 0;
    delete store;
    store = nullptr;
    if (!closed) {
        ReplaceStoreError(kStoreCloseFailed);
        return false;
    }
    return true;
}

void StoreAbandon(RecordStore*& store) {
    if (!EnterStoreCall(store)) {
        return;
    }
    ReleaseStore(store);
}

void StoreClose(RecordStore*& store) {
    if (!EnterStoreCall(store)) {
        return;
    }
    CloseStore(store);
}

std::int16_t StoreIndexCount(RecordStore* store) {
    if (!EnterStoreCall(store)) {
        return 0;
    }
    return static_cast<std::int16_t>(store->indexCount);
}
