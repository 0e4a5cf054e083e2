/*
 * Hands out and takes back numbered slots in one space of an open store, keeping each space's
 * free-list head, free count and used count in its SlotSpace, and marks the store as changing
 * before its first write. AllocateSlot pops the free list's head or, when the list is empty,
 * appends a slot (and, for an index, a zeroed row of the index file); ReleaseSlot pushes a slot
 * onto the list. MarkChangesPending must come before either in a changing operation, since it
 * takes the change lock and sets the data file's inUse byte.
 */
#include "store/slot_allocator.h"

#include "store/data_header.h"
#include "store/little_endian.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_status.h"

std::int32_t AllocateSlot(RecordStore& store, int space) {
    SlotSpace& s = store.spaces[static_cast<std::size_t>(space)];
    s.headerChanged = true;
    // An empty free list: the space grows by one slot, numbered one past the highest handed out.
    if (s.freeHead == -1) {
        s.lastFromFreeList = false;
        if (s.slotsUsed == INT32_MAX) {
            FailStore(kStoreDiskFull);
            return 0;
        }
        ++s.slotsUsed;
        // One index file row holds one page of every index, so a new row is needed only when this
        // index outgrows the rows already there; with rowsInIndexFile 3 the new slot is 4 and its
        // row starts at 4 * rowSize. A failed fill takes the count back.
        if (space > 0 && s.slotsUsed > store.rowsInIndexFile) {
            const std::int64_t rowStart =
                static_cast<std::int64_t>(store.rowsInIndexFile + 1) * store.rowSize;
            if (!store.indexFile.ZeroFill(rowStart, static_cast<std::size_t>(store.rowSize))) {
                --s.slotsUsed;
                return 0;
            }
            ++store.rowsInIndexFile;
        }
        return s.slotsUsed;
    }
    const std::int32_t head = s.freeHead;
    // A count that runs out before the list does means the list loops back on itself.
    if (head <= 0 || head > s.slotsUsed || s.freeCount <= 0) {
        FailStore(kStoreFreeListDamaged);
        return 0;
    }
    std::uint8_t link[4];
    if (!store.FileOfSpace(space).ReadAt(store.SlotPosition(space, head), sizeof link, link)) {
        return 0;
    }
    const std::int32_t next = LoadInt32(link);
    // -1 ends the list and 0 is never a slot, so any other link must lie in 1..slotsUsed.
    if (next == 0 || next > s.slotsUsed || next < -1) {
        FailStore(kStoreFreeListDamaged);
        return 0;
    }
    s.freeHead = next;
    s.lastFromFreeList = true;
    --s.freeCount;
    return head;
}

bool ReleaseSlot(RecordStore& store, int space, std::int32_t slot) {
    SlotSpace& s = store.spaces[static_cast<std::size_t>(space)];
    s.headerChanged = true;
    std::uint8_t link[4];
    // The old head goes into the released slot first; if that write fails, head and count stay as
    // they were.
    StoreInt32(link, s.freeHead);
    if (!store.FileOfSpace(space).WriteAt(store.SlotPosition(space, slot), sizeof link, link)) {
        return false;
    }
    s.freeHead = slot;
    ++s.freeCount;
    return true;
}

bool MarkChangesPending(RecordStore& store) {
    if (store.readOnly) {
        FailStore(kStoreNoPermission);
        return false;
    }
    // Only the first change after an open or commit takes the lock and writes inUse; later ones
    // return here.
    if (store.changesPending) {
        return true;
    }
    // Readers of the committed files wait from here until the commit.
    if (!store.changeLocked) {
        if (!store.dataFile.LockChanges(true)) {
            return false;
        }
        store.changeLocked = true;
    }
    const std::uint8_t one = 1;
    if (!store.dataFile.WriteAt(kInUseOffset, 1, &one)) {
        return false;
    }
    store.changesPending = true;
    return true;
}
