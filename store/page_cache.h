#pragma once
// The process-wide cache of index pages shared by all open stores. B-tree code fetches a page,
// changes it in its buffer, marks it dirty and leaves the writing to the cache: dirty pages reach
// the file when evicted, at commit and at close. Buffers are kept in order of last use; the victim
// is always the least recently used one, so the few pages an operation works on at once (a page,
// its parent and a sibling) stay resident.
//
// Size: up to kDefaultPageBuffers buffers of one expanded page each (about 9.6 KiB), allocated as
// pages come in. 12,288 buffers (~115 MiB when full) hold every page of a library of about 130,000
// discs with its four indexes, so a session reads each page once and writes each changed page once
// per commit. Measured adding 100,000 discs (about 9,000 pages) in one transaction: with 4096
// buffers, which held under half the leaves, evicting and reading back pages took a third of the
// time; a cache of 512 buffers made a find read a leaf from the file most times. A small library
// uses only the buffers its pages need. A lookup is an array access, so the size costs nothing per
// fetch.
#include <cstdint>
#include <memory>
#include <vector>

#include "store/index_page.h"

struct RecordStore;

inline constexpr int kMinPageBuffers = 8;
inline constexpr int kDefaultPageBuffers = 12288;

struct CachedPage {
    IndexPage page;
    RecordStore* owner = nullptr;
    std::int32_t pageNumber = 0;
    int indexNumber = 0;
    bool dirty = false;
    int slot = 0;  // this buffer's number
};

class PageCache {
  public:
    explicit PageCache(int bufferCount);
    int BufferCount() const { return static_cast<int>(slots_.size()); }

    // nullptr on failure (StoreStatus set).
    CachedPage* Fetch(RecordStore& store, int index, std::int32_t pageNumber);
    // A buffer for a newly allocated page of `index`; its contents are left for the caller.
    CachedPage* New(RecordStore& store, int index);
    static void MarkDirty(CachedPage& page) { page.dirty = true; }
    // Returns the page to its index's free list and empties the buffer.
    bool Free(CachedPage& page);
    // The buffer of a page, without reading it: the cached one, or a buffer claimed for it whose
    // contents the caller sets (for putting back a page as it was). nullptr when no buffer could
    // be freed (StoreStatus set unless already set).
    CachedPage* Place(RecordStore& store, int index, std::int32_t pageNumber);
    // Empties the page's buffer without writing it; false when the page was not cached.
    bool Discard(RecordStore& store, int index, std::int32_t pageNumber);
    bool WriteBack(RecordStore& store, bool drop);
    void Forget(RecordStore& store);

    // For tests: how many pages were read from and written to files.
    std::int64_t PagesRead() const { return pagesRead_; }
    std::int64_t PagesWritten() const { return pagesWritten_; }

  private:
    // Where each cached page is, by page number, one table per index of each store: page numbers
    // run densely from 1, so a lookup is one access to a small array rather than a hash probe
    // through scattered nodes.
    struct PageTable {
        const RecordStore* owner = nullptr;
        int index = 0;
        std::vector<int> slotOfPage;  // -1: not cached
    };
    std::vector<int>& SlotsOf(const RecordStore* owner, int index);
    int SlotOf(const RecordStore* owner, int index, std::int32_t pageNumber);

    int Victim();
    bool Evict(int slot);  // writes back if dirty and empties the slot
    bool WritePage(CachedPage& page);
    void Touch(int slot);
    void Unlink(int slot);
    void PushNewest(int slot);
    void Claim(int slot, RecordStore& store, int index, std::int32_t pageNumber);
    void Release(int slot);
    void MoveFreeSlotsToOldEnd();

    // The order of use, by buffer number, kept apart from the buffers: every fetch relinks three
    // buffers, and links side by side cost one memory access where links inside the pages (about
    // 8.6 KiB apart) cost three.
    struct Link {
        int newer = -1;
        int older = -1;
    };
    CachedPage& Buffer(int slot);

    // A buffer is allocated when first used, so that a large cache costs nothing until the pages
    // of a large store fill it.
    std::vector<std::unique_ptr<CachedPage>> slots_;
    std::vector<Link> links_;
    std::vector<PageTable> tables_;
    int newest_ = -1;
    int oldest_ = -1;
    std::vector<std::uint8_t> packed_;
    std::int64_t pagesRead_ = 0;
    std::int64_t pagesWritten_ = 0;
};
