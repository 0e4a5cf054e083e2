// Removing an entry from an index. A page left with 30 entries borrows from a sibling or merges
// with it, so every page but the root keeps 31..62 entries.
#include "store/btree_search.h"
#include "store/index_change_undo.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/slot_allocator.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
// A child with one entry under the minimum; this is the only count Rebalance accepts for the
// child.
constexpr int kUnderfull = kMinEntriesPerPage - 1;

// Removes one entry by recursion. The call that takes an entry off a leaf sets underflow_ when the
// leaf falls below kMinEntriesPerPage. Each caller on the way back then rebalances that child
// against a sibling, which may leave the caller short in turn.
class EntryRemover {
  public:
    EntryRemover(RecordStore& store, int index, std::int32_t record, std::string_view key,
                 IndexChangeUndo& undo)
        : store_(store),
          index_(index),
          space_(store.Index(index)),
          record_(record),
          key_(key),
          undo_(undo) {}

    bool Run() {
        if (!Remove(space_.root)) {
            return false;
        }
        // Only the root may reach 0 entries, after its last two children merged. Its one remaining
        // child then becomes the root, or the index becomes empty (root 0) when a leaf root lost
        // its last entry.
        if (underflow_) {
            CachedPage* root = Fetch(space_.root);
            if (root == nullptr) {
                return false;
            }
            if (root->page.count == 0) {
                undo_.Save(*root);
                const std::int32_t newRoot = root->page.leftmostChild;
                if (!Cache().Free(*root)) {
                    return false;
                }
                space_.root = newRoot;
                space_.headerChanged = true;
            }
        }
        return true;
    }
    bool Deleted() const { return deleted_; }

  private:
    CachedPage* Fetch(std::int32_t page) { return Cache().Fetch(store_, index_, page); }
    bool Damaged() {
        FailStore(kStorePageDamaged);
        return false;
    }

    bool Remove(std::int32_t p) {
        // Below a leaf with no match nothing has changed, and the false underflow_ keeps every
        // caller from rebalancing.
        if (p == 0) {
            deleted_ = false;
            underflow_ = false;
            return true;
        }
        if (++depth_ > kMaxTreeDepth) {
            return Damaged();
        }
        CachedPage* page = Fetch(p);
        if (page == nullptr) {
            return false;
        }
        const PageSearch s = SearchPage(page->page, key_, record_, space_.allowDuplicates);
        // A found entry leaves s.hi one below it, so q is the subtree of smaller entries to its
        // left.
        const std::int32_t q = page->page.ChildBefore(s.hi);
        if (s.Found()) {
            // q equal to 0 means p is a leaf, and the entry is simply removed. On an inner page
            // the entry is instead overwritten by its predecessor from subtree q, so only leaves
            // lose entries; q is then rebalanced as child s.hi of p.
            if (q == 0) {
                undo_.Save(*page);
                IndexPage& pg = page->page;
                pg.entry.RemoveAt(s.mid, pg.count);
                --pg.count;
                underflow_ = pg.count < kMinEntriesPerPage;
                PageCache::MarkDirty(*page);
            } else if (!ReplaceWithPredecessor(q, p, s.mid) ||
                       (underflow_ && !Rebalance(p, q, s.hi))) {
                return false;
            }
        } else if (!Remove(q) || (underflow_ && !Rebalance(p, q, s.hi))) {
            return false;
        }
        --depth_;
        return true;
    }

    // Replaces entry `mid` of page p by the greatest entry below page q.
    bool ReplaceWithPredecessor(std::int32_t q, std::int32_t p, int mid) {
        if (++depth_ > kMaxTreeDepth) {
            return Damaged();
        }
        CachedPage* page = Fetch(q);
        if (page == nullptr) {
            return false;
        }
        const int count = page->page.count;
        if (count == 0) {
            return Damaged();
        }
        // The last entry's child leads to the greatest entries. On a leaf it is 0, and the last
        // entry is the predecessor.
        const std::int32_t d = page->page.entry[count].child;
        if (d != 0) {
            if (!ReplaceWithPredecessor(d, p, mid) || (underflow_ && !Rebalance(q, d, count))) {
                return false;
            }
            --depth_;
            return true;
        }
        CachedPage* upper = Fetch(p);
        page = Fetch(q);
        if (upper == nullptr || page == nullptr) {
            return false;
        }
        undo_.Save(*upper);
        undo_.Save(*page);
        // The predecessor takes the replaced entry's child, its subtree of greater entries,
        // because its own child on a leaf is 0. Dropping a page's last entry needs no shifting.
        PageEntry last = page->page.entry[count];
        last.child = upper->page.entry[mid].child;
        upper->page.entry.Set(mid, last);
        --page->page.count;
        underflow_ = page->page.count < kMinEntriesPerPage;
        PageCache::MarkDirty(*upper);
        PageCache::MarkDirty(*page);
        --depth_;
        return true;
    }

    // Child a (at position s of parent c) has 30 entries: borrow from a sibling or merge.
    bool Rebalance(std::int32_t c, std::int32_t a, int s) {
        CachedPage* parent = Fetch(c);
        if (parent == nullptr) {
            return false;
        }
        // A parent without entries, or without the position we came down through (a page
        // linked twice in a damaged file), has no sibling to borrow from.
        if (parent->page.count == 0 || s > parent->page.count) {
            return Damaged();
        }
        // A child with a right sibling pairs with it through separator s + 1. The last child pairs
        // with its left sibling through separator s.
        const bool hasRight = s < parent->page.count;
        const std::int32_t b =
            hasRight ? parent->page.entry[s + 1].child : parent->page.ChildBefore(s - 1);
        CachedPage* sibling = Fetch(b);
        CachedPage* child = Fetch(a);
        parent = Fetch(c);
        if (parent == nullptr || sibling == nullptr || child == nullptr) {
            return false;
        }
        // The child must have exactly 30 entries and the sibling at least 31. Any other count
        // means damage, found before any page changes.
        if (child->page.count != kUnderfull || sibling->page.count < kMinEntriesPerPage || b == 0) {
            return Damaged();
        }
        undo_.Save(*parent);
        undo_.Save(*child);
        undo_.Save(*sibling);
        const bool ok = hasRight ? FromRight(*parent, *child, *sibling, s + 1)
                                 : FromLeft(*parent, *child, *sibling, s);
        if (ok) {
            PageCache::MarkDirty(*parent);
        }
        return ok;
    }

    bool FromRight(CachedPage& parent, CachedPage& child, CachedPage& sibling, int s) {
        IndexPage& c = parent.page;
        IndexPage& a = child.page;
        IndexPage& b = sibling.page;
        // k entries cross over: the separator comes down as the child's 31st entry, k - 1 sibling
        // entries follow it, and sibling entry k goes up. A sibling of 40 gives k = 5 and 35
        // entries on each page; 32 gives k = 1 and 31 each; 31 gives k = 0, a merge.
        const int k = (b.count - kUnderfull) / 2;
        a.entry.Set(kMinEntriesPerPage, c.entry[s]);
        a.entry.SetChild(kMinEntriesPerPage, b.leftmostChild);
        if (k > 0) {
            for (int i = 1; i <= k - 1; ++i) {
                a.entry.Set(kMinEntriesPerPage + i, b.entry[i]);
            }
            const std::int32_t formerChild = b.entry[k].child;
            c.entry.Set(s, b.entry[k]);
            c.entry.SetChild(s, sibling.pageNumber);
            b.leftmostChild = formerChild;
            for (int i = 1; i <= b.count - k; ++i) {
                b.entry.Set(i, b.entry[i + k]);
            }
            b.count = static_cast<std::uint16_t>(b.count - k);
            a.count = static_cast<std::uint16_t>(kUnderfull + k);
            underflow_ = false;
            PageCache::MarkDirty(sibling);
            PageCache::MarkDirty(child);
            return true;
        }
        // Merge: the separator and the sibling's 31 entries fill positions 31..62. The separator
        // leaves the parent, so the child, linked before it, takes the sibling's place, and the
        // sibling's page is freed.
        for (int i = 1; i <= kMinEntriesPerPage; ++i) {
            a.entry.Set(kMinEntriesPerPage + i, b.entry[i]);
        }
        c.entry.RemoveAt(s, c.count);
        --c.count;
        a.count = kMaxEntriesPerPage;
        underflow_ = c.count < kMinEntriesPerPage;
        PageCache::MarkDirty(child);
        return Cache().Free(sibling);
    }

    bool FromLeft(CachedPage& parent, CachedPage& child, CachedPage& sibling, int s) {
        IndexPage& c = parent.page;
        IndexPage& a = child.page;
        IndexPage& b = sibling.page;
        int m = b.count + 1;
        // The same k as in FromRight; the child's 30 entries move up k places. With a left sibling
        // of 40, m is 41 and k is 5: sibling entries 37..40 and the separator fill positions 1..5,
        // entry 36 goes up, and both pages keep 35.
        const int k = (m - kMinEntriesPerPage) / 2;
        if (k > 0) {
            for (int i = kUnderfull; i >= 1; --i) {
                a.entry.Set(i + k, a.entry[i]);
            }
            a.entry.Set(k, c.entry[s]);
            a.entry.SetChild(k, a.leftmostChild);
            m -= k;
            for (int i = 1; i <= k - 1; ++i) {
                a.entry.Set(i, b.entry[m + i]);
            }
            a.leftmostChild = b.entry[m].child;
            c.entry.Set(s, b.entry[m]);
            c.entry.SetChild(s, child.pageNumber);
            b.count = static_cast<std::uint16_t>(m - 1);
            a.count = static_cast<std::uint16_t>(kUnderfull + k);
            underflow_ = false;
            PageCache::MarkDirty(child);
            PageCache::MarkDirty(sibling);
            return true;
        }
        // Merge leftward: the child is the parent's last child, so its separator is the parent's
        // last entry, and lowering the count drops it. The sibling ends with 31 + 1 + 30 = 62
        // entries, and the child's page is freed.
        b.entry.Set(m, c.entry[s]);
        b.entry.SetChild(m, a.leftmostChild);
        for (int i = 1; i <= kUnderfull; ++i) {
            b.entry.Set(m + i, a.entry[i]);
        }
        b.count = kMaxEntriesPerPage;
        --c.count;
        underflow_ = c.count < kMinEntriesPerPage;
        PageCache::MarkDirty(sibling);
        return Cache().Free(child);
    }

    RecordStore& store_;
    int index_;
    SlotSpace& space_;
    std::int32_t record_;
    std::string_view key_;
    IndexChangeUndo& undo_;
    bool deleted_ = true;
    bool underflow_ = false;
    int depth_ = 0;
};
}  // namespace

void StoreRemoveEntry(RecordStore* store, int index, std::int32_t recordNumber,
                      std::string_view key) {
    if (!EnterIndexCall(store, index)) {
        return;
    }
    key = key.substr(0, kStoreMaxKeyLength);
    if (!MarkChangesPending(*store)) {
        return;
    }
    SlotSpace& space = store->Index(index);
    space.cursor.valid = false;
    IndexChangeUndo undo(*store, index);
    EntryRemover remover(*store, index, recordNumber, key, undo);
    if (!remover.Run()) {
        undo.Restore();
        return;
    }
    // A missing entry changes no page, and the count falls only for a real removal.
    if (!remover.Deleted()) {
        FailStore(kStoreEntryNotFound);
        return;
    }
    --space.entryCount;
    space.headerChanged = true;
}
