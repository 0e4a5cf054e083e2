#include "library/library_disc_walk.h"

#include <unordered_set>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_store_calls.h"

namespace {

bool KeyOfRecord(int index, const std::string& key, const DiscRecord& record) {
    if (index != kIdentityIndex) {
        return key == MakeSortKey(record, index);
    }
    const TrackTable table = TrackTableOf(record);
    for (int formula = kFirstIdentityFormula; formula <= kLastIdentityFormula; ++formula) {
        if (key == MakeDiscIdentity(table, record.songCount, formula)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string LibraryIndexName(int index) {
    switch (index) {
        case kIdentityIndex:
            return "index 1 (identity)";
        case kArtistIndex:
            return "index 2 (artist, title)";
        case kTitleIndex:
            return "index 3 (title, artist)";
        case kCategoryIndex:
            return "index 4 (category, artist, title)";
        default:
            return "index " + std::to_string(index);
    }
}

LibraryDiscWalk WalkLibraryDiscs(
    int index, const std::function<bool(const std::string& key, int32_t recordNumber,
                                        const DiscRecord& record)>& visit) {
    LibraryDiscWalk walk;
    const std::string where = LibraryIndexName(index);
    std::unordered_set<int32_t> met;
    int32_t entries = 0;
    bool stoppedEarly = false;
    auto damaged = [&walk, &where](const std::string& what) {
        walk.damaged = true;
        walk.damage = where + ": " + what;
        return false;
    };
    const bool walked = LibraryWalkIndex(index, [&](const std::string& key, int32_t n) {
        ++entries;
        if (n < 1) {
            return damaged("an entry points at record " + std::to_string(n));
        }
        DiscRecord record;
        if (!LibraryReadDisc(n, record)) {
            const int32_t code = LibraryLastErrorCode();
            if (code == kStoreReadPastEnd) {
                return damaged("an entry points at record " + std::to_string(n) +
                               ", past the end of the data file");
            }
            walk.errorCode = code;
            return false;
        }
        if (record.deletedMark != 0) {
            return damaged("an entry points at record " + std::to_string(n) +
                           ", which was removed");
        }
        if (!met.insert(n).second) {
            return damaged("record " + std::to_string(n) + " has two entries");
        }
        if (!KeyOfRecord(index, key, record)) {
            return damaged("the entry of record " + std::to_string(n) +
                           " does not hold the key made from the record");
        }
        ++walk.discs;
        if (!visit(key, n, record)) {
            stoppedEarly = true;
            return false;
        }
        return true;
    });
    if (walk.damaged || walk.errorCode != 0) {
        return walk;
    }
    if (!walked) {
        const int32_t code = LibraryLastErrorCode();
        if (code == kStorePageDamaged || code == kStoreDamaged) {
            walk.damaged = true;
            walk.damage = where + ": a page of the index is damaged";
        } else {
            walk.errorCode = code != 0 ? code : kStoreNotOpen;
        }
        return walk;
    }
    if (!stoppedEarly && entries != LibraryRecordCount()) {
        walk.damaged = true;
        walk.damage = where + " holds " + std::to_string(entries) + " entries; the library has " +
                      std::to_string(LibraryRecordCount()) + " discs";
        return walk;
    }
    walk.complete = true;
    return walk;
}
