/*
 * Walks a space's free list and, for an index, its B-tree page by page through the two reader
 * callbacks, so the same walk serves an open store and files read from disk. CheckIndex walks the
 * free list first, resets the per-index state, then recurses from the root. WalkPage marks pages
 * in reached_, counts entries and passes each child the key bounds it must lie within. Afterwards
 * the entry count, the overlap of tree and free pages, and the page total are compared with the
 * header, and every fault accumulates until TakeFaults.
 */
#include "store/store_check_walk.h"

#include <algorithm>

#include "store/btree_search.h"
#include "store/record_store_internal.h"

namespace {
// Prefix for fault lines, e.g. "index 3".
std::string IndexName(int index) {
    return "index " + std::to_string(index);
}
}  // namespace

std::vector<bool> StoreChecker::WalkFreeList(int space, const CheckedSpace& s,
                                             const std::string& what, std::int64_t& listed) {
    // One bit per slot number 0..slotsUsed, so a slot indexes the vector directly and bit 0 is
    // never set; a negative slotsUsed still leaves one element.
    std::vector<bool> onList(static_cast<std::size_t>(std::max(s.slotsUsed, 0)) + 1, false);
    listed = 0;
    std::int32_t slot = s.freeHead;
    while (slot != -1) {
        // -1 ends the list, so 0 or any other value outside 1..slotsUsed is a broken link; the
        // walk stops there and listed holds only the slots walked so far.
        if (slot <= 0 || slot > s.slotsUsed) {
            Fault(what + ": free list names slot " + std::to_string(slot) + " beyond 1.." +
                  std::to_string(s.slotsUsed));
            return onList;
        }
        // A slot already marked means the links form a cycle, which would otherwise never end.
        if (onList[static_cast<std::size_t>(slot)]) {
            Fault(what + ": free list loops back to slot " + std::to_string(slot));
            return onList;
        }
        onList[static_cast<std::size_t>(slot)] = true;
        ++listed;
        std::int32_t link = 0;
        if (!readLink_(space, slot, link)) {
            Fault(what + ": free slot " + std::to_string(slot) + " cannot be read");
            return onList;
        }
        slot = link;
    }
    // Compared only when the list ended at -1; every early return above skips it.
    if (listed != s.freeCount) {
        Fault(what + ": free list holds " + std::to_string(listed) + " slots, header says " +
              std::to_string(s.freeCount));
    }
    return onList;
}

void StoreChecker::CheckRecords(const CheckedSpace& records) {
    std::int64_t listed = 0;
    // Space 0 has no tree, so only its free list is checked.
    WalkFreeList(0, records, "data file", listed);
}

void StoreChecker::CheckIndex(int index, const CheckedSpace& space) {
    const std::string name = IndexName(index);
    std::int64_t freeCount = 0;
    const std::vector<bool> freePages = WalkFreeList(index, space, name, freeCount);
    // Sized like freePages (slotsUsed + 1), so any page number that passes WalkPage's range test
    // can index it.
    reached_.assign(freePages.size(), false);
    reachedCount_ = 0;
    entriesSeen_ = 0;
    leafDepth_ = -1;
    if (space.root < 0 || space.root > space.slotsUsed) {
        Fault(name + ": root " + std::to_string(space.root) + " beyond its pages");
        return;
    }
    // Root 0 is an empty tree: nothing is walked, and the header must then claim 0 entries.
    if (space.root != 0) {
        WalkPage(index, space, space.root, 1, Bound{}, Bound{});
    }
    if (entriesSeen_ != space.entryCount) {
        Fault(name + ": holds " + std::to_string(entriesSeen_) + " entries, header says " +
              std::to_string(space.entryCount));
    }
    // A page found both in the tree and on the free list is reported here and still counted in
    // both sums below.
    for (std::size_t page = 1; page < freePages.size(); ++page) {
        if (freePages[page] && reached_[page]) {
            Fault(name + ": page " + std::to_string(page) + " is both in the tree and free");
        }
    }
    // For example, 10 pages handed out with 7 in the tree and 3 free account for all of them; a
    // lost page or a double count makes the sum differ.
    const std::int64_t accounted = reachedCount_ + freeCount;
    if (accounted != space.slotsUsed) {
        Fault(name + ": " + std::to_string(reachedCount_) + " pages in the tree and " +
              std::to_string(freeCount) + " free, but " + std::to_string(space.slotsUsed) +
              " handed out");
    }
}

void StoreChecker::WalkPage(int index, const CheckedSpace& space, std::int32_t pageNumber,
                            int depth, const Bound& low, const Bound& high) {
    const std::string where = IndexName(index) + ": page " + std::to_string(pageNumber);
    // Depth stops the recursion; reached_ alone already stops cycles.
    if (depth > kMaxTreeDepth) {
        Fault(where + ": the tree is deeper than any sound tree");
        return;
    }
    if (pageNumber <= 0 || pageNumber > space.slotsUsed) {
        Fault(IndexName(index) + ": link to page " + std::to_string(pageNumber) +
              " beyond its pages");
        return;
    }
    // Marked and counted before the read, so an unreadable page still counts as reached.
    if (reached_[static_cast<std::size_t>(pageNumber)]) {
        Fault(where + ": reached twice");
        return;
    }
    reached_[static_cast<std::size_t>(pageNumber)] = true;
    ++reachedCount_;
    IndexPage page;
    std::string fault;
    if (!readPage_(index, pageNumber, page, fault)) {
        Fault(where + ": " + fault);
        return;
    }
    const bool isRoot = depth == 1;
    // Only the root may hold fewer than kMinEntriesPerPage entries.
    const int least = isRoot ? 1 : kMinEntriesPerPage;
    if (page.count < least || page.count > kMaxEntriesPerPage) {
        Fault(where + ": holds " + std::to_string(page.count) + " entries (" +
              std::to_string(least) + "..62 expected)");
    }
    entriesSeen_ += page.count;
    // A page is a leaf when it has no leftmost child, and each entry's child must then also be 0;
    // the first mismatch ends the entry scan.
    const bool leaf = page.leftmostChild == 0;
    for (int i = 1; i <= page.count; ++i) {
        const PageEntry& e = page.entry[i];
        if ((e.child == 0) != leaf) {
            Fault(where + ": mixes leaf and inner entries");
            break;
        }
        if (e.keyLength > space.keyLength) {
            Fault(where + ": entry " + std::to_string(i) + " has a key longer than the index's");
        }
        // The first entry is checked against the lower bound from the parent, later ones against
        // their predecessor; the test is strict, so two entries CompareEntries finds equal are out
        // of order.
        const PageEntry* previous = i > 1 ? &page.entry[i - 1] : nullptr;
        const bool afterLow =
            previous != nullptr
                ? CompareEntries(previous->Key(), e.Key(), previous->record, e.record,
                                 space.allowDuplicates) < 0
                : !low.present || CompareEntries(low.key, e.Key(), low.record, e.record,
                                                 space.allowDuplicates) < 0;
        const bool beforeHigh =
            !high.present ||
            CompareEntries(e.Key(), high.key, e.record, high.record, space.allowDuplicates) < 0;
        if (!afterLow || !beforeHigh) {
            Fault(where + ": entry " + std::to_string(i) + " is out of key order");
        }
    }
    // The first leaf reached sets the depth that every other leaf must match.
    if (leaf) {
        if (leafDepth_ < 0) {
            leafDepth_ = depth;
        } else if (leafDepth_ != depth) {
            Fault(where + ": a leaf at depth " + std::to_string(depth) + ", others at " +
                  std::to_string(leafDepth_));
        }
        return;
    }
    // With count entries there are count + 1 children: child i lies between entry i and entry i +
    // 1, with the parent's own bounds at the two ends. For count 2: (low, e1), (e1, e2), (e2,
    // high).
    for (int i = 0; i <= page.count; ++i) {
        Bound below = low;
        Bound above = high;
        if (i > 0) {
            below = {true, std::string(page.entry[i].Key()), page.entry[i].record};
        }
        if (i < page.count) {
            above = {true, std::string(page.entry[i + 1].Key()), page.entry[i + 1].record};
        }
        WalkPage(index, space, page.ChildBefore(i), depth + 1, below, above);
    }
}
