/*
 * Keeps, for the open library, each live disc's shown category, purchase note and cost text,
 * interned and counted, along with the records left out for faults. The table is filled in one of
 * two ways. A background pass started by LibraryPrepareDiscSummaries scans the data file;
 * otherwise, on first use, every record is read through the store on the calling thread.
 * LibrarySummariesOpened must come first, to give the path. While a pass runs, changes are
 * remembered and re-read once its result is taken. LibrarySummariesClosed stops any pass and
 * clears all the state.
 */
#include "library/disc_summaries.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <system_error>

#include "library/library.h"
#include "library/library_export.h"
#include "library/library_summaries_internal.h"
#include "library/library_texts.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "library/windows1252.h"
#include "store/store_file_names.h"
#include "store/store_record_scan.h"

namespace {

// The stop flag is shared with the thread, so it outlives whichever side ends first.
struct Pass {
    std::shared_ptr<std::atomic<bool>> stop;
    std::future<std::optional<DiscSummaries>> result;
};

std::string libraryPath;  // of the open library; empty when not known (a repaired library)
std::optional<DiscSummaries> table;
std::optional<Pass> pass;
std::set<int32_t> changedDuringPass;

std::optional<DiscSummaries> ReadFromFile(const std::string& path, const std::atomic<bool>& stop) {
    DiscSummaries summaries;
    std::error_code unknownSize;
    const auto dataBytes = std::filesystem::file_size(
        MakeStoreFileName(SplitStoreName(path).data, kDataFileExtension), unknownSize);
    if (!unknownSize) {
        // Capped at INT32_MAX - 1 because Reserve adds one slot for the unused number 0. If the
        // size cannot be read, nothing is reserved and the scan goes on.
        summaries.Reserve(static_cast<int32_t>(
            std::min<std::uintmax_t>(dataBytes / kDiscRecordSize, INT32_MAX - 1)));
    }
    const bool read =
        // Whole records: the fields are read from the head, but the check every reader makes
        // covers the songs too (up to the count: the rest is the readers' of whole records).
        StoreScanRecords(path, static_cast<int32_t>(kDiscRecordSize), kDiscRecordSize, stop,
                         [&summaries](int32_t recordNumber, std::span<const uint8_t> bytes) {
                             if (bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0) {
                                 return;  // a removed record
                             }
                             if (const std::vector<std::string> faults =
                                     DiscRecordFaults(bytes, RecordReach::shown);
                                 !faults.empty()) {
                                 // Only the first fault is kept for the left-out list.
                                 summaries.LeaveOut(recordNumber, faults.front());
                                 return;
                             }
                             const DiscFields fields = DiscFieldsOfBytes(bytes);
                             summaries.Set(recordNumber, &fields);
                         });
    // A stopped pass yields nothing even if its scan finished, so a closed library's result is
    // never taken.
    if (!read || stop.load()) {
        return std::nullopt;
    }
    return summaries;
}

// Record `recordNumber` read as the table keeps it: false when the read failed.
bool ReadIntoTable(int32_t recordNumber) {
    DiscRecord record;
    std::vector<std::string> faults;
    if (!LibraryReadCheckedDisc(recordNumber, record, faults)) {
        return false;
    }
    // A removed record clears its slot. One with faults stays out of the counts but is listed.
    if (record.deletedMark != 0) {
        table->Set(recordNumber, nullptr);
    } else if (!faults.empty()) {
        table->LeaveOut(recordNumber, faults.front());
    } else {
        const DiscFields fields = DiscFieldsOf(record);
        table->Set(recordNumber, &fields);
    }
    return true;
}

void Refresh(int32_t recordNumber) {
    if (!ReadIntoTable(recordNumber)) {
        // A failed read drops the record rather than keeping fields that may be stale.
        table->Set(recordNumber, nullptr);
    }
}

// Every record through the store, on this thread: slots 1, 2, ... until a read runs past the end.
void ReadThroughStore() {
    table.emplace();
    for (int32_t n = 1; ReadIntoTable(n); ++n) {
    }
}

}  // namespace

DiscFields DiscFieldsOf(const DiscRecord& record) {
    return DiscFields{ShownText(record, kCategoryField), ShownText(record, kPurchaseNoteField),
                      record.cost != 0.0 ? ExportCostText(record.cost) : std::string()};
}

namespace {

// A one-byte text as shown: plain ASCII, the common case, is its own UTF-8.
std::string ShownBytes(std::string_view bytes) {
    return IsAscii(bytes) ? std::string(bytes) : Windows1252ToUtf8(std::string(bytes));
}

}  // namespace

DiscFields DiscFieldsOfBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < kDiscRecordHeadSize) {
        return DiscFieldsOf(ParseDiscRecord(bytes));
    }
    const DiscRecordHead head = ParseDiscRecordHead(bytes);
    return DiscFields{ShownBytes(head.category), ShownBytes(head.purchaseNote),
                      head.cost != 0.0 ? ExportCostText(head.cost) : std::string()};
}

uint32_t DiscSummaries::Texts::Add(const std::string& text) {
    // The first Add of a text gives it the next number, and every Add raises its count. Adding
    // "Jazz" to an empty Texts twice returns 0 both times, with a count of 2.
    const auto [place, added] = numbers.try_emplace(text, static_cast<uint32_t>(texts.size()));
    if (added) {
        texts.push_back(text);
        counts.push_back(0);
    }
    ++counts[place->second];
    return place->second;
}

std::map<std::string, int32_t> DiscSummaries::Texts::Counts() const {
    std::map<std::string, int32_t> result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Numbers of texts whose count has fallen to zero stay allocated, so only positive counts
        // are listed.
        if (counts[i] > 0) {
            result.emplace(texts[i], counts[i]);
        }
    }
    return result;
}

void DiscSummaries::Set(int32_t recordNumber, const DiscFields* fields) {
    if (recordNumber <= 0) {
        return;
    }
    // Any Set, including a clearing one, takes the record off the left-out list.
    leftOut_.erase(recordNumber);
    const auto n = static_cast<std::size_t>(recordNumber);
    if (n >= byRecord_.size()) {
        // A record past the table's end with no fields has nothing to clear, so the table is not
        // grown for it.
        if (fields == nullptr) {
            return;
        }
        // Slot 0 stays unused, so record number n indexes directly. New slots start as kNone,
        // meaning empty.
        byRecord_.resize(n + 1);
        categoryByRecord_.resize(n + 1, kNone);
    }
    Held& held = byRecord_[n];
    uint32_t& category = categoryByRecord_[n];
    // The category number doubles as the mark that a slot is filled. The old numbers go to Drop
    // before the slot is reset.
    if (category != kNone) {
        categories_.Drop(category);
        purchaseNotes_.Drop(held.purchaseNote);
        costs_.Drop(held.cost);
        held = Held{};
        category = kNone;
    }
    if (fields != nullptr) {
        category = categories_.Add(fields->category);
        held.purchaseNote = purchaseNotes_.Add(fields->purchaseNote);
        held.cost = costs_.Add(fields->costText);
    }
}

void DiscSummaries::LeaveOut(int32_t recordNumber, const std::string& fault) {
    // Set clears any left-out entry, so the fault must be recorded after it.
    Set(recordNumber, nullptr);
    if (recordNumber > 0) {
        leftOut_[recordNumber] = fault;
    }
}

std::vector<LeftOutRecord> DiscSummaries::LeftOut() const {
    std::vector<LeftOutRecord> records;
    for (const auto& [recordNumber, fault] : leftOut_) {
        records.push_back({recordNumber, fault});
    }
    return records;
}

void DiscSummaries::Reserve(int32_t records) {
    // One more than the count, for the unused slot 0; a negative count reserves just that slot.
    const auto size = static_cast<std::size_t>(std::max(records, 0)) + 1;
    byRecord_.reserve(size);
    categoryByRecord_.reserve(size);
}

uint32_t DiscSummaries::CategoryOf(int32_t recordNumber) const {
    const auto n = static_cast<std::size_t>(recordNumber);
    return recordNumber <= 0 || n >= categoryByRecord_.size() ? kNone : categoryByRecord_[n];
}

std::optional<DiscFields> DiscSummaries::Find(int32_t recordNumber) const {
    const uint32_t category = CategoryOf(recordNumber);
    if (category == kNone) {
        return std::nullopt;
    }
    const Held& held = byRecord_[static_cast<std::size_t>(recordNumber)];
    return DiscFields{categories_.texts[category], purchaseNotes_.texts[held.purchaseNote],
                      costs_.texts[held.cost]};
}

void LibraryPrepareDiscSummaries() {
    // When the path is unknown, no pass starts, and the table is read through the store on first
    // use.
    if (!LibraryIsOpen() || table || pass || libraryPath.empty()) {
        return;
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    try {
        // The path is copied into the thread, so clearing libraryPath later does not touch the
        // running read.
        pass = Pass{stop, std::async(std::launch::async, [path = libraryPath, stop] {
                        return ReadFromFile(path, *stop);
                    })};
    } catch (const std::system_error&) {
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
        // Blocks until the pass ends.
        std::optional<DiscSummaries> read = pass->result.get();
        pass.reset();
        if (read) {
            table = std::move(*read);
            // Slots written while the pass read the file may have come out torn.
            for (const int32_t n : changedDuringPass) {
                Refresh(n);
            }
            // The pass read the fields' one-byte forms; the discs with originals show those.
            for (const int32_t n : RecordsWithLibraryTexts()) {
                Refresh(n);
            }
        }
        changedDuringPass.clear();
    }
    // Reached when no pass ran, or when the pass failed or was stopped.
    if (!table) {
        ReadThroughStore();
    }
    return &*table;
}

void LibrarySummariesOpened(const std::string& path) {
    LibrarySummariesClosed();
    libraryPath = path;
}

void LibrarySummariesClosed() {
    if (pass) {
        // Raising stop and waiting ensures the thread has finished with the file before the state
        // is cleared for another library.
        pass->stop->store(true);
        pass->result.wait();
        pass.reset();
    }
    table.reset();
    changedDuringPass.clear();
    libraryPath.clear();
}

void LibrarySummariesRecordChanged(int32_t recordNumber, const DiscRecord* stored) {
    // With the stored record at hand, the fields are made from it; otherwise the slot is re-read.
    // With neither a table nor a pass, nothing is kept, since a later full read sees the record as
    // stored.
    if (table) {
        if (stored != nullptr) {
            const DiscFields fields = DiscFieldsOf(*stored);
            table->Set(recordNumber, &fields);
        } else {
            Refresh(recordNumber);
        }
    } else if (pass) {
        changedDuringPass.insert(recordNumber);
    }
}
