#pragma once
// The keys of the library's four indexes.
//
//   index  key                       length  duplicates
//       1  disc identity                 25  no
//       2  artist, title                 60  yes
//       3  title, artist                 60  yes
//       4  category, artist, title       75  yes
#include <cstddef>
#include <string>

#include "disc/track_times.h"
#include "library/disc_record.h"

constexpr int kIdentityIndex = 1;
constexpr int kArtistIndex = 2;
constexpr int kTitleIndex = 3;
constexpr int kCategoryIndex = 4;
constexpr int kLibraryIndexCount = 4;
constexpr std::size_t kIdentityKeyLength = 25;
constexpr int kFirstIdentityFormula = 2;
constexpr int kLastIdentityFormula = 5;

// The key length of index 1..4.
std::size_t LibraryKeyLength(int index);

// Tracks 1..trackCount of `table` folded into a 32-bit number by adding each time value and
// raising to the power `formula` (2..5); the digit of the formula and the number in decimal,
// padded with blanks to 25 characters. A second formula exists because two discs may fold alike.
std::string MakeDiscIdentity(const TrackTable& table, int trackCount, int formula);

// The upper-cased, blank-padded sort key of index 2, 3 or 4 (60, 60 or 75 characters); empty for
// any other index.
std::string MakeSortKey(const DiscRecord& record, int index);

// Whether `key` of index `index` belongs to `record`: its sort key, or for the identity index one
// of the identities its formulas give.
bool KeyIsOfRecord(int index, const std::string& key, const DiscRecord& record);
