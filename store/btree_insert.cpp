// Adding an entry to an index. A full page first shifts entries into an adjacent sibling with
// room and splits only when the sibling is full too, so pages stay well filled.
#include <vector>

#include "store/btree_search.h"
#include "store/index_change_undo.h"
#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/slot_allocator.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
// kDone means entries moved into a sibling and nothing goes up. kNotDone means p is the root or
// its sibling is full, so the caller splits. kFailed means a file error or damage, with
// StoreStatus set.
enum class Shift { kDone, kNotDone, kFailed };

// Carries one insertion down by recursion and back up. Below a leaf, carried_ gets the new entry.
// While grow_ stays true, each page on the way up must take carried_, which is either the new
// entry or a split's middle entry.
class EntryInserter {
  public:
    EntryInserter(RecordStore& store, int index, std::int32_t record, std::string_view key,
                  IndexChangeUndo& undo)
        : store_(store),
          index_(index),
          space_(store.Index(index)),
          record_(record),
          key_(key),
          undo_(undo) {}

    // False on a file error or damage (StoreStatus set).
    bool Run() {
        if (!Descend(space_.root, -1, 0)) {
            return false;
        }
        // grow_ still set means the root split, or the index was empty (root 0). A new root then
        // holds only carried_, with the old root as its left subtree (0 for an empty index).
        if (grow_) {
            const std::int32_t oldRoot = space_.root;
            CachedPage* root = Cache().New(store_, index_);
            if (root == nullptr) {
                return false;
            }
            root->page.count = 1;
            root->page.leftmostChild = oldRoot;
            root->page.entry.Set(1, carried_);
            PageCache::MarkDirty(*root);
            space_.root = root->pageNumber;
        }
        return true;
    }
    bool Inserted() const { return inserted_; }

  private:
    CachedPage* Fetch(std::int32_t page) { return Cache().Fetch(store_, index_, page); }

    // p was reached through position parentPosition of parentPage (-1 for the root). Page 0 lies
    // below a leaf, and that is where the new entry is made, with child 0.
    bool Descend(std::int32_t p, int parentPosition, std::int32_t parentPage) {
        if (p == 0) {
            grow_ = true;
            carried_ = PageEntry{};
            carried_.record = record_;
            carried_.SetKey(key_);
            return true;
        }
        // depth_ counts the pages on the current path, so a cycle of pages in a damaged file stops
        // at kMaxTreeDepth.
        if (++depth_ > kMaxTreeDepth) {
            FailStore(kStorePageDamaged);
            return false;
        }
        const CachedPage* page = Fetch(p);
        if (page == nullptr) {
            return false;
        }
        const PageSearch s = SearchPage(page->page, key_, record_, space_.allowDuplicates);
        // An equal entry (same key, and the same record when duplicates are allowed) ends the
        // insertion before any page changes.
        if (s.Found()) {
            inserted_ = false;
            grow_ = false;
            return true;
        }
        // s.hi is the number of entries before the key. So the child before entry s.hi + 1 covers
        // the key's place, and carried_ goes after entry s.hi.
        if (!Descend(page->page.ChildBefore(s.hi), s.hi, p)) {
            return false;
        }
        --depth_;
        return !grow_ || InsertAt(p, s.hi, parentPosition, parentPage);
    }

    // The page's entries with the carried entry placed after entry `after`: M1..M63.
    void Merged(const IndexPage& page, int after, std::vector<PageEntry>& out) const {
        out.clear();
        for (int i = 1; i <= page.count; ++i) {
            out.push_back(page.entry[i]);
            if (i == after) {
                out.push_back(carried_);
            }
        }
        // An `after` of 0 never matches in the loop, so carried_ is put in front here. A full page
        // gives one entry more than a page holds.
        if (after == 0) {
            out.insert(out.begin(), carried_);
        }
    }

    bool InsertAt(std::int32_t p, int after, int parentPosition, std::int32_t parentPage) {
        CachedPage* page = Fetch(p);
        if (page == nullptr) {
            return false;
        }
        IndexPage& pg = page->page;
        if (pg.count < kMaxEntriesPerPage) {
            // The last change of an insertion: nothing after it can fail, so no copy is kept.
            pg.entry.InsertAt(after + 1, pg.count, carried_);
            ++pg.count;
            grow_ = false;
            PageCache::MarkDirty(*page);
            return true;
        }
        // Only kNotDone leads to a split, which leaves grow_ set so that the caller places the
        // middle entry.
        const Shift shifted = ShiftToSibling(p, after, parentPosition, parentPage);
        if (shifted == Shift::kFailed) {
            return false;
        }
        if (shifted == Shift::kDone) {
            grow_ = false;
            return true;
        }
        return Split(p, after);
    }

    // The first kMinEntriesPerPage merged entries stay on p, the next one goes up, and as many
    // again go to a fresh page: M1..M63 give 31 + 1 + 31.
    bool Split(std::int32_t p, int after) {
        CachedPage* fresh = Cache().New(store_, index_);
        if (fresh == nullptr) {
            return false;
        }
        // The fresh page and a copy of p are recorded so that a later failure can be undone.
        undo_.Allocated(*fresh);
        CachedPage* page = Fetch(p);
        if (page == nullptr) {
            return false;
        }
        undo_.Save(*page);
        Merged(page->page, after, merged_);
        IndexPage& left = page->page;
        IndexPage& right = fresh->page;
        left.entry.Reset();
        right.entry.Reset();
        for (int i = 1; i <= kMinEntriesPerPage; ++i) {
            left.entry.Set(i, merged_[static_cast<std::size_t>(i - 1)]);
        }
        left.count = kMinEntriesPerPage;
        PageEntry middle = merged_[kMinEntriesPerPage];
        // The middle entry's subtree holds keys between it and the next entry, so it becomes the
        // fresh page's leftmost child. The middle entry then points at the fresh page as it goes
        // up.
        right.leftmostChild = middle.child;
        for (int i = 1; i <= kMinEntriesPerPage; ++i) {
            right.entry.Set(i, merged_[static_cast<std::size_t>(kMinEntriesPerPage + i)]);
        }
        right.count = kMinEntriesPerPage;
        middle.child = fresh->pageNumber;
        carried_ = middle;
        PageCache::MarkDirty(*page);
        PageCache::MarkDirty(*fresh);
        return true;
    }

    Shift ShiftToSibling(std::int32_t p, int after, int parentPosition, std::int32_t parentPage) {
        if (parentPosition == -1) {
            return Shift::kNotDone;
        }
        CachedPage* parent = Fetch(parentPage);
        if (parent == nullptr) {
            return Shift::kFailed;
        }
        // A parent without entries, or one that no longer has the position we came down through
        // (a page linked twice in a damaged file), has no sibling to share with.
        if (parent->page.count == 0 || parentPosition > parent->page.count) {
            FailStore(kStorePageDamaged);
            return Shift::kFailed;
        }
        // The page shares with its right sibling when it has one; otherwise, as the last child, it
        // shares with its left sibling. The separator is the parent's entry that lies between the
        // two.
        const bool siblingOnRight = parentPosition < parent->page.count;
        const int separatorAt = siblingOnRight ? parentPosition + 1 : parentPosition;
        const std::int32_t siblingNumber = siblingOnRight
                                               ? parent->page.entry[parentPosition + 1].child
                                               : parent->page.ChildBefore(parentPosition - 1);
        CachedPage* sibling = Fetch(siblingNumber);
        if (sibling == nullptr) {
            return Shift::kFailed;
        }
        if (sibling->page.count >= kMaxEntriesPerPage) {
            return Shift::kNotDone;
        }
        // All three pages are fetched again before any change, so each pointer written through
        // below comes from the latest fetches.
        CachedPage* page = Fetch(p);
        parent = Fetch(parentPage);
        sibling = Fetch(siblingNumber);
        if (page == nullptr || parent == nullptr || sibling == nullptr) {
            return Shift::kFailed;
        }
        undo_.Save(*page);
        undo_.Save(*parent);
        undo_.Save(*sibling);
        IndexPage& leftPage = siblingOnRight ? page->page : sibling->page;
        IndexPage& rightPage = siblingOnRight ? sibling->page : page->page;
        const std::int32_t rightNumber = siblingOnRight ? siblingNumber : p;

        // All entries of both pages and the separator in key order, each entry's child being the
        // subtree to its right; the separator takes the right page's leftmost child.
        Merged(page->page, after, merged_);
        combined_.clear();
        PageEntry separator = parent->page.entry[separatorAt];
        separator.child = rightPage.leftmostChild;
        const std::int32_t leftmost = leftPage.leftmostChild;
        auto addSibling = [this, sibling] {
            for (int i = 1; i <= sibling->page.count; ++i) {
                combined_.push_back(sibling->page.entry[i]);
            }
        };
        if (siblingOnRight) {
            combined_.insert(combined_.end(), merged_.begin(), merged_.end());
            combined_.push_back(separator);
            addSibling();
        } else {
            addSibling();
            combined_.push_back(separator);
            combined_.insert(combined_.end(), merged_.begin(), merged_.end());
        }
        // Each side gets about half. The full page's 63 merged entries, the separator and a
        // sibling of 40 make 104: the full page keeps 52, the next entry becomes the separator,
        // and the sibling's side gets 51. Siblings of 31 to 61 entries leave both sides with 47 to
        // 62.
        const int total = static_cast<int>(combined_.size());
        const int fullKeeps = total / 2;
        const int leftCount = siblingOnRight ? fullKeeps : total - fullKeeps - 1;

        leftPage.entry.Reset();
        rightPage.entry.Reset();
        leftPage.leftmostChild = leftmost;
        for (int i = 1; i <= leftCount; ++i) {
            leftPage.entry.Set(i, combined_[static_cast<std::size_t>(i - 1)]);
        }
        leftPage.count = static_cast<std::uint16_t>(leftCount);
        // The new separator's old child becomes the right page's leftmost subtree, and from the
        // parent it now points at the right page.
        PageEntry newSeparator = combined_[static_cast<std::size_t>(leftCount)];
        rightPage.leftmostChild = newSeparator.child;
        const int rightCount = total - leftCount - 1;
        for (int i = 1; i <= rightCount; ++i) {
            rightPage.entry.Set(i, combined_[static_cast<std::size_t>(leftCount + i)]);
        }
        rightPage.count = static_cast<std::uint16_t>(rightCount);
        newSeparator.child = rightNumber;
        parent->page.entry.Set(separatorAt, newSeparator);
        PageCache::MarkDirty(*page);
        PageCache::MarkDirty(*sibling);
        PageCache::MarkDirty(*parent);
        return Shift::kDone;
    }

    RecordStore& store_;
    int index_;
    SlotSpace& space_;
    std::int32_t record_;
    std::string_view key_;
    IndexChangeUndo& undo_;
    bool inserted_ = true;
    bool grow_ = false;
    PageEntry carried_;
    int depth_ = 0;
    // Shared by every insertion: a shift or a split fills them whenever an entry goes into a full
    // page, and allocating them afresh each time cost as much as the search.
    static inline std::vector<PageEntry> merged_;
    static inline std::vector<PageEntry> combined_;
};
}  // namespace

void StoreInsertEntry(RecordStore* store, int index, std::int32_t recordNumber,
                      std::string_view key) {
    if (!EnterIndexCall(store, index)) {
        return;
    }
    // The key is cut to the store's maximum first and then checked against this index's own key
    // length, so a key that is still too long is refused, not shortened.
    key = key.substr(0, kStoreMaxKeyLength);
    SlotSpace& space = store->Index(index);
    if (static_cast<int>(key.size()) > space.keyLength) {
        FailStore(kStoreKeyTooLong);
        return;
    }
    if (!MarkChangesPending(*store)) {
        return;
    }
    // Any change can move entries between pages, so the cursor's saved path no longer holds.
    space.cursor.valid = false;
    IndexChangeUndo undo(*store, index);
    EntryInserter inserter(*store, index, recordNumber, key, undo);
    if (!inserter.Run()) {
        undo.Restore();
        return;
    }
    // An existing entry changes no page, and the count grows only for a real insertion.
    if (!inserter.Inserted()) {
        FailStore(kStoreEntryExists);
        return;
    }
    ++space.entryCount;
    space.headerChanged = true;
}
