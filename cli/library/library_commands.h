#pragma once
// The commands of plavona-library, each on the open library.
#include <iosfwd>
#include <string>
#include <vector>

enum class ListOrder { artist, title, category };

int ListDiscs(ListOrder order, std::ostream& out, std::ostream& err);
int CheckLibrary(std::ostream& out, std::ostream& err);
// Refuses to replace an existing file unless `replace` (--force) is given.
int ExportLibrary(const std::string& file, bool replace, std::ostream& out, std::ostream& err);
class ImportInput;
// Imports `input`, opened from `file` before the library was; exit 1 when a disc was skipped, the
// import stopped, or a text could not be stored exactly.
int ImportLibrary(const std::string& file, ImportInput& input, std::ostream& out,
                  std::ostream& err);
// Adds the discs of the rips below `folders`: one line on `err` for each rip not read, the
// progress on `err`, the closing count on `out`; exit 1 when a rip was not read.
int ScanRips(const std::vector<std::string>& folders, std::ostream& out, std::ostream& err);
