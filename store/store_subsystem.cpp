/*
 * Keeps the one process-wide StoreSubsystem, created on the first call to Subsystem(), and the
 * checks that open the public store calls. The checks run in a fixed order: clear the status,
 * require a started subsystem, then a store pointer found in the open list and carrying the open
 * tag, then, for index calls, an index number from 1 to indexCount and a store not marked for
 * repair. Each check that fails sets its own code and stops the rest.
 */
#include "store/store_subsystem.h"

#include <algorithm>

#include "store/record_store.h"
#include "store/record_store_internal.h"
#include "store/store_status.h"

StoreSubsystem& Subsystem() {
    static StoreSubsystem subsystem;
    return subsystem;
}

StoreSubsystem::~StoreSubsystem() {
    if (!started) {
        return;
    }
    // When a close fails, the front entry is erased and freed here, so the loop still moves on to
    // the next store.
    while (!openStores.empty()) {
        RecordStore* store = openStores.front();
        if (!CloseStore(store)) {
            // Written back as far as possible; the handle must go regardless at exit.
            openStores.erase(openStores.begin());
            delete store;
        }
    }
}

PageCache& Cache() {
    return *Subsystem().cache;
}

void SetPageBuffersForNextStartup(int count) {
    // Counts below kMinPageBuffers are raised to it, and the value only takes effect at the next
    // startup.
    Subsystem().pageBuffers = std::max(count, kMinPageBuffers);
}

bool IsOpenStore(const RecordStore* store) {
    const auto& open = Subsystem().openStores;
    return store != nullptr && std::find(open.begin(), open.end(), store) != open.end() &&
           store->validityTag == kOpenStoreTag;
}

bool EnterStoreCall() {
    ClearStoreStatus();
    if (!Subsystem().started) {
        FailStore(kStoreNotStarted);
        return false;
    }
    return true;
}

bool EnterStoreCall(RecordStore* store) {
    if (!EnterStoreCall()) {
        return false;
    }
    // Checked against the list before the tag is read, so that a stale pointer is never followed.
    if (!IsOpenStore(store)) {
        FailStore(kStoreInvalidStore);
        return false;
    }
    return true;
}

bool EnterIndexCall(RecordStore* store, int index) {
    if (!EnterStoreCall(store)) {
        return false;
    }
    if (index < 1 || index > store->indexCount) {
        FailStore(kStoreBadIndexNumber);
        return false;
    }
    if (store->needsRepair) {
        FailStore(kStoreDamaged);
        return false;
    }
    return true;
}
