#pragma once
// Entry order and the search shared by the read and write sides of an index.
//
// Costs: a search reads one page per level through the cache; a walk of a whole index reads each
// page about once, since the pages of the cursor's path are the most recently used.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/index_page.h"

struct RecordStore;

// Keys compare bytewise as unsigned, a prefix first; equal keys compare by record number only in
// an index with duplicates.
int CompareEntries(std::string_view keyA, std::string_view keyB, std::int32_t recordA,
                   std::int32_t recordB, bool duplicates);

struct PageSearch {
    int lo = 1;
    int hi = 0;
    int mid = 0;
    bool Found() const { return lo - hi > 1; }
};
PageSearch SearchPage(const IndexPage& page, std::string_view key, std::int32_t record,
                      bool duplicates);

// Positions index k's cursor at (key, record); true when that entry exists (record then holds
// its record number). False with StoreStatus set on a file error.
bool Locate(RecordStore& store, int index, std::string_view key, std::int32_t& record);
// One step of the cursor; false at the end (kStoreEndOfIndex) or on an error.
bool StepCursor(RecordStore& store, int index, std::string& key, std::int32_t& record);
