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
    // The count, heads, children and shared prefix of a page the processor has not seen lately
    // arrive together rather than one dependent read after another as the search halves its range.
    for (const char* line = reinterpret_cast<const char*>(&page); line < page.entry.SearchDataEnd();
         line += 64) {
        __builtin_prefetch(line);
    }
    PageSearch s;
    s.hi = page.count;
    // A key that leaves the shared prefix lies before or after every entry of the page.
    const std::string_view shared = page.entry.SharedPrefix();
    const std::size_t common = std::min(key.size(), shared.size());
    const int before = common == 0 ? 0 : std::memcmp(key.data(), shared.data(), common);
    if (before < 0 || (before == 0 && key.size() < shared.size())) {
        s.hi = 0;
        return s;
    }
    if (before > 0) {
        s.lo = s.hi + 1;
        return s;
    }
    const std::uint64_t want = PageEntries::KeyHead(key.substr(shared.size()));
    while (s.lo <= s.hi) {
        s.mid = (s.lo + s.hi) / 2;
        const std::uint64_t have = page.entry.Head(s.mid);
        int c = want < have ? -1 : 1;
        if (want == have) {
            const PageEntry& e = page.entry[s.mid];
            c = CompareEntries(key, e.Key(), record, e.record, duplicates);
        }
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
    cursor.fromStart = false;
    cursor.hasLast = false;
    cursor.leafDepth = 0;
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
bool Damaged() {
    FailStore(kStorePageDamaged);
    return false;
}

bool EndOfIndex(const SlotSpace& space, IndexCursor& cursor) {
    // A walk from the first entry that met fewer or more entries than the header counts has passed
    // a lost subtree or a page linked twice.
    if (cursor.fromStart && cursor.steps != space.entryCount) {
        return Damaged();
    }
    // The cursor rewinds: the next step starts a new walk.
    cursor.depth = 0;
    cursor.valid = true;
    cursor.fromStart = true;
    cursor.hasLast = false;
    cursor.leafDepth = 0;
    cursor.steps = 0;
    FailStore(kStoreEndOfIndex);
    return false;
}

// A page a walk may go through: entries on it (31..62 but on the root), and children on every
// entry of an inner page and on none of a leaf.
bool FitsTheTree(const IndexPage& page, bool isRoot) {
    if (page.count == 0 || (!isRoot && page.count < kMinEntriesPerPage)) {
        return false;
    }
    const bool leaf = page.leftmostChild == 0;
    for (int i = 1; i <= page.count; ++i) {
        if ((page.entry[i].child == 0) != leaf) {
            return false;
        }
    }
    return true;
}

// The entry a step returns must come after the one before it: a key out of order, or an entry
// met again (a page linked twice), means the tree is damaged.
bool FollowsTheLast(const SlotSpace& space, IndexCursor& cursor, const PageEntry& e) {
    if (cursor.hasLast &&
        CompareEntries(e.Key(),
                       {reinterpret_cast<const char*>(cursor.lastKey), cursor.lastKeyLength},
                       e.record, cursor.lastRecord, space.allowDuplicates) <= 0) {
        return false;
    }
    cursor.hasLast = true;
    cursor.lastRecord = e.record;
    cursor.lastKeyLength = e.keyLength;
    std::memcpy(cursor.lastKey, e.key, e.keyLength);
    ++cursor.steps;
    return true;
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
        if (!FitsTheTree(page->page, p == space.root)) {
            return Damaged();
        }
        p = page->page.leftmostChild;
        if (p == 0) {
            if (cursor.leafDepth == 0) {
                cursor.leafDepth = cursor.depth;
            } else if (cursor.leafDepth != cursor.depth) {
                return Damaged();  // all leaves lie at one depth
            }
        }
    }
    if (cursor.depth == 0) {
        return EndOfIndex(space, cursor);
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
        return EndOfIndex(space, cursor);
    }
    ++top.index;
    const PageEntry& e = page->page.entry[top.index];
    if (!FollowsTheLast(space, cursor, e)) {
        return Damaged();
    }
    key.assign(e.Key());
    record = e.record;
    cursor.valid = true;
    // A walk in key order usually reads each entry's record next, from all over the data file:
    // the next entry's record is asked for now, to arrive while this one is copied.
    if (top.index < page->page.count) {
        store.dataMap.Prefetch(store.SlotPosition(0, page->page.entry[top.index + 1].record));
    }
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
    cursor.fromStart = true;
    cursor.hasLast = false;
    cursor.leafDepth = 0;
    cursor.steps = 0;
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
