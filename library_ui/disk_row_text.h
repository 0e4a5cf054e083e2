#pragma once
// The texts of one row of the disks window, from the disc's record (Windows-1252).
#include <cstdint>
#include <string>
#include <vector>

#include "library/disc_record.h"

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

// The columns as the header of sort order 2, 3 or 4 names them, from "Disk" to "Cost".
const std::vector<std::string>& DisksColumnNames(int sortOrder);
// What row `row` shows of `record` under those columns, each cell without the blanks that only
// align it ("7", "Artist", ..., "$9.99"); the texts in UTF-8 as people wrote them, in any script.
// A disc with a rip on disk (its facts name one) has kRipMarkText after its number.
std::vector<std::string> DiskRowCells(int32_t row, const DiscRecord& record, int sortOrder);
inline constexpr const char* kRipMarkText = ", ripped";
