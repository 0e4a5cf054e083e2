/*
 * Walks one index of the open library, reading the record each entry points at and handing only
 * sound discs to a visitor. An entry below record 1, past the data file or at a removed record, a
 * record met twice, a damaged index page, or an entry count unlike the library's record count
 * marks the walk damaged; other store errors stop it with their code. Records that read with
 * faults, or whose keys differ from the keys made from them, are left out with one fault each, and
 * the walk goes on. Left-out records become message lines, shown once per record and fault.
 */
#include "library/library_disc_walk.h"

#include <algorithm>
#include <set>
#include <utility>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_session.h"
#include "library/library_store_calls.h"

namespace {

// Whether index 2..4 holds `key` for record n; equal keys stand in record-number order.
bool HasEntry(int index, const std::string& key, int32_t n) {
    RecordStore* store = LibraryStore();
    // Locate gives the first entry with `key`; because equal keys stand in record-number order,
    // stepping on while the record number is below n reaches n if it is there. Example: records 3,
    // 7 and 9 hold the key and n is 7: locate gives 3, one step gives 7, true; for n 5 the step to
    // 7 ends the loop and 7 is not 5, false.
    int32_t found = StoreLocateEntry(store, index, key);
    if (!LastStoreStatus().ok) {
        return false;
    }
    std::string at = key;
    // A damaged page could lead the steps round in a circle; no key has more records than these.
    for (int32_t steps = LibraryRecordCount(); found < n && steps > 0; --steps) {
        StoreNextEntry(store, index, at, found);
        // Leaving the run of equal keys means n has no entry under this key.
        if (!LastStoreStatus().ok || at != key) {
            return false;
        }
    }
    return found == n;
}

// The first index other than `walked` whose entry of the record is not the key made from it.
std::string OtherEntriesFault(int walked, const DiscRecord& record, int32_t n) {
    // Returns the empty string when every other sort index agrees with the record.
    for (int index = kArtistIndex; index <= kLibraryIndexCount; ++index) {
        if (index != walked && !HasEntry(index, MakeSortKey(record, index), n)) {
            return "its entry in " + LibraryIndexName(index) +
                   " is not the key made from the record";
        }
    }
    return "";
}

}  // namespace

std::vector<std::string> LeftOutLines(const std::vector<LeftOutRecord>& leftOut) {
    std::vector<std::string> lines;
    for (const LeftOutRecord& record : leftOut) {
        lines.push_back(LeftOutText(record) + "; left out");
    }
    if (!leftOut.empty()) {
        lines.push_back(std::to_string(leftOut.size()) +
                        (leftOut.size() == 1 ? " record" : " records") +
                        " left out: " + kLibraryRepairAdvice);
    }
    return lines;
}

void ShowLeftOutRecords(const std::vector<LeftOutRecord>& leftOut) {
    // Kept for the life of the process, so a record shown once with a fault is not shown again;
    // the same record with a different fault is.
    static std::set<std::pair<int32_t, std::string>> shown;
    std::vector<LeftOutRecord> unseen;
    for (const LeftOutRecord& record : leftOut) {
        if (shown.emplace(record.recordNumber, record.fault).second) {
            unseen.push_back(record);
        }
    }
    if (unseen.empty()) {
        return;
    }
    std::string text = "Plavona's audio CD database holds records that cannot be shown:";
    for (const std::string& line : LeftOutLines(unseen)) {
        text += "\n" + line;
    }
    ShowLibraryMessage(text + ".\nClose Plavona before running it.");
}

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
    int index,
    const std::function<bool(const std::string& key, int32_t recordNumber,
                             const DiscRecord& record)>& visit,
    WalkEntries checkedEntries) {
    LibraryDiscWalk walk;
    const std::string where = LibraryIndexName(index);
    // One bit per record number: a set of every disc met would grow with the library.
    std::vector<bool> met;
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
        std::vector<std::string> faults;
        if (!LibraryReadCheckedDisc(n, record, faults)) {
            const int32_t code = LibraryLastErrorCode();
            // Only reading past the end counts as index damage; any other read error ends the walk
            // with its code.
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
        // n was read from the data file above, so it names one of its slots.
        const auto at = static_cast<std::size_t>(n);
        if (at >= met.size()) {
            met.resize(std::max(at + 1, met.size() * 2), false);
        }
        if (met[at]) {
            return damaged("record " + std::to_string(n) + " has two entries");
        }
        met[at] = true;
        // A faulty record still counts among `entries` and in `met`, so it takes part in the
        // duplicate and count checks.
        if (!faults.empty()) {
            walk.leftOut.push_back({n, faults.front()});
            return true;
        }
        if (!KeyIsOfRecord(index, key, record)) {
            // The record changed without its keys (or the key without its record): the record's
            // own fault, named like any other, while the rest of the index still answers.
            walk.leftOut.push_back(
                {n, "its entry in " + where + " is not the key made from the record"});
            return true;
        }
        if (checkedEntries == WalkEntries::allIndexes) {
            if (std::string fault = OtherEntriesFault(index, record, n); !fault.empty()) {
                walk.leftOut.push_back({n, std::move(fault)});
                return true;
            }
        }
        ++walk.discs;
        if (!visit(key, n, record)) {
            stoppedEarly = true;
            return false;
        }
        return true;
    });
    // Damage or an error set inside the visit is reported first, before the walk's own result is
    // looked at.
    if (walk.damaged || walk.errorCode != 0) {
        return walk;
    }
    if (!walked) {
        const int32_t code = LibraryLastErrorCode();
        if (code == kStorePageDamaged || code == kStoreDamaged) {
            walk.damaged = true;
            walk.damage = where + ": a page of the index is damaged";
        } else {
            // A failed walk with no code still reports an error, as not open.
            walk.errorCode = code != 0 ? code : kStoreNotOpen;
        }
        return walk;
    }
    // The count is only compared after a full walk: a visitor that stops early leaves entries
    // uncounted.
    if (!stoppedEarly && entries != LibraryRecordCount()) {
        walk.damaged = true;
        walk.damage = where + " holds " + std::to_string(entries) + " entries; the library has " +
                      std::to_string(LibraryRecordCount()) + " discs";
        return walk;
    }
    walk.complete = true;
    return walk;
}
