#pragma once
// The entries of the category index (index 4) that belong to one category, found by seeking rather
// than by walking the whole index: its keys begin with the category in capitals, blank-padded to
// 15 characters.
#include <cstdint>
#include <string>
#include <vector>

struct IndexEntry {
    std::string key;
    int32_t recordNumber = 0;
};

// The entries, in index order, whose first 15 key characters without leading and trailing
// characters of code 32 or less equal `capitals` (a category already in capitals and without
// such characters at its ends; empty: the discs without a category). The match ignores case, as
// the keys hold capitals; a caller that needs the exact category confirms each disc. False when
// the library is closed or the index cannot be read (the entries found so far are kept).
bool LibraryCategoryEntries(const std::string& capitals, std::vector<IndexEntry>& entries);
