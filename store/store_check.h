#pragma once
// The store's own consistency check: headers, free lists and every B-tree invariant (31..62 entries
// on every page but the root, keys in order within and across pages, all leaves at one depth, entry
// counts, pages reachable from the root plus pages on the free list equal to the pages handed out).
// Each fault found is one line of text; an empty result means the files are sound. The check only
// reads: it never repairs, and damaged links are followed no further than the files allow.
#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.h"

// Checks an open store as it stands, including changes not yet written back. Leaves
// LastStoreStatus() as the checker's last store call left it.
std::vector<std::string> CheckOpenStore(RecordStore* store);

// Checks the files of a closed store named `name` (as given to StoreOpen), reading them directly;
// a store that was not closed properly is checked too and reported as such. Does not need
// StoreStartup.
std::vector<std::string> CheckStoreFiles(std::string_view name);
