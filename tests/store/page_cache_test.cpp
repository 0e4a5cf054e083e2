// The page cache: hits without reads, least recently used victims, dirty write-back, dropping
// one store's pages, freed buffers taken first.
#include "store/page_cache.h"
#include "store/record_store_internal.h"
#include "store/store_subsystem.h"
#include "store_test_support.h"

class PageCacheTest : public StoreTest {
  protected:
    // Restarts the subsystem with nine page buffers, so the tenth distinct page fetched must evict
    // one. The default is set again right after startup; that affects only the next startup, and
    // this cache keeps its nine, as the assert checks.
    void SetUp() override {
        StoreTest::SetUp();
        StoreShutdown();
        SetPageBuffersForNextStartup(9);
        StoreStartup(0);
        SetPageBuffersForNextStartup(kDefaultPageBuffers);
        ASSERT_EQ(Cache().BufferCount(), 9);
    }
    // A closed one-index store named `name` with at least 12 pages.
    void MakeStore(const std::string& name) {
        RecordStore* store = OpenSingleIndexStore(8, false, name);
        // 600 eight-byte keys overflow a single page, so the index spans enough pages for the
        // tests to fetch pages 1 to 10 as distinct buffers.
        for (int i = 1; i <= 600; ++i) {
            StoreInsertEntry(store, 1, i, NumberKey(i));
        }
        StoreClose(store);
        ExpectOk("set-up");
    }
    // Fetches through the cache on index 1. A null result fails the test here, so callers can use
    // the page without checking it.
    CachedPage* Fetch(RecordStore* store, std::int32_t page) {
        CachedPage* cached = Cache().Fetch(*store, 1, page);
        EXPECT_NE(cached, nullptr) << "page " << page;
        return cached;
    }
};

TEST_F(PageCacheTest, CachedPageIsReturnedWithoutARead) {
    MakeStore("A");
    RecordStore* store = StoreOpen(Name("A"));
    // PagesRead and PagesWritten are running totals for the whole cache, so each test compares
    // deltas taken just before the step it checks.
    const std::int64_t reads = Cache().PagesRead();
    CachedPage* first = Fetch(store, 1);
    EXPECT_EQ(Cache().PagesRead(), reads + 1);
    EXPECT_EQ(Fetch(store, 1), first);
    EXPECT_EQ(Cache().PagesRead(), reads + 1);
    StoreClose(store);
}

TEST_F(PageCacheTest, TenthPageEvictsTheLeastRecentlyUsedAndWritesItWhenDirty) {
    MakeStore("A");
    RecordStore* store = StoreOpen(Name("A"));
    for (std::int32_t page = 1; page <= 9; ++page) {
        Fetch(store, page);
    }
    Fetch(store, 1);  // page 2 is now the least recently used
    // MarkDirty is static and acts on the cached page itself; once page 2 is dirty, evicting it
    // costs a write.
    PageCache::MarkDirty(*Fetch(store, 2));
    Fetch(store, 3);
    for (std::int32_t page = 4; page <= 9; ++page) {
        Fetch(store, page);
    }
    Fetch(store, 1);  // order now: 2 (oldest), 3..9, 1
    const std::int64_t reads = Cache().PagesRead();
    const std::int64_t writes = Cache().PagesWritten();
    // All nine buffers are full, so page 10 misses: one read, and the least recently used page 2
    // is evicted and, being dirty, written.
    Fetch(store, 10);
    EXPECT_EQ(Cache().PagesRead(), reads + 1);
    EXPECT_EQ(Cache().PagesWritten(), writes + 1);  // dirty page 2 written on its way out
    Fetch(store, 1);
    EXPECT_EQ(Cache().PagesRead(), reads + 1);  // still cached
    Fetch(store, 2);
    EXPECT_EQ(Cache().PagesRead(), reads + 2);  // was evicted
    StoreClose(store);
}

TEST_F(PageCacheTest, DroppingOneStoresPagesKeepsTheOthers) {
    MakeStore("A");
    MakeStore("B");
    RecordStore* a = StoreOpen(Name("A"));
    RecordStore* b = StoreOpen(Name("B"));
    Fetch(a, 1);
    Fetch(b, 1);
    Fetch(a, 2);
    // Passing true drops A's pages after writing them. B's page 1 stays cached and is fetched with
    // no read, while A's pages 1 and 2 must be read again.
    ASSERT_TRUE(Cache().WriteBack(*a, true));
    const std::int64_t reads = Cache().PagesRead();
    Fetch(b, 1);
    EXPECT_EQ(Cache().PagesRead(), reads);
    Fetch(a, 1);
    Fetch(a, 2);
    EXPECT_EQ(Cache().PagesRead(), reads + 2);
    StoreClose(a);
    StoreClose(b);
}

TEST_F(PageCacheTest, FreedBufferAndPageNumberAreTakenFirst) {
    MakeStore("A");
    RecordStore* full = StoreOpen(Name("A"));
    RecordStore* store = OpenSingleIndexStore(8, false, "C");
    for (std::int32_t n = 1; n <= 9; ++n) {
        Fetch(full, n);  // every buffer holds a page
    }
    // Every buffer holds one of A's pages, so New for C has to take a buffer. Freeing it and
    // calling New again returns the same buffer and the same page number.
    CachedPage* page = Cache().New(*store, 1);
    ASSERT_NE(page, nullptr);
    const std::int32_t number = page->pageNumber;
    page->page.count = 0;
    ASSERT_TRUE(Cache().Free(*page));
    CachedPage* again = Cache().New(*store, 1);
    EXPECT_EQ(again, page);
    EXPECT_EQ(again->pageNumber, number);
    // Give the page back so that the store closes consistent.
    ASSERT_TRUE(Cache().Free(*again));
    CloseAndCheck(store, "C");
    StoreClose(full);
}
