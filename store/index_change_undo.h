#pragma once
// Taking back an index change that failed part-way. A split or a merge changes several pages and
// may allocate or free pages before a later step fails (a full disk, a damaged page); left as it
// was, the cache would hold a half-changed tree that the next commit writes into a store marked as
// closed properly. The B-tree code saves each page before its first change and names each page it
// allocates; when the change fails, Restore puts the pages and the index's header values back, so
// that the cache, and whatever a later commit writes from it, hold the index as it was before.
//
// Where that cannot be had (no buffer for a saved page on a full disk, a page taken from the free
// list already written over its link), the store is marked as needing repair: its not-closed mark
// then stays set through every commit and close, so that the next open offers the repair, and its
// indexes refuse every further call (kStoreDamaged) rather than answer from a broken tree.
//
// Costs: nothing for a change that touches one page; one page copy per page of a split, shift or
// merge.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "store/index_page.h"

struct RecordStore;
struct CachedPage;

class IndexChangeUndo {
  public:
    IndexChangeUndo(RecordStore& store, int index);
    ~IndexChangeUndo();
    IndexChangeUndo(const IndexChangeUndo&) = delete;
    IndexChangeUndo& operator=(const IndexChangeUndo&) = delete;

    // Before the first change of a page that the index held before this change.
    void Save(const CachedPage& page);
    // A page allocated for this change.
    void Allocated(const CachedPage& page);
    // Puts the index back as it was; false when the store had to be marked as needing repair.
    // Leaves StoreStatus as the failed change set it.
    bool Restore();

  private:
    RecordStore& store_;
    int index_;
    std::int32_t root_;
    std::int32_t freeHead_;
    std::int32_t freeCount_;
    std::int32_t slotsUsed_;
    std::int32_t entryCount_;
    std::vector<std::pair<std::int32_t, std::unique_ptr<IndexPage>>> saved_;
    std::vector<std::int32_t> allocated_;
};
