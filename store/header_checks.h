#pragma once
// What the headers of a store must agree with before anything is read through them: the counts
// with each other and with the lengths of the files they describe. A header that does not fit is
// damage, and trusting it would read blanks past the end of a file or hand out a slot that holds a
// live record. Shared by StoreOpen (which refuses with kStoreDamaged) and the file checker (which
// prints each fault).
#include <cstdint>
#include <string>
#include <vector>

#include "store/data_header.h"
#include "store/index_header.h"

// Faults of the DataHeader of a data file of `fileSize` bytes (-1: the length is not measured).
std::vector<std::string> DataHeaderFaults(const DataHeader& header, std::int64_t fileSize);

// Faults of index k's header on its own (its page size is checked apart, with its own codes).
std::vector<std::string> IndexHeaderFaults(int index, const IndexHeader& header);

// Fault of an index file of `fileSize` bytes that should hold rows 0..`rows` of `rowSize` bytes;
// empty when it does.
std::string IndexFileLengthFault(std::int64_t fileSize, std::int64_t rowSize, std::int32_t rows);
