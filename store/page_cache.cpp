/*
 * Holds the index pages of every open store in buffers kept in order of last use by a doubly
 * linked list beside them, and finds a cached page through one table per store and index that maps
 * page number to buffer. Fetch, New and Place each take the oldest buffer, write it back if dirty,
 * claim it for the page and make it newest. Emptied buffers are moved to the oldest end so they
 * are reused first. WriteBack and Forget touch one store's buffers only.
 */
#include "store/page_cache.h"

#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/slot_allocator.h"
#include "store/store_status.h"

// Creates an empty table on first use; appending one can move the others, so an earlier returned
// reference must not be held across a later call.
std::vector<int>& PageCache::SlotsOf(const RecordStore* owner, int index) {
    for (PageTable& table : tables_) {
        if (table.owner == owner && table.index == index) {
            return table.slotOfPage;
        }
    }
    tables_.push_back(PageTable{owner, index, {}});
    return tables_.back().slotOfPage;
}

// Pages are numbered from 1, so page 0, a negative number or one past the table's end reads as not
// cached.
int PageCache::SlotOf(const RecordStore* owner, int index, std::int32_t pageNumber) {
    for (const PageTable& table : tables_) {
        if (table.owner == owner && table.index == index) {
            const auto n = static_cast<std::size_t>(pageNumber);
            return pageNumber > 0 && n < table.slotOfPage.size() ? table.slotOfPage[n] : -1;
        }
    }
    return -1;
}

// Slots are pushed in order, so slot 0 starts as the oldest and is the first victim; every slot is
// in the list from the start.
PageCache::PageCache(int bufferCount) {
    slots_.resize(static_cast<std::size_t>(bufferCount));
    links_.resize(static_cast<std::size_t>(bufferCount));
    for (int i = 0; i < bufferCount; ++i) {
        PushNewest(i);
    }
    packed_.resize(PackedPageBytes(kMaxEntriesPerPage, 128) + 64);
}

CachedPage& PageCache::Buffer(int slot) {
    auto& buffer = slots_[static_cast<std::size_t>(slot)];
    if (!buffer) {
        buffer = std::make_unique<CachedPage>();
        buffer->slot = slot;
    }
    return *buffer;
}

// A newer of -1 marks the newest slot and an older of -1 the oldest, so unlinking an end moves
// newest_ or oldest_.
void PageCache::Unlink(int slot) {
    Link& p = links_[static_cast<std::size_t>(slot)];
    if (p.newer >= 0) {
        links_[static_cast<std::size_t>(p.newer)].older = p.older;
    } else {
        newest_ = p.older;
    }
    if (p.older >= 0) {
        links_[static_cast<std::size_t>(p.older)].newer = p.newer;
    } else {
        oldest_ = p.newer;
    }
    p.newer = p.older = -1;
}

void PageCache::PushNewest(int slot) {
    Link& p = links_[static_cast<std::size_t>(slot)];
    p.older = newest_;
    p.newer = -1;
    if (newest_ >= 0) {
        links_[static_cast<std::size_t>(newest_)].newer = slot;
    }
    newest_ = slot;
    if (oldest_ < 0) {
        oldest_ = slot;
    }
}

void PageCache::Touch(int slot) {
    if (newest_ != slot) {
        Unlink(slot);
        PushNewest(slot);
    }
}

// Every caller empties the slot through Evict first, so no older mapping of it is left. The table
// grows with -1 entries: claiming page 5 of an empty table into slot s gives [-1,-1,-1,-1,-1,s].
void PageCache::Claim(int slot, RecordStore& store, int index, std::int32_t pageNumber) {
    CachedPage& p = Buffer(slot);
    p.owner = &store;
    p.indexNumber = index;
    p.pageNumber = pageNumber;
    p.dirty = false;
    std::vector<int>& slots = SlotsOf(&store, index);
    const auto n = static_cast<std::size_t>(pageNumber);
    if (n >= slots.size()) {
        slots.resize(n + 1, -1);
    }
    slots[n] = slot;
}

// Clears the table entry only when it still points at this slot; the buffer stays allocated and in
// the use list.
void PageCache::Release(int slot) {
    if (!slots_[static_cast<std::size_t>(slot)]) {
        return;  // never used
    }
    CachedPage& p = *slots_[static_cast<std::size_t>(slot)];
    if (p.owner != nullptr) {
        std::vector<int>& slots = SlotsOf(p.owner, p.indexNumber);
        const auto n = static_cast<std::size_t>(p.pageNumber);
        if (n < slots.size() && slots[n] == slot) {
            slots[n] = -1;
        }
    }
    p.owner = nullptr;
    p.dirty = false;
}

// pagesWritten_ counts every attempt, failed ones included; packing goes through the shared
// packed_ buffer.
bool PageCache::WritePage(CachedPage& page) {
    RecordStore& store = *page.owner;
    const int keyLength = store.Index(page.indexNumber).keyLength;
    const std::size_t bytes = PackPage(page.page, keyLength, packed_);
    ++pagesWritten_;
    // A page whose write failed stays dirty: dropping it would let a later commit that succeeds
    // report a store whose index silently lacks the change.
    if (!store.indexFile.WriteAt(store.SlotPosition(page.indexNumber, page.pageNumber), bytes,
                                 packed_.data())) {
        return false;
    }
    page.dirty = false;
    return true;
}

bool PageCache::Evict(int slot) {
    if (!slots_[static_cast<std::size_t>(slot)]) {
        return true;  // never used
    }
    CachedPage& p = *slots_[static_cast<std::size_t>(slot)];
    if (p.owner != nullptr && p.dirty && !WritePage(p)) {
        return false;
    }
    Release(slot);
    return true;
}

int PageCache::Victim() {
    return oldest_;
}

// Page numbers outside 1..slotsUsed are refused before anything is evicted. The victim is emptied
// before the read, so a failed read or unpack leaves that slot free.
CachedPage* PageCache::Fetch(RecordStore& store, int index, std::int32_t pageNumber) {
    if (const int found = SlotOf(&store, index, pageNumber); found >= 0) {
        Touch(found);
        return slots_[static_cast<std::size_t>(found)].get();
    }
    const SlotSpace& space = store.Index(index);
    if (pageNumber <= 0 || pageNumber > space.slotsUsed) {
        FailStore(kStorePageDamaged);
        return nullptr;
    }
    const int slot = Victim();
    if (!Evict(slot)) {
        return nullptr;
    }
    if (!store.indexFile.ReadAt(store.SlotPosition(index, pageNumber),
                                static_cast<std::size_t>(space.slotSize), packed_.data())) {
        return nullptr;
    }
    ++pagesRead_;
    CachedPage& p = Buffer(slot);
    const std::span<const std::uint8_t> bytes(packed_.data(),
                                              static_cast<std::size_t>(space.slotSize));
    if (UnpackPage(bytes, space.keyLength, space.slotsUsed, p.page) != PageFault::kNone) {
        FailStore(kStorePageDamaged);
        return nullptr;
    }
    Claim(slot, store, index, pageNumber);
    Touch(slot);
    return &p;
}

// Evicts before allocating, so when AllocateSlot fails (page number 0) the victim's buffer is
// already written and empty.
CachedPage* PageCache::New(RecordStore& store, int index) {
    const int slot = Victim();
    if (!Evict(slot)) {
        return nullptr;
    }
    const std::int32_t pageNumber = AllocateSlot(store, index);
    if (pageNumber == 0) {
        return nullptr;
    }
    Claim(slot, store, index, pageNumber);
    Touch(slot);
    return slots_[static_cast<std::size_t>(slot)].get();
}

// No range check and no read: the buffer keeps what its earlier page left until the caller sets
// it.
CachedPage* PageCache::Place(RecordStore& store, int index, std::int32_t pageNumber) {
    if (const int found = SlotOf(&store, index, pageNumber); found >= 0) {
        Touch(found);
        return slots_[static_cast<std::size_t>(found)].get();
    }
    const int slot = Victim();
    if (!Evict(slot)) {
        return nullptr;
    }
    Claim(slot, store, index, pageNumber);
    Touch(slot);
    return slots_[static_cast<std::size_t>(slot)].get();
}

bool PageCache::Discard(RecordStore& store, int index, std::int32_t pageNumber) {
    const int found = SlotOf(&store, index, pageNumber);
    if (found < 0) {
        return false;
    }
    Release(found);
    MoveFreeSlotsToOldEnd();
    return true;
}

// The buffer is emptied only after the index's free list takes the page back; on failure the page
// stays cached.
bool PageCache::Free(CachedPage& page) {
    if (!ReleaseSlot(*page.owner, page.indexNumber, page.pageNumber)) {
        return false;
    }
    Release(page.slot);
    MoveFreeSlotsToOldEnd();
    return true;
}

// Walks oldest to newest and returns at the first failed write, leaving the store's later dirty
// pages unwritten and unreleased.
bool PageCache::WriteBack(RecordStore& store, bool drop) {
    for (int slot = oldest_; slot >= 0;) {
        const int next = links_[static_cast<std::size_t>(slot)].newer;
        if (!slots_[static_cast<std::size_t>(slot)]) {
            slot = next;
            continue;
        }
        CachedPage& p = *slots_[static_cast<std::size_t>(slot)];
        if (p.owner == &store) {
            if (p.dirty && !WritePage(p)) {
                return false;
            }
            if (drop) {
                Release(slot);
            }
        }
        slot = next;
    }
    if (drop) {
        MoveFreeSlotsToOldEnd();
    }
    return true;
}

// Dirty pages are dropped unwritten, and the store's tables are erased so a later store at the
// same address starts with none.
void PageCache::Forget(RecordStore& store) {
    for (auto& p : slots_) {
        if (p && p->owner == &store) {
            Release(p->slot);
        }
    }
    std::erase_if(tables_, [&store](const PageTable& table) { return table.owner == &store; });
}

void PageCache::MoveFreeSlotsToOldEnd() {
    // Walk from the newest end, moving each free slot past the oldest: the free ones end up at the
    // old end in their former order and are taken first.
    std::vector<int> freeSlots;
    for (int slot = newest_; slot >= 0; slot = links_[static_cast<std::size_t>(slot)].older) {
        const auto& buffer = slots_[static_cast<std::size_t>(slot)];
        if (!buffer || buffer->owner == nullptr) {
            freeSlots.push_back(slot);
        }
    }
    for (const int slot : freeSlots) {
        Unlink(slot);
        Link& p = links_[static_cast<std::size_t>(slot)];
        p.newer = oldest_;
        p.older = -1;
        if (oldest_ >= 0) {
            links_[static_cast<std::size_t>(oldest_)].older = slot;
        }
        oldest_ = slot;
        // newest_ is -1 here only when this slot was the one slot in the list.
        if (newest_ < 0) {
            newest_ = slot;
        }
    }
}
