#pragma once
// The entries of one index read straight from an index file, without opening its store: what a
// store that no longer opens (its data file cut short, say) still says of its records. The index
// file is a header row (each index's 26-byte header in a slot of its page size) followed by rows of
// pages, one page of each index a row. The tree is followed from the root, each page once; a page
// that cannot be read or unpacked is passed over with what lies below it.
#include <cstdint>
#include <string>

#include "store/store_visit_entries.h"

// Visits the entries of index `index` (1..`indexCount`) of `indexFile` in tree order; false when
// the file or the index's header cannot be read. The visitor may end the walk by returning false.
bool VisitIndexFileEntries(const std::string& indexFile, int indexCount, int index,
                           const StoreEntryVisitor& visit);
