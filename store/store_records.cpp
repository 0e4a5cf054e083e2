// The record operations: fixed-length records written and read straight in the data file.
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/slot_allocator.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
bool HoldsRecord(RecordStore& store, std::size_t bytes) {
    if (bytes < static_cast<std::size_t>(store.RecordLength())) {
        FailStore(kStoreSystemError);
        return false;
    }
    return true;
}

bool ValidRecordNumber(RecordStore& store, std::int32_t n) {
    // Record numbers come from the caller; a negative one would address the bytes before the
    // file's start.
    if (n < 0 || n > store.Records().slotsUsed) {
        FailStore(kStoreReadPastEnd);
        return false;
    }
    return true;
}
}  // namespace

std::int32_t StoreInsertRecord(RecordStore* store, std::span<const std::uint8_t> record) {
    if (!EnterStoreCall(store) || !HoldsRecord(*store, record.size()) ||
        !MarkChangesPending(*store)) {
        return 0;
    }
    SlotSpace& records = store->Records();
    const std::int32_t oldFreeHead = records.freeHead;
    const std::int32_t n = AllocateSlot(*store, 0);
    if (n == 0) {
        return 0;
    }
    if (!store->dataFile.WriteAt(store->SlotPosition(0, n),
                                 static_cast<std::size_t>(store->RecordLength()), record.data())) {
        if (records.lastFromFreeList) {
            records.freeHead = oldFreeHead;
            ++records.freeCount;
        } else {
            --records.slotsUsed;
        }
        return 0;
    }
    return n;
}

void StoreRemoveRecord(RecordStore* store, std::int32_t recordNumber) {
    if (!EnterStoreCall(store)) {
        return;
    }
    if (recordNumber == 0) {
        FailStore(kStoreRemoveRecordZero);
        return;
    }
    if (!ValidRecordNumber(*store, recordNumber)) {
        return;
    }
    // A removed record carries a non-zero link in its first four bytes; removing it again would
    // loop the free list back on itself.
    std::uint8_t mark[4];
    if (!store->dataFile.ReadAt(store->SlotPosition(0, recordNumber), sizeof mark, mark)) {
        return;
    }
    if (mark[0] != 0 || mark[1] != 0 || mark[2] != 0 || mark[3] != 0) {
        FailStore(kStoreFreeListDamaged);
        return;
    }
    if (MarkChangesPending(*store)) {
        ReleaseSlot(*store, 0, recordNumber);
    }
}

void StoreReadRecord(RecordStore* store, std::int32_t recordNumber,
                     std::span<std::uint8_t> buffer) {
    if (!EnterStoreCall(store) || !HoldsRecord(*store, buffer.size()) ||
        !ValidRecordNumber(*store, recordNumber)) {
        return;
    }
    store->dataFile.ReadAt(store->SlotPosition(0, recordNumber),
                           static_cast<std::size_t>(store->RecordLength()), buffer.data());
}

void StoreWriteRecord(RecordStore* store, std::int32_t recordNumber,
                      std::span<const std::uint8_t> record) {
    if (!EnterStoreCall(store)) {
        return;
    }
    if (recordNumber == 0) {
        FailStore(kStoreWriteRecordZero);
        return;
    }
    // Marked before the write: the caller's index changes that go with the new record follow it,
    // and a crash in between must send the next open to a repair, not leave a store that opens
    // clean with index keys of the old record.
    if (!HoldsRecord(*store, record.size()) || !ValidRecordNumber(*store, recordNumber) ||
        !MarkChangesPending(*store)) {
        return;
    }
    store->dataFile.WriteAt(store->SlotPosition(0, recordNumber),
                            static_cast<std::size_t>(store->RecordLength()), record.data());
}

std::int32_t StoreLiveRecords(RecordStore* store) {
    if (!EnterStoreCall(store)) {
        return 0;
    }
    return store->Records().slotsUsed - store->Records().freeCount;
}
