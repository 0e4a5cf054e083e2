#pragma once
// The commands of plavona-library, each on the open library.
#include <iosfwd>
#include <string>

enum class ListOrder { artist, title, category };

int ListDiscs(ListOrder order, std::ostream& out, std::ostream& err);
int CheckLibrary(std::ostream& out, std::ostream& err);
// Refuses to replace an existing file unless `replace` (--force) is given.
int ExportLibrary(const std::string& file, bool replace, std::ostream& out, std::ostream& err);
int ImportLibrary(const std::string& file, std::ostream& out, std::ostream& err);
