#include "store/store_visit_entries.h"

#include "store/btree_search.h"
#include "store/page_cache.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {

enum class Walk { goOn, ended, failed };

// The subtree of page `p` in order. With `bounded`, only its entries not below `from`.
Walk VisitSubtree(RecordStore& store, int index, std::int32_t p, std::string_view from,
                  bool bounded, int depth, const StoreEntryVisitor& visit) {
    if (depth > kMaxTreeDepth) {
        FailStore(kStorePageDamaged);  // a path this long can only be a cycle in a damaged file
        return Walk::failed;
    }
    const CachedPage* page = Cache().Fetch(store, index, p);
    if (page == nullptr) {
        return Walk::failed;
    }
    int position = 0;  // entries 1..position are behind; next is the child left of position + 1
    bool descend = true;
    if (bounded) {
        const PageSearch s = SearchPage(page->page, from, 0, store.Index(index).allowDuplicates);
        if (s.Found()) {
            position = s.mid - 1;  // entry mid equals `from`; everything left of it is below
            descend = false;
            bounded = false;
        } else {
            position = s.hi;
        }
    }
    while (true) {
        const std::int32_t child = page->page.ChildBefore(position);
        if (descend && child != 0) {
            const Walk below = VisitSubtree(store, index, child, from, bounded, depth + 1, visit);
            if (below != Walk::goOn) {
                return below;
            }
            // The pages below may have pushed this one out of the cache.
            page = Cache().Fetch(store, index, p);
            if (page == nullptr) {
                return Walk::failed;
            }
        }
        descend = true;
        bounded = false;
        if (position >= page->page.count) {
            return Walk::goOn;
        }
        ++position;
        const PageEntry& entry = page->page.entry[position];
        if (!visit(entry.Key(), entry.record)) {
            return Walk::ended;
        }
    }
}

}  // namespace

bool StoreVisitEntries(RecordStore* store, int index, std::string_view from,
                       const StoreEntryVisitor& visit) {
    if (!EnterIndexCall(store, index)) {
        return false;
    }
    const std::int32_t root = store->Index(index).root;
    if (root == 0) {
        return true;
    }
    return VisitSubtree(*store, index, root, from.substr(0, kStoreMaxKeyLength), true, 1, visit) !=
           Walk::failed;
}
