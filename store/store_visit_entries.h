#pragma once
// A walk over a stretch of an index without its cursor: the entries from a given key on, handed to
// a visitor straight from the cached pages. Each page is fetched once for all of its entries (the
// cursor's step fetches two pages an entry), so that a long run of entries costs little more than
// the visitor itself. The index's cursor is left as it was.
#include <cstdint>
#include <functional>
#include <string_view>

struct RecordStore;

// Called with each entry's key and record number in index order; returns false to end the walk.
// It must not call the store: the key lies in a page buffer that any store call may reuse.
using StoreEntryVisitor = std::function<bool(std::string_view key, std::int32_t recordNumber)>;

// Visits the entries of index `index` that are not below `from` (under duplicates, every entry with
// the key `from` itself is visited), until the visitor ends the walk or the index ends. False with
// StoreStatus set when the index cannot be read (a damaged page, a file error); a walk that the
// visitor ends is a success.
bool StoreVisitEntries(RecordStore* store, int index, std::string_view from,
                       const StoreEntryVisitor& visit);
