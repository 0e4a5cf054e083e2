#pragma once
// The discs of one index in its order, each read and held against its entry, for everything that
// must not answer from a damaged library (list, export, the disks window). The walk stops at the
// first entry that cannot be right: a page the store finds impossible, an entry pointing at a
// removed or missing record or at a record already met, or a whole index with another count of
// entries than the library has discs. A record that fails its own check (record_check.h) or whose
// entry is not the key made from it is left out and named, and the walk goes on: the rest of the
// library still answers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/disc_record.h"
#include "library/record_check.h"

struct LibraryDiscWalk {
    bool complete = false;  // every entry visited (or the visitor stopped): the answer holds
    bool damaged = false;   // stopped at damage; `damage` says where
    std::string damage;
    int32_t errorCode = 0;  // the store's code when it stopped for another reason (a read error)
    int32_t discs = 0;      // discs given to the visitor
    // Records met on the way that failed their check, or whose entries (the walked one, and the
    // others when asked for) are not made from them; none of them reached the visitor.
    std::vector<LeftOutRecord> leftOut;
};

enum class WalkEntries {
    walkedIndex,  // the walked index's entry of each disc is held against it
    allIndexes,   // and so are its entries in the other three (for a walk that is the only one)
};

// Visits the discs of index 1..4 until `visit` returns false.
LibraryDiscWalk WalkLibraryDiscs(
    int index,
    const std::function<bool(const std::string& key, int32_t recordNumber,
                             const DiscRecord& record)>& visit,
    WalkEntries entries = WalkEntries::walkedIndex);

// What a person is told of the records a walk left out, one line each, and what mends them.
std::vector<std::string> LeftOutLines(const std::vector<LeftOutRecord>& leftOut);

// Shows the records a window's reading left out through the library's messages, each record once
// in the process: the statistics, the report and the export name it when they first meet it.
void ShowLeftOutRecords(const std::vector<LeftOutRecord>& leftOut);

// "index 2 (artist, title)" and so on.
std::string LibraryIndexName(int index);

// What a person is told of a damaged library, after the place of the damage.
inline constexpr const char* kLibraryRepairAdvice =
    "\"plavona-library repair\" mends it (it rebuilds the indexes from the records and keeps "
    "copies of the files)";
