#pragma once
// The discs of one index in its order, each read and held against its entry, for everything that
// must not answer from a damaged library (list, export, the disks window). The walk stops at the
// first entry that cannot be right: a page the store finds impossible, an entry pointing at a
// removed or missing record or at a record already met, a key not made from its record, or a
// whole index with another count of entries than the library has discs.
#include <cstdint>
#include <functional>
#include <string>

#include "library/disc_record.h"

struct LibraryDiscWalk {
    bool complete = false;  // every entry visited (or the visitor stopped): the answer holds
    bool damaged = false;   // stopped at damage; `damage` says where
    std::string damage;
    int32_t errorCode = 0;  // the store's code when it stopped for another reason (a read error)
    int32_t discs = 0;      // discs given to the visitor
};

// Visits the discs of index 1..4 until `visit` returns false.
LibraryDiscWalk WalkLibraryDiscs(
    int index, const std::function<bool(const std::string& key, int32_t recordNumber,
                                        const DiscRecord& record)>& visit);

// "index 2 (artist, title)" and so on.
std::string LibraryIndexName(int index);

// What a person is told of a damaged library, after the place of the damage.
inline constexpr const char* kLibraryRepairAdvice =
    "\"plavona-library repair\" mends it (it rebuilds the indexes from the records and keeps "
    "copies of the files)";
