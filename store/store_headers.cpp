#include "store/store_headers.h"

#include "store/data_header.h"
#include "store/index_header.h"
#include "store/record_store_internal.h"

bool WriteDataHeader(RecordStore& store) {
    const SlotSpace& s = store.Records();
    DataHeader header;
    header.freeHead = s.freeHead;
    header.freeCount = s.freeCount;
    header.slotsUsed = s.slotsUsed;
    header.recordLength = s.slotSize;
    header.indexCount = store.indexCount;
    // A store whose index could not be put back after a failed change is left marked, so that the
    // next open offers the repair instead of trusting the index.
    header.inUse = store.needsRepair ? 1 : 0;
    const auto bytes = EncodeDataHeader(header);
    return store.dataFile.WriteAt(0, bytes.size(), bytes.data());
}

bool WriteIndexHeader(RecordStore& store, int index) {
    const SlotSpace& s = store.Index(index);
    IndexHeader header;
    header.freeHead = s.freeHead;
    header.freeCount = s.freeCount;
    header.slotsUsed = s.slotsUsed;
    header.pageSize = s.slotSize;
    header.root = s.root;
    header.allowDuplicates = s.allowDuplicates ? 1 : 0;
    header.entryCount = s.entryCount;
    const auto bytes = EncodeIndexHeader(header);
    return store.indexFile.WriteAt(s.rowOffset, bytes.size(), bytes.data());
}

bool WriteChangedIndexHeaders(RecordStore& store) {
    for (int k = 1; k <= store.indexCount; ++k) {
        if (store.Index(k).headerChanged) {
            if (!WriteIndexHeader(store, k)) {
                return false;
            }
            store.Index(k).headerChanged = false;
        }
    }
    return true;
}
