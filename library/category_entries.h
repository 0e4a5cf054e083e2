#pragma once
// The entries of the category index (index 4) that belong to one category, found by seeking rather
// than by walking the whole index: its keys begin with the category in capitals, blank-padded to
// 15 characters.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Called with each entry's key and record number, in index order. It must not call the library or
// the store (the key lies in the store's page buffer).
using CategoryEntryVisitor = std::function<void(std::string_view key, int32_t recordNumber)>;

// Visits the entries whose first 15 key characters, without leading and trailing characters of
// code 32 or less, equal `capitals` (a category already in capitals and without such characters at
// its ends; empty: the discs without a category). The match ignores case, as the keys hold
// capitals; a caller that needs the exact category confirms each disc. False when the library is
// closed or the index cannot be read (the entries visited so far stand).
bool LibraryVisitCategoryEntries(const std::string& capitals, const CategoryEntryVisitor& visit);
