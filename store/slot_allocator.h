#pragma once
// Numbered slots with a last-in, first-out free list, for the data file's records (space 0) and
// for each index's pages (space k). A free slot's first four bytes hold the next free slot.
#include <cstdint>

struct RecordStore;

// The slot handed out, or 0 on failure (StoreStatus set; kStoreFreeListDamaged for a list whose
// head or link is out of range, the list then unchanged).
std::int32_t AllocateSlot(RecordStore& store, int space);
bool ReleaseSlot(RecordStore& store, int space, std::int32_t slot);
// Called first by every changing operation: the first change after an open or commit sets the
// data file's inUse byte.
bool MarkChangesPending(RecordStore& store);
