#pragma once
// The library as a printed report: per disc one line in the chosen order, optionally its songs and
// its purchase-and-cost line, and optionally a closing block of library statistics. Texts are
// UTF-8, as people wrote them (record_texts.h).
#include <string>
#include <vector>

#include "library/disc_record.h"
#include "library/library_statistics.h"
#include "library/record_check.h"
#include "print/line_printer.h"
#include "print/print_options.h"

inline constexpr const char* kLibraryReportName = "Plavona Compact Disk Library";

// The disc line for sort key 2, 3 or 4 (any other key prints as 2).
std::string ReportDiscLine(const DiscRecord& record, int sortKey);

// "        mm:ss  title" for each of the disc's songs.
std::vector<std::string> ReportSongLines(const DiscRecord& record);

// The purchase note padded to 20, a blank and the cost as "$" and two decimals in 6 columns.
std::string ReportCostLine(const DiscRecord& record);

// Every line that `options` asks for from one disc.
std::vector<std::string> ReportDiscLines(const DiscRecord& record, const PrintOptions& options);

// The statistics block, from its leading empty line to its closing dashes.
std::vector<std::string> ReportStatisticsLines(const LibraryStatistics& statistics);

// Prints the open library to `printer` under the name kLibraryReportName. False when the library
// is closed (nothing is begun) or the document could not be begun. A record that fails its check
// (record_check.h) is not printed, nor counted in the statistics, and is named in `leftOut` when
// given.
bool PrintLibraryReport(const PrintOptions& options, LinePrinter& printer,
                        std::vector<LeftOutRecord>* leftOut = nullptr);
