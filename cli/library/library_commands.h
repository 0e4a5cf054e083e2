#pragma once
// The commands of plavona-library, each on the open library.
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/library/library_tool.h"

struct LibraryDiscWalk;
struct LeftOutRecord;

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
// With `verify` (--verify) each disc's rip is then judged against the AccurateRip database at
// [Rip] AccurateRip= and its verdict kept: one line on `err` for each rip not verified, a second
// closing line with the verdicts' counts; exit 1 also when a rip was not verified.
int ScanRips(const std::vector<std::string>& folders, const AccurateRipFetcherMaker* verify,
             std::ostream& out, std::ostream& err);
// One line a disc that has a rip: artist, title, the rip's place and its verdict ("accurate",
// "not accurate", "not in the database", "not verified"), tab-separated, in artist order.
int ListRips(std::ostream& out, std::ostream& err);

// What the commands share.
// A text as one column of a tab-separated line: a tab (the one control character a record may
// hold) would open a column, and a line end (in no sound record, but in a file name) split it.
std::string OneColumn(std::string text);
// Says where the library is damaged; nothing of a damaged walk is shown as an answer.
int ReportFailedWalk(const LibraryDiscWalk& walk, std::ostream& err);
// Names every record a reader left out; the answer then is not the whole library.
int ReportLeftOut(const std::vector<LeftOutRecord>& leftOut, std::ostream& err);
