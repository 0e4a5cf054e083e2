#include "store/index_change_undo.h"

#include <algorithm>

#include "store/page_cache.h"
#include "store/record_store_internal.h"
#include "store/store_subsystem.h"

namespace {
// Copies of pages kept between changes: a shift or a split saves up to three pages, and most
// insertions into a full page make one, so allocating each copy afresh showed in every profile.
constexpr std::size_t kSparePagesKept = 16;
std::vector<std::unique_ptr<IndexPage>> sparePages;

std::unique_ptr<IndexPage> CopyOf(const IndexPage& page) {
    if (sparePages.empty()) {
        return std::make_unique<IndexPage>(page);
    }
    std::unique_ptr<IndexPage> copy = std::move(sparePages.back());
    sparePages.pop_back();
    *copy = page;
    return copy;
}
}  // namespace

IndexChangeUndo::~IndexChangeUndo() {
    for (auto& [number, copy] : saved_) {
        if (sparePages.size() < kSparePagesKept) {
            sparePages.push_back(std::move(copy));
        }
    }
}

IndexChangeUndo::IndexChangeUndo(RecordStore& store, int index)
    : store_(store),
      index_(index),
      root_(store.Index(index).root),
      freeHead_(store.Index(index).freeHead),
      freeCount_(store.Index(index).freeCount),
      slotsUsed_(store.Index(index).slotsUsed),
      entryCount_(store.Index(index).entryCount) {}

void IndexChangeUndo::Save(const CachedPage& page) {
    const bool known = std::any_of(saved_.begin(), saved_.end(),
                                   [&page](const auto& s) { return s.first == page.pageNumber; });
    const bool fresh =
        std::find(allocated_.begin(), allocated_.end(), page.pageNumber) != allocated_.end();
    if (!known && !fresh) {
        saved_.emplace_back(page.pageNumber, CopyOf(page.page));
    }
}

void IndexChangeUndo::Allocated(const CachedPage& page) {
    allocated_.push_back(page.pageNumber);
}

bool IndexChangeUndo::Restore() {
    bool whole = true;
    PageCache& cache = Cache();
    for (const std::int32_t page : allocated_) {
        // A page from the free list that reached the file has lost its link there.
        if (!cache.Discard(store_, index_, page) && page <= slotsUsed_) {
            whole = false;
        }
    }
    SlotSpace& space = store_.Index(index_);
    space.root = root_;
    space.freeHead = freeHead_;
    space.freeCount = freeCount_;
    space.slotsUsed = slotsUsed_;
    space.entryCount = entryCount_;
    space.headerChanged = true;
    space.cursor.valid = false;
    for (const auto& [number, copy] : saved_) {
        CachedPage* page = cache.Place(store_, index_, number);
        if (page == nullptr) {
            whole = false;
            continue;
        }
        page->page = *copy;
        PageCache::MarkDirty(*page);
    }
    if (!whole) {
        store_.needsRepair = true;
    }
    return whole;
}
