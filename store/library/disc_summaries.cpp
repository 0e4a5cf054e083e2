/*
 * Keeps the category, purchase note and cost text of each live disc record of the open library,
 * with a count for every distinct value. The table is filled either by a background pass that
 * reads the library's file directly, started by LibraryPrepareDiscSummaries, or by reading each
 * record through the store when LibraryDiscSummaries finds no usable pass result. Once the table
 * exists, record changes update it; while a pass runs, they are noted in changedDuringPass and
 * re-read after the pass result is taken. LibrarySummariesOpened must give the path before a pass
 * can start, and LibrarySummariesClosed stops any pass and drops all state.
 */
#include "store/library/disc_summaries.h"

#include <sys/resource.h>

#include <atomic>
#include <future>
#include <memory>
#include <set>
#include <system_error>

#include "store/library/library.h"
#include "store/library/library_export.h"
#include "store/library/library_summaries_internal.h"
#include "store/store_record_scan.h"

namespace {

// A record's fields end before its song table; only these bytes are read in the pass.
constexpr std::size_t kFieldBytes = 110;

// A value whose count falls to 0 or below is removed, so each map holds only values some record
// has; e.g. a count of 1 with delta -1 erases the value.
void Change(std::map<std::string, int32_t>& counts, const std::string& value, int32_t delta) {
    const auto [place, added] = counts.try_emplace(value, 0);
    place->second += delta;
    if (place->second <= 0) {
        counts.erase(place);
    }
}

// stop is shared so that the pass's thread holds the flag for as long as it runs.
struct Pass {
    std::shared_ptr<std::atomic<bool>> stop;
    std::future<std::optional<DiscSummaries>> result;
};

std::string libraryPath;  // of the open library; empty when not known (a repaired library)
std::optional<DiscSummaries> table;
std::optional<Pass> pass;
std::set<int32_t> changedDuringPass;

// Only the first kFieldBytes of each record are read, and ParseDiscRecord fills the rest with
// zeros. The result is empty when the scan fails or stop was set.
std::optional<DiscSummaries> ReadFromFile(const std::string& path, const std::atomic<bool>& stop) {
    DiscSummaries summaries;
    const bool read =
        StoreScanRecords(path, static_cast<int32_t>(kDiscRecordSize), kFieldBytes, stop,
                         [&summaries](int32_t recordNumber, std::span<const uint8_t> bytes) {
                             // A non-zero deleted mark in the first four bytes marks a removed
                             // record.
                             if (bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0) {
                                 return;  // a removed record
                             }
                             const DiscFields fields = DiscFieldsOf(ParseDiscRecord(bytes));
                             summaries.Set(recordNumber, &fields);
                         });
    if (!read || stop.load()) {
        return std::nullopt;
    }
    return summaries;
}

// The record is read through the store; a record that cannot be read or is marked removed is left
// with no entry in the table.
void Refresh(int32_t recordNumber) {
    DiscRecord record;
    if (LibraryReadDisc(recordNumber, record) && record.deletedMark == 0) {
        const DiscFields fields = DiscFieldsOf(record);
        table->Set(recordNumber, &fields);
    } else {
        table->Set(recordNumber, nullptr);
    }
}

// Every record through the store, on this thread: slots 1, 2, ... until a read runs past the end.
void ReadThroughStore() {
    table.emplace();
    DiscRecord record;
    // The loop ends at the first slot that cannot be read.
    for (int32_t n = 1; LibraryReadDisc(n, record); ++n) {
        if (record.deletedMark == 0) {
            const DiscFields fields = DiscFieldsOf(record);
            table->Set(n, &fields);
        }
    }
}

}  // namespace

DiscFields DiscFieldsOf(const DiscRecord& record) {
    // A cost of 0 gives empty cost text.
    return DiscFields{record.category, record.purchaseNote,
                      record.cost != 0.0 ? ExportCostText(record.cost) : std::string()};
}

// Record numbers of 0 or less are ignored. Clearing a record past the end of the table needs no
// work, while a new record grows the table to reach it. The old fields' counts are taken away
// before the new ones are added, so setting the same record twice counts it once.
void DiscSummaries::Set(int32_t recordNumber, const DiscFields* fields) {
    if (recordNumber <= 0) {
        return;
    }
    const auto n = static_cast<std::size_t>(recordNumber);
    if (n >= byRecord_.size()) {
        if (fields == nullptr) {
            return;
        }
        byRecord_.resize(n + 1);
    }
    if (byRecord_[n]) {
        Count(*byRecord_[n], -1);
        byRecord_[n].reset();
    }
    if (fields != nullptr) {
        byRecord_[n] = *fields;
        Count(*fields, +1);
    }
}

const DiscFields* DiscSummaries::Find(int32_t recordNumber) const {
    const auto n = static_cast<std::size_t>(recordNumber);
    if (recordNumber <= 0 || n >= byRecord_.size() || !byRecord_[n]) {
        return nullptr;
    }
    return &*byRecord_[n];
}

void DiscSummaries::Count(const DiscFields& fields, int32_t delta) {
    Change(categories_, fields.category, delta);
    Change(purchaseNotes_, fields.purchaseNote, delta);
    Change(costs_, fields.costText, delta);
}

void LibraryPrepareDiscSummaries() {
    // No pass starts while the library is closed, when a table or a pass already exists, or when
    // the path is not known.
    if (!LibraryIsOpen() || table || pass || libraryPath.empty()) {
        return;
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    try {
        pass = Pass{stop, std::async(std::launch::async, [path = libraryPath, stop] {
                        // Behind the windows: the pass must not take the processor from them.
                        setpriority(PRIO_PROCESS, 0, 10);  // this thread only, on Linux
                        return ReadFromFile(path, *stop);
                    })};
    } catch (const std::system_error&) {
        // std::async throws std::system_error when it cannot start a thread.
        pass.reset();  // no thread to be had: the table is read when first needed
    }
}

const DiscSummaries* LibraryDiscSummaries() {
    if (!LibraryIsOpen()) {
        return nullptr;
    }
    if (table) {
        return &*table;
    }
    if (pass) {
        // get waits for the pass to finish. A failed or stopped pass leaves no table, and the
        // records are then read through the store below.
        std::optional<DiscSummaries> read = pass->result.get();
        pass.reset();
        if (read) {
            table = std::move(*read);
            // Slots written while the pass read the file may have come out torn.
            for (const int32_t n : changedDuringPass) {
                Refresh(n);
            }
        }
        // The noted records are dropped in either case: after a failed pass, the whole table is
        // read through the store.
        changedDuringPass.clear();
    }
    if (!table) {
        ReadThroughStore();
    }
    return &*table;
}

void LibrarySummariesOpened(const std::string& path) {
    // Any pass and table of a library opened earlier are dropped first.
    LibrarySummariesClosed();
    libraryPath = path;
}

void LibrarySummariesClosed() {
    if (pass) {
        // The pass is asked to stop and then waited for, so that its thread has finished before
        // the state is cleared.
        pass->stop->store(true);
        pass->result.wait();
        pass.reset();
    }
    table.reset();
    changedDuringPass.clear();
    libraryPath.clear();
}

void LibrarySummariesRecordChanged(int32_t recordNumber, const DiscRecord* stored) {
    if (table) {
        // A stored record's fields are taken as given; without one, the record is read back, which
        // also finds a removed record.
        if (stored != nullptr) {
            const DiscFields fields = DiscFieldsOf(*stored);
            table->Set(recordNumber, &fields);
        } else {
            Refresh(recordNumber);
        }
    } else if (pass) {
        // While a pass runs and no table exists, only the record number is noted. With neither,
        // nothing is kept, because a table built later reads each record as it then is.
        changedDuringPass.insert(recordNumber);
    }
}
