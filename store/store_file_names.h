#pragma once
// How the one name of a store becomes the paths of its files.
//
// A name "LIB;IDX" keeps the data file (and the journal) as LIB.DAT / LIB.DIA and the index file as
// IDX.IXC; without ";" both use the whole name. Blanks are removed from the store's own name (its
// last path component); folder names keep theirs, since on this system a folder such as
// "My Music" is an ordinary place for a library.
#include <string>
#include <string_view>

inline constexpr std::string_view kDataFileExtension = "DAT";
inline constexpr std::string_view kIndexFileExtension = "IXC";
inline constexpr std::string_view kJournalFileExtension = "DIA";

// Lengths are limited to what the system takes as a path, not to the short names of old file
// systems: cutting a long folder path would silently name another file.
inline constexpr std::size_t kStoreNameLimit = 4095;

struct StoreBaseNames {
    std::string data;  // also the journal's base name
    std::string index;
};

StoreBaseNames SplitStoreName(std::string_view name);
// Replaces the base's extension (a "." with no "/" after it) or appends one.
std::string MakeStoreFileName(std::string_view base, std::string_view extension);

// Which files of the store named `name` exist (a library half present is not to be created over).
struct StoreFilesPresent {
    bool data = false;
    bool index = false;
};
StoreFilesPresent FindStoreFiles(std::string_view name);
