#include "store/btree_search.h"

#include <algorithm>
#include <cstring>

#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

int CompareEntries(std::string_view keyA, std::string_view keyB, std::int32_t recordA,
                   std::int32_t recordB, bool duplicates) {
    const std::size_t common = std::min(keyA.size(), keyB.size());
    const int bytes = common == 0 ? 0 : std::memcmp(keyA.data(), keyB.data(), common);
    if (bytes != 0) {
        return bytes < 0 ? -1 : 1;
    }
    if (keyA.size() != keyB.size()) {
        return keyA.size() < keyB.size() ? -1 : 1;
    }
    if (!duplicates || recordA == recordB) {
        return 0;
    }
    return recordA < recordB ? -1 : 1;
}

PageSearch SearchPage(const IndexPage& page, std::string_view key, std::int32_t record,
                      bool duplicates) {
    PageSearch s;
    s.hi = page.count;
    while (s.lo <= s.hi) {
        s.mid = (s.lo + s.hi) / 2;
        const PageEntry& e = page.entry[s.mid];
        const int c = CompareEntries(key, e.Key(), record, e.record, duplicates);
        if (c <= 0) {
            s.hi = s.mid - 1;
        }
        if (c >= 0) {
            s.lo = s.mid + 1;
        }
    }
    return s;
}

bool Locate(RecordStore& store, int index, std::string_view key, std::int32_t& record) {
    SlotSpace& space = store.Index(index);
    IndexCursor& cursor = space.cursor;
    cursor.valid = false;
    cursor.depth = 0;
    bool found = false;
    std::int32_t p = space.root;
    while (p != 0 && !found) {
        if (cursor.depth == kMaxTreeDepth) {
            FailStore(kStorePageDamaged);
            return false;
        }
        ++cursor.depth;
        cursor.levels[cursor.depth].page = p;
        const CachedPage* page = Cache().Fetch(store, index, p);
        if (page == nullptr) {
            return false;
        }
        PageSearch s = SearchPage(page->page, key, record, space.allowDuplicates);
        if (s.Found()) {
            found = true;
            record = page->page.entry[s.mid].record;
            s.hi = s.mid;
        } else {
            p = page->page.ChildBefore(s.hi);
        }
        cursor.levels[cursor.depth].index = s.hi;
    }
    if (!found) {
        while (cursor.depth > 0 && cursor.levels[cursor.depth].index == 0) {
            --cursor.depth;
        }
    }
    cursor.valid = true;
    return found;
}

namespace {
bool EndOfIndex(IndexCursor& cursor) {
    cursor.depth = 0;
    cursor.valid = true;
    FailStore(kStoreEndOfIndex);
    return false;
}
}  // namespace

bool StepCursor(RecordStore& store, int index, std::string& key, std::int32_t& record) {
    SlotSpace& space = store.Index(index);
    IndexCursor& cursor = space.cursor;
    if (!cursor.valid) {
        Locate(store, index, key, record);
        if (StoreFailed()) {
            return false;
        }
        ClearStoreStatus();
    }
    cursor.valid = false;
    std::int32_t p = space.root;
    if (cursor.depth > 0) {
        const IndexCursor::Level& top = cursor.levels[cursor.depth];
        const CachedPage* page = Cache().Fetch(store, index, top.page);
        if (page == nullptr) {
            return false;
        }
        if (top.index > page->page.count) {
            FailStore(kStorePageDamaged);
            return false;
        }
        p = page->page.ChildBefore(top.index);
    }
    while (p != 0) {
        if (cursor.depth == kMaxTreeDepth) {
            FailStore(kStorePageDamaged);
            return false;
        }
        ++cursor.depth;
        cursor.levels[cursor.depth] = {p, 0};
        const CachedPage* page = Cache().Fetch(store, index, p);
        if (page == nullptr) {
            return false;
        }
        p = page->page.leftmostChild;
    }
    if (cursor.depth == 0) {
        return EndOfIndex(cursor);
    }
    const CachedPage* page = Cache().Fetch(store, index, cursor.levels[cursor.depth].page);
    while (page != nullptr && cursor.depth > 1 &&
           cursor.levels[cursor.depth].index >= page->page.count) {
        --cursor.depth;
        page = Cache().Fetch(store, index, cursor.levels[cursor.depth].page);
    }
    if (page == nullptr) {
        return false;
    }
    IndexCursor::Level& top = cursor.levels[cursor.depth];
    if (top.index >= page->page.count) {
        return EndOfIndex(cursor);
    }
    ++top.index;
    const PageEntry& e = page->page.entry[top.index];
    key.assign(e.Key());
    record = e.record;
    cursor.valid = true;
    return true;
}

std::int32_t StoreLocateEntry(RecordStore* store, int index, std::string_view key) {
    if (!EnterIndexCall(store, index)) {
        return 0;
    }
    key = key.substr(0, kStoreMaxKeyLength);
    std::int32_t record = 0;
    bool found = Locate(*store, index, key, record);
    SlotSpace& space = store->Index(index);
    if (!found && !StoreFailed() && space.allowDuplicates) {
        // The search with record number 0 stopped just before the first entry with this key.
        // When the step finds another key, the cursor goes back there, so that the next step
        // returns the first greater entry rather than the one after it.
        const IndexCursor before = space.cursor;
        std::string scratch;
        std::int32_t next = 0;
        found = StepCursor(*store, index, scratch, next) && scratch == key;
        if (found) {
            record = next;
        } else if (!StoreFailed() || StoreErrorCode() == kStoreEndOfIndex) {
            space.cursor = before;
        }
    }
    const std::int16_t code = StoreErrorCode();
    if (!found && (code == 0 || (code >= 10200 && code <= 10299))) {
        ReplaceStoreError(kStoreKeyNotFound);
    }
    return found ? record : 0;
}

void StoreRewindIndex(RecordStore* store, int index) {
    if (!EnterIndexCall(store, index)) {
        return;
    }
    IndexCursor& cursor = store->Index(index).cursor;
    cursor.depth = 0;
    cursor.valid = true;
}

void StoreNextEntry(RecordStore* store, int index, std::string& key, std::int32_t& recordNumber) {
    if (!EnterIndexCall(store, index)) {
        return;
    }
    if (key.size() > kStoreMaxKeyLength) {
        key.resize(kStoreMaxKeyLength);
    }
    StepCursor(*store, index, key, recordNumber);
}
