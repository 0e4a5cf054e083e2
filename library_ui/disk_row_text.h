#pragma once
// The texts of one row of the disks window, from the disc's record (Windows-1252).
#include <cstdint>
#include <string>

#include "store/library/disc_record.h"

// The row number right-aligned in 8 characters.
std::string RowNumberText(int32_t row);
// The number of songs; one digit is preceded by a blank (" 5").
std::string SongCountText(int songCount);
// The songs' lengths added up, minutes ":" seconds, neither padded ("45:7").
std::string DiscLengthText(const DiscRecord& record);
// "$" and the cost with two decimals in a field of 6 ("$  9.99").
std::string CostColumnText(double cost);

// The header line over the rows for sort order 2, 3 or 4 (any other is listed as 2).
const std::string& DisksHeaderText(int sortOrder);
