// The record operations: fixed-length records written and read straight in the data file.
#include <vector>

#include "store/little_endian.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/slot_allocator.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
// The first bytes of a slot: 0 in a live record, the free-list link in a removed one.
constexpr std::size_t kRecordMarkSize = 4;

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

// Puts a new record in slot n so that it only becomes live once it is whole. The kernel may cut a
// write that spans a page boundary short when the process is killed, and a repair counts every
// slot whose first four bytes are 0 as a live record: written in one go, a cut record would come
// back as the removed record it replaced with a new head, or as a part-record padded with zeros.
// So the record goes in first under a removed mark (the slot's own free-list link, or -1 for a
// slot past the end), and its first four bytes follow in a write of their own.
bool WriteNewRecord(RecordStore& store, std::int32_t n, std::span<const std::uint8_t> record,
                    std::int32_t removedMark) {
    const std::int64_t position = store.SlotPosition(0, n);
    std::vector<std::uint8_t> staged(record.begin(), record.begin() + store.RecordLength());
    StoreInt32(staged.data(), removedMark);
    return store.dataFile.WriteAt(position, staged.size(), staged.data()) &&
           store.dataFile.WriteAt(position, kRecordMarkSize, record.data());
}

// Adding many discs in one transaction writes hundreds of megabytes that the commit's fsync would
// otherwise wait for all at once (a third of the time of adding 100,000 discs); handed to the disk
// in runs as they are written, most of them are there by the commit.
constexpr std::int64_t kWritebackRun = 8 << 20;

// Pages are handed over only when whole: the next record is written into the last, part-filled
// page, and a write to a page on its way to the disk waits for it.
constexpr std::int64_t kFilePageSize = 4096;

void StartWritebackOfAddedRecords(RecordStore& store, std::int32_t n) {
    const std::int64_t end = store.SlotPosition(0, n + 1) / kFilePageSize * kFilePageSize;
    // Runs start at the first record added since the open (what was there is on the disk already),
    // and again where the file was cut back to.
    if (store.writebackStartedTo < 0 || end < store.writebackStartedTo) {
        store.writebackStartedTo = store.SlotPosition(0, n) / kFilePageSize * kFilePageSize;
    }
    if (end - store.writebackStartedTo >= kWritebackRun) {
        store.dataFile.StartWriteback(store.writebackStartedTo, end - store.writebackStartedTo);
        store.writebackStartedTo = end;
    }
}
}  // namespace

std::int32_t StoreInsertRecord(RecordStore* store, std::span<const std::uint8_t> record) {
    if (!EnterStoreCall(store)) {
        return 0;
    }
    ++store->recordWrites;
    if (!HoldsRecord(*store, record.size()) || !MarkChangesPending(*store)) {
        return 0;
    }
    SlotSpace& records = store->Records();
    const std::int32_t oldFreeHead = records.freeHead;
    const std::int32_t n = AllocateSlot(*store, 0);
    if (n == 0) {
        return 0;
    }
    // A slot from the free list keeps its link until the record is whole, so that a failed write
    // leaves the list as it was.
    const std::int32_t removedMark = records.lastFromFreeList ? records.freeHead : -1;
    if (!WriteNewRecord(*store, n, record, removedMark)) {
        if (records.lastFromFreeList) {
            records.freeHead = oldFreeHead;
            ++records.freeCount;
        } else {
            --records.slotsUsed;
            // A whole record past the count would make the next open take the header for wrong.
            store->dataMap.Forget();
            store->dataFile.TruncateAt(store->SlotPosition(0, n));
        }
        return 0;
    }
    if (!records.lastFromFreeList) {
        StartWritebackOfAddedRecords(*store, n);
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
    const std::int64_t position = store->SlotPosition(0, recordNumber);
    const auto length = static_cast<std::size_t>(store->RecordLength());
    if (!store->dataMap.Read(store->dataFile.Descriptor(), position, length, buffer.data())) {
        store->dataFile.ReadAt(position, length, buffer.data());
    }
}

void StoreWriteRecord(RecordStore* store, std::int32_t recordNumber,
                      std::span<const std::uint8_t> record) {
    if (!EnterStoreCall(store)) {
        return;
    }
    ++store->recordWrites;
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

std::uint64_t StoreRecordWrites(RecordStore* store) {
    // A question about the store that leaves the last call's status as it was.
    return IsOpenStore(store) ? store->recordWrites : 0;
}

std::int32_t StoreLiveRecords(RecordStore* store) {
    if (!EnterStoreCall(store)) {
        return 0;
    }
    return store->Records().slotsUsed - store->Records().freeCount;
}
