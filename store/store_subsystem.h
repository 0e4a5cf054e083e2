#pragma once
// Process-wide state of the store: whether it is started, the page cache, the stores open in the
// order they were opened, and the entry checks every public operation makes.
#include <memory>
#include <vector>

#include "store/page_cache.h"

struct RecordStore;

struct StoreSubsystem {
    bool started = false;
    std::unique_ptr<PageCache> cache;
    std::vector<RecordStore*> openStores;
    int pageBuffers = kDefaultPageBuffers;

    ~StoreSubsystem();  // program exit closes what is still open
};

StoreSubsystem& Subsystem();
PageCache& Cache();

// For tests that need eviction with few buffers: the cache size of the next StoreStartup
// (at least kMinPageBuffers).
void SetPageBuffersForNextStartup(int count);

// Entry checks, in order; each clears the status first and returns false with the code set.
bool EnterStoreCall();
bool EnterStoreCall(RecordStore* store);
bool EnterIndexCall(RecordStore* store, int index);

bool IsOpenStore(const RecordStore* store);
// Writes back, closes and frees the store; the status carries the first failure.
bool CloseStore(RecordStore*& store);
// Closes and frees the store without writing anything; false (10160) when a file would not close.
bool ReleaseStore(RecordStore*& store);
