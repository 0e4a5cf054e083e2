#pragma once
// How a library knows its disc facts store: once it has one, its data file and the store's carry
// the same mark, so that a store deleted, or swapped for another library's, is named rather than
// read as "no facts" (every disc silently in its Latin form). A library that never had a store
// (or was made before the mark) has no mark and opens as before.
//
// The mark: 16 bytes at offset 64 of slot 0 of both data files (NAME.DAT and NAME_FACTS.DAT),
// where the record store keeps only zeros after its header and never writes:
//
//   OFFSET  SIZE  FIELD
//       64     8  magic  "PLVFACTS"
//       72     8  id     random, little-endian; never 0
//
// The store's own rebuild (a repair) zeroes slot 0: whoever rebuilds a store marks it again.
#include <cstdint>
#include <optional>
#include <string>

// The mark of data file `dataFile`: nullopt when it has none; false when the file cannot be read.
bool ReadFactsMark(const std::string& dataFile, std::optional<uint64_t>& mark);

// Writes (or with nullopt clears) the mark of `dataFile` and makes it durable.
bool WriteFactsMark(const std::string& dataFile, std::optional<uint64_t> mark);

// A new id for a library and its store.
uint64_t NewFactsMarkId();
