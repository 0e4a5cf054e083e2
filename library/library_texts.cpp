#include "library/library_texts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "library/disc_facts_store.h"
#include "library/facts_store_mark.h"
#include "library/latin_form.h"
#include "library/record_texts.h"
#include "library/text_companion.h"
#include "platform/core/atomic_file.h"
#include "store/data_header.h"
#include "store/record_store.h"
#include "store/store_file_names.h"

namespace {

struct Change {
    uint32_t recordCheck = 0;  // the record as the change wrote it; 0 for a removal
    uint32_t generation = 0;   // the entry it wrote; 0 for none
};

struct OpenTexts {
    bool open = false;
    bool forReading = false;
    std::string libraryPath;
    RecordStore* store = nullptr;
    // A library opened for reading whose companion is still the whole-file NAME.UTF.
    std::map<int32_t, std::vector<TextCompanionEntry>> legacy;
    // Records whose entries changed since the record store's last commit, with what the change
    // wrote: after the commit, each keeps only the entry of its change.
    std::map<int32_t, Change> touched;
    bool uncommitted = false;  // entries written since the companion's last commit
    // The highest record with an entry, known once the store was seen empty (every entry since
    // is one written here): a record above it, as an import's new discs are, has none to look up.
    std::optional<int32_t> highestWithEntry;
};

OpenTexts texts;
std::function<void(int)> writtenHook;

void Written(int write) {
    if (writtenHook) {
        writtenHook(write);
    }
}

std::string LegacyPath(const std::string& libraryPath) {
    return MakeStoreFileName(SplitStoreName(libraryPath).data, kTextCompanionExtension);
}

std::string MainDataFile(const std::string& libraryPath) {
    return MakeStoreFileName(SplitStoreName(libraryPath).data, kDataFileExtension);
}

std::string FactsDataFile(const std::string& libraryPath) {
    return DiscFactsStoreName(libraryPath) + "." + std::string(kDataFileExtension);
}

// A library whose data file carries a mark had a facts store: the store must be there, with the
// same mark. False, naming the store's file, when it is missing or another library's.
bool StoreIsTheLibrarys(int32_t& code, std::string& problem) {
    std::optional<uint64_t> ours;
    std::optional<uint64_t> theirs;
    if (!ReadFactsMark(MainDataFile(texts.libraryPath), ours) || !ours) {
        return true;  // never had a store, or from before the mark; the store's own open says more
    }
    const std::string file = FactsDataFile(texts.libraryPath);
    if (!DiscFactsStoreExists(texts.libraryPath)) {
        code = kLibraryTextsDamaged;
        problem = file + " is missing";
        return false;
    }
    if (!ReadFactsMark(file, theirs)) {
        // Told as the cause a person can act on: a file they may not read is no foreign store.
        const bool refused = ::access(file.c_str(), R_OK) != 0 && errno == EACCES;
        code = refused ? kStoreNoPermission : kStoreIoError;
        problem = file + (refused ? " cannot be read (permission denied)" : " cannot be read");
        return false;
    }
    if (theirs != ours) {
        code = kLibraryTextsDamaged;
        problem = file + " is not this library's";
        return false;
    }
    return true;
}

// Gives the library and its store one mark: the store's first, so that a crash between the two
// leaves a store that the next open for writing takes as the library's. `fresh` gives a new id
// (after a repair, so that a store once another library's no longer passes as that one's).
bool MarkStore(bool fresh) {
    const std::string main = MainDataFile(texts.libraryPath);
    const std::string facts = FactsDataFile(texts.libraryPath);
    std::optional<uint64_t> ours;
    std::optional<uint64_t> theirs;
    if (!ReadFactsMark(main, ours) || !ReadFactsMark(facts, theirs)) {
        return false;
    }
    const uint64_t id = fresh    ? NewFactsMarkId()
                        : ours   ? *ours
                        : theirs ? *theirs
                                 : NewFactsMarkId();
    return (theirs == id || WriteFactsMark(facts, id)) && (ours == id || WriteFactsMark(main, id));
}

std::span<const uint8_t> BytesOf(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

bool Fits(const DiscRecord& record, uint32_t check, const DiscFactsEntry& entry) {
    if (entry.recordCheck != check) {
        return false;
    }
    // The record's one-byte form must be the one its originals give, or the entry is not its.
    return std::all_of(entry.texts.begin(), entry.texts.end(), [&record](const OriginalText& t) {
        return OneByteForm(t.text, RecordFieldWidth(t.field)) == RecordFieldBytes(record, t.field);
    });
}

// The newest entry of `entries` that fits `record`, or null.
const DiscFactsEntry* NewestFitting(const std::vector<DiscFactsEntry>& entries,
                                    const DiscRecord& record) {
    const uint32_t check = RecordCheck(record);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (Fits(record, check, *it)) {
            return &*it;
        }
    }
    return nullptr;
}

DiscFactsEntry FromLegacy(const TextCompanionEntry& old, uint32_t generation) {
    DiscFactsEntry entry;
    entry.recordNumber = old.recordNumber;
    entry.recordCheck = old.recordCheck;
    entry.generation = generation;
    entry.texts = old.texts;
    return entry;
}

// Writes `entries` (of an old NAME.UTF) into a new, empty store and commits it: the file is
// removed only once they are durable, and a carry-over cut short starts again from the file.
bool CarryOver(const std::vector<TextCompanionEntry>& entries, int32_t& code) {
    std::map<int32_t, uint32_t> generations;
    for (const TextCompanionEntry& old : entries) {
        if (!InsertDiscFactsEntry(texts.store, FromLegacy(old, ++generations[old.recordNumber]))) {
            code = DiscFactsLastError();
            return false;
        }
    }
    StoreCommit(texts.store);
    if (!LastStoreStatus().ok) {
        code = LastStoreStatus().errorCode;
        return false;
    }
    std::error_code error;
    std::filesystem::remove(LegacyPath(texts.libraryPath), error);
    return true;
}

bool ReadLegacy(const FileContents& contents, std::vector<TextCompanionEntry>& entries,
                int32_t& code, std::string& problem) {
    if (contents.status == FileReadStatus::Failed) {
        // Told as the cause a person can act on: a file they may not read is no broken disk.
        const std::string path = LegacyPath(texts.libraryPath);
        const bool refused = ::access(path.c_str(), R_OK) != 0 && errno == EACCES;
        code = refused ? kStoreNoPermission : kStoreIoError;
        problem = path + (refused ? " cannot be read (permission denied)" : " cannot be read");
        return false;
    }
    const auto parsed = ParseTextCompanion(BytesOf(contents.bytes), problem);
    if (!parsed) {
        code = kLibraryTextsDamaged;
        problem = LegacyPath(texts.libraryPath) + ": " + problem;
        return false;
    }
    entries = *parsed;
    return true;
}

bool MarkStoreOr(int32_t& code, std::string& problem) {
    if (MarkStore(false)) {
        return true;
    }
    code = kStoreIoError;
    problem = FactsDataFile(texts.libraryPath) + " cannot be marked as this library's";
    return false;
}

bool OpenStoreForWriting(int32_t& code, std::string& problem) {
    const std::string& path = texts.libraryPath;
    const FileContents legacy = ReadWholeFile(LegacyPath(path));
    if (legacy.status != FileReadStatus::Missing) {
        std::vector<TextCompanionEntry> entries;
        if (!ReadLegacy(legacy, entries, code, problem)) {
            return false;
        }
        // A store beside the file is a carry-over that a crash cut short: made again.
        if (!CreateDiscFactsStore(path) ||
            (texts.store = OpenDiscFactsStore(path, false)) == nullptr) {
            code = LastStoreStatus().errorCode;
            problem = DiscFactsStoreName(path) + " cannot be made";
            return false;
        }
        if (!CarryOver(entries, code)) {
            problem = LegacyPath(path) + " cannot be carried over";
            return false;
        }
        return MarkStoreOr(code, problem);
    }
    if (!DiscFactsStoreExists(path)) {
        return true;  // made by the first change that has facts to keep
    }
    texts.store = OpenDiscFactsStore(path, false);
    if (texts.store != nullptr) {
        return MarkStoreOr(code, problem);  // a store from before the mark gets it now
    }
    code = LastStoreStatus().errorCode;
    if (code == kStoreFileNotFound || code == kStoreAccessRefused || code == kStoreNoPermission) {
        problem = DiscFactsStoreName(path) + " cannot be opened";
        return false;
    }
    // Left unclosed by a crash, or damaged: every chunk says whose it is, so the store is rebuilt
    // from them; entries that do not fit their records are passed over when read.
    int dropped = 0;
    std::vector<std::string> backups;
    texts.store = RebuildDiscFactsStore(
        path, [](const DiscFactsEntry&) { return true; }, dropped, backups);
    if (texts.store == nullptr) {
        code = kLibraryTextsDamaged;
        problem = DiscFactsStoreName(path) + " cannot be rebuilt";
        return false;
    }
    return MarkStoreOr(code, problem);  // the rebuild cleared the store's mark
}

bool OpenStoreForReading(int32_t& code, std::string& problem) {
    const std::string& path = texts.libraryPath;
    // An old file beside a store is a carry-over cut short: the file is what holds the texts.
    const FileContents legacy = ReadWholeFile(LegacyPath(path));
    if (legacy.status == FileReadStatus::Missing && DiscFactsStoreExists(path)) {
        texts.store = OpenDiscFactsStore(path, true);
        if (texts.store == nullptr) {
            code = LastStoreStatus().errorCode;
            problem = DiscFactsStoreName(path) + " cannot be opened";
            return false;
        }
        return true;
    }
    if (legacy.status == FileReadStatus::Missing) {
        return true;
    }
    std::vector<TextCompanionEntry> entries;
    if (!ReadLegacy(legacy, entries, code, problem)) {
        return false;
    }
    for (const TextCompanionEntry& entry : entries) {
        texts.legacy[entry.recordNumber].push_back(entry);
    }
    return true;
}

// Keeps only the entry of the change to record `n`, when the record holds what the change wrote;
// else (the change did not reach the record) the newest entry that fits it. None for a record
// that is not live.
bool Settle(int32_t n, const Change& change,
            const std::function<bool(int32_t, DiscRecord&)>& readRecord) {
    std::vector<uint32_t> generations;
    std::vector<DiscFactsEntry> entries;
    if (!DiscFactsGenerations(texts.store, n, generations) ||
        !ReadDiscFactsEntries(texts.store, n, entries)) {
        return false;
    }
    DiscRecord record;
    const bool live = readRecord(n, record) && record.deletedMark == 0;
    std::optional<uint32_t> keep;
    if (live && change.recordCheck != 0 && RecordCheck(record) == change.recordCheck) {
        keep = change.generation;
    } else if (const DiscFactsEntry* fitting = live ? NewestFitting(entries, record) : nullptr) {
        keep = fitting->generation;
    }
    for (const uint32_t generation : generations) {
        if (keep == generation) {
            continue;
        }
        if (!RemoveDiscFactsEntry(texts.store, n, generation)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool OpenLibraryTexts(const std::string& libraryPath, bool forReading, int32_t& code,
                      std::string& problem) {
    CloseLibraryTexts();
    texts.libraryPath = libraryPath;
    texts.forReading = forReading;
    const bool opened =
        StoreIsTheLibrarys(code, problem) &&
        (forReading ? OpenStoreForReading(code, problem) : OpenStoreForWriting(code, problem));
    if (!opened) {
        CloseLibraryTexts();
        return false;
    }
    texts.open = true;
    return true;
}

void CloseLibraryTexts() {
    if (texts.store != nullptr) {
        StoreClose(texts.store);
    }
    texts = OpenTexts{};
}

void AttachLibraryTexts(int32_t recordNumber, DiscRecord& record) {
    record.originals.texts.clear();
    record.facts = DiscFacts{};
    if (!texts.legacy.empty()) {
        const auto found = texts.legacy.find(recordNumber);
        if (found == texts.legacy.end()) {
            return;
        }
        const uint32_t check = RecordCheck(record);
        for (const TextCompanionEntry& old : found->second) {
            const DiscFactsEntry entry = FromLegacy(old, 1);
            if (Fits(record, check, entry)) {
                ApplyDiscFactsEntry(entry, record);
                return;
            }
        }
        return;
    }
    if (texts.store == nullptr || StoreLiveRecords(texts.store) == 0) {
        return;
    }
    std::vector<DiscFactsEntry> entries;
    if (!ReadDiscFactsEntries(texts.store, recordNumber, entries) || entries.empty()) {
        return;
    }
    if (const DiscFactsEntry* entry = NewestFitting(entries, record)) {
        ApplyDiscFactsEntry(*entry, record);
    }
}

std::vector<int32_t> RecordsWithLibraryTexts() {
    std::vector<int32_t> records;
    if (!texts.legacy.empty()) {
        for (const auto& [n, entries] : texts.legacy) {
            records.push_back(n);
        }
        return records;
    }
    if (texts.store != nullptr && StoreLiveRecords(texts.store) > 0) {
        DiscFactsRecords(texts.store, records);
    }
    return records;
}

bool NoteStoredTexts(int32_t recordNumber, const DiscRecord& record, bool rewritesCommitted,
                     int32_t& code, const PreparedDiscFacts* prepared) {
    if (!texts.open || texts.forReading) {
        return true;
    }
    // An import's entries come summed and encoded by its finishing threads: the storing thread
    // only files them.
    DiscFactsEntry made;
    if (prepared == nullptr) {
        made = MakeDiscFactsEntry(recordNumber, record);
    }
    const bool empty = prepared != nullptr ? prepared->empty : made.Empty();
    const uint32_t check = prepared != nullptr ? prepared->recordCheck : made.recordCheck;
    if (texts.store == nullptr) {
        if (empty) {
            return true;
        }
        if (!CreateDiscFactsStore(texts.libraryPath) ||
            (texts.store = OpenDiscFactsStore(texts.libraryPath, false)) == nullptr) {
            code = LastStoreStatus().errorCode;
            return false;
        }
        if (!MarkStore(false)) {
            code = kStoreIoError;
            return false;
        }
    }
    // Most records have no facts, before as after: nothing to look up, nothing to write.
    if (empty && StoreLiveRecords(texts.store) == 0) {
        return true;
    }
    if (!texts.highestWithEntry && StoreLiveRecords(texts.store) == 0) {
        texts.highestWithEntry = 0;
    }
    const bool noneToFind = texts.highestWithEntry && recordNumber > *texts.highestWithEntry;
    std::vector<uint32_t> generations;
    if (!noneToFind && !DiscFactsGenerations(texts.store, recordNumber, generations)) {
        code = DiscFactsLastError();
        return false;
    }
    if (empty && generations.empty()) {
        return true;
    }
    Change change;
    // The entry's check already sums the record (3361 bytes, once a disc is enough).
    change.recordCheck = empty ? RecordCheck(record) : check;
    if (!empty) {
        change.generation = generations.empty() ? 1 : generations.back() + 1;
        const bool inserted =
            prepared != nullptr ? InsertDiscFactsPayload(texts.store, recordNumber, check,
                                                         change.generation, prepared->payload)
                                : InsertDiscFactsPayload(texts.store, recordNumber, check,
                                                         change.generation, EncodeDiscFacts(made));
        if (!inserted) {
            code = DiscFactsLastError();
            return false;
        }
        if (texts.highestWithEntry) {
            texts.highestWithEntry = std::max(*texts.highestWithEntry, recordNumber);
        }
        if (rewritesCommitted) {
            // The record is rewritten in place next: its new entry must be on disk before it.
            StoreCommit(texts.store);
            if (!LastStoreStatus().ok) {
                code = LastStoreStatus().errorCode;
                RemoveDiscFactsEntry(texts.store, recordNumber, change.generation);
                return false;
            }
            Written(3);
        } else {
            texts.uncommitted = true;
        }
    }
    // A disc's first entry replaces none: nothing to remove after the commit (an import of new
    // discs touches no old entry).
    if (!generations.empty()) {
        texts.touched[recordNumber] = change;
    }
    return true;
}

void NoteRemovedTexts(int32_t recordNumber) {
    if (texts.open && texts.store != nullptr && !texts.forReading &&
        StoreLiveRecords(texts.store) > 0) {
        texts.touched[recordNumber] = Change{};
    }
}

bool CommitWithLibraryTexts(const std::function<bool()>& commitStore,
                            const std::function<bool(int32_t, DiscRecord&)>& readRecord,
                            int32_t& code) {
    if (!texts.open || texts.store == nullptr || texts.forReading) {
        return commitStore();
    }
    if (texts.uncommitted) {
        StoreCommit(texts.store);
        if (!LastStoreStatus().ok) {
            code = LastStoreStatus().errorCode;
            return false;
        }
        texts.uncommitted = false;
        Written(1);
    }
    if (!commitStore()) {
        return false;
    }
    if (texts.touched.empty()) {
        return true;
    }
    for (const auto& [n, change] : texts.touched) {
        if (!Settle(n, change, readRecord)) {
            code = DiscFactsLastError();
            return false;
        }
    }
    StoreCommit(texts.store);
    if (!LastStoreStatus().ok) {
        // The old entries stay beside the new ones, each with its own check: nothing shows with
        // the wrong record, and the next commit removes them again.
        code = LastStoreStatus().errorCode;
        return false;
    }
    texts.touched.clear();
    Written(2);
    return true;
}

RecordStore* LibraryTextsStore() {
    return texts.store;
}

void SetLibraryTextsWrittenHook(std::function<void(int write)> hook) {
    writtenHook = std::move(hook);
}

std::vector<std::string> CheckLibraryTexts(
    const std::function<const DiscRecord*(int32_t recordNumber)>& liveRecord) {
    std::vector<std::string> faults;
    if (!texts.open) {
        return faults;
    }
    if (texts.store == nullptr) {
        if (!texts.legacy.empty()) {
            faults.push_back("texts file " + LegacyPath(texts.libraryPath) +
                             ": not yet carried over to " + DiscFactsStoreName(texts.libraryPath));
        }
        return faults;
    }
    // Entries come in record-number order (the store's keys begin with it): each record's are
    // checked together as soon as the next record's begin, so that only one disc's are held.
    std::vector<std::pair<DiscFactsEntry, bool>> entries;
    const auto checkRecord = [&] {
        if (entries.empty()) {
            return;
        }
        const int32_t n = entries.front().first.recordNumber;
        const std::string name = "texts of record " + std::to_string(n);
        const DiscRecord* record = liveRecord(n);
        const uint32_t check = record != nullptr ? RecordCheck(*record) : 0;
        const bool anyFits =
            record != nullptr && std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
                return e.second && Fits(*record, check, e.first);
            });
        for (const auto& [entry, whole] : entries) {
            // Beside an entry that fits, older ones are what a change cut short by a crash left:
            // never shown, and removed with the disc's next change or a repair.
            if (!whole) {
                faults.push_back(name + ": entry " + std::to_string(entry.generation) +
                                 " is damaged or not whole");
            } else if (record == nullptr) {
                faults.push_back(name + ": the record is not a live record");
            } else if (!anyFits) {
                faults.push_back(name + ": written with another record than the one it holds");
            }
        }
        entries.clear();
    };
    if (!VisitDiscFactsEntries(texts.store, [&](const DiscFactsEntry& entry, bool whole) {
            if (!entries.empty() && entries.front().first.recordNumber != entry.recordNumber) {
                checkRecord();
            }
            entries.emplace_back(entry, whole);
        })) {
        faults.push_back("facts store " + DiscFactsStoreName(texts.libraryPath) +
                         ": cannot be walked (store error " + std::to_string(DiscFactsLastError()) +
                         ")");
        return faults;
    }
    checkRecord();
    return faults;
}

namespace {

// The store's data file ends before the chunks its header counts: those chunks are gone.
bool ChunksCutAway(const std::string& dataFile) {
    std::ifstream in(dataFile, std::ios::binary);
    std::array<uint8_t, kDataHeaderSize> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        return true;
    }
    const DataHeader header = DecodeDataHeader(bytes.data());
    std::error_code error;
    const auto size = std::filesystem::file_size(dataFile, error);
    return error || header.slotsUsed < 0 ||
           size / kDiscFactsChunkSize <= static_cast<uint64_t>(header.slotsUsed);
}

LibraryTextsRepair RepairEntries(
    const std::string& libraryPath, const std::vector<int32_t>& liveRecords,
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord) {
    LibraryTextsRepair report;
    CloseLibraryTexts();
    texts.libraryPath = libraryPath;
    texts.open = true;
    const std::string legacyPath = LegacyPath(libraryPath);
    const FileContents legacy = ReadWholeFile(legacyPath);
    if (legacy.status == FileReadStatus::Read) {
        // An old companion is carried over first (what of it can be read), then repaired with
        // the store; the file itself is kept as its copy.
        std::string problem;
        const auto whole = ParseTextCompanion(BytesOf(legacy.bytes), problem);
        report.damaged = !whole;
        const std::vector<TextCompanionEntry> entries =
            whole ? *whole : SalvageTextCompanion(BytesOf(legacy.bytes));
        // The damaged part of the file no longer says whose texts it held.
        report.uncounted = !whole;
        for (const TextCompanionEntry& entry : entries) {
            report.hadTexts.insert(entry.recordNumber);
        }
        std::error_code error;
        for (int n = 0;; ++n) {
            const std::string copy = legacyPath + ".BAK" + (n == 0 ? "" : std::to_string(n));
            if (!std::filesystem::exists(copy, error)) {
                std::filesystem::rename(legacyPath, copy, error);
                if (!error) {
                    report.backups.push_back(copy);
                }
                break;
            }
        }
        int32_t code = 0;
        if (CreateDiscFactsStore(libraryPath) &&
            (texts.store = OpenDiscFactsStore(libraryPath, false)) != nullptr) {
            CarryOver(entries, code);
            StoreClose(texts.store);
        }
    }
    if (!DiscFactsStoreExists(libraryPath)) {
        return report;
    }
    // An empty store that opens cleanly has nothing to repair, and nothing worth a copy.
    if ((texts.store = OpenDiscFactsStore(libraryPath, false)) != nullptr) {
        if (StoreLiveRecords(texts.store) == 0) {
            return report;
        }
        // The index still names the discs whose chunks damage may have taken.
        std::vector<int32_t> named;
        DiscFactsRecords(texts.store, named);
        report.hadTexts.insert(named.begin(), named.end());
        StoreClose(texts.store);
    } else if (ChunksCutAway(FactsDataFile(libraryPath))) {
        // Whose texts the lost chunks held, neither they nor an index that cannot be opened can
        // tell.
        report.uncounted = true;
    }
    // Sorted numbers rather than a set: a set of every disc of a large library costs ten times
    // more.
    std::vector<int32_t> live = liveRecords;
    std::sort(live.begin(), live.end());
    std::set<int32_t> kept;
    std::vector<std::string> backups;
    int dropped = 0;
    texts.store = RebuildDiscFactsStore(
        libraryPath,
        [&](const DiscFactsEntry& entry) {
            DiscRecord record;
            // Newest first: a record keeps one entry, the newest that fits it.
            const bool fits = std::binary_search(live.begin(), live.end(), entry.recordNumber) &&
                              kept.count(entry.recordNumber) == 0 &&
                              readRecord(entry.recordNumber, record) &&
                              Fits(record, RecordCheck(record), entry);
            if (fits) {
                kept.insert(entry.recordNumber);
            }
            return fits;
        },
        dropped, backups, &report.hadTexts);
    report.kept = static_cast<int>(kept.size());
    report.keptTexts = kept;
    report.dropped += dropped;
    report.backups.insert(report.backups.end(), backups.begin(), backups.end());
    if (texts.store == nullptr) {
        // Not even its chunks could be read: an empty store, the records keep their Latin forms.
        report.damaged = true;
        report.uncounted = report.hadTexts.empty();
        if (CreateDiscFactsStore(libraryPath)) {
            texts.store = OpenDiscFactsStore(libraryPath, false);
        }
    }
    return report;
}

}  // namespace

std::optional<uint64_t> LibraryFactsMark(const std::string& libraryPath) {
    std::optional<uint64_t> mark;
    ReadFactsMark(MainDataFile(libraryPath), mark);
    return mark;
}

LibraryTextsRepair RepairLibraryTexts(
    const std::string& libraryPath, const std::vector<int32_t>& liveRecords,
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord,
    std::optional<uint64_t> libraryMark) {
    const bool existed = DiscFactsStoreExists(libraryPath);
    std::optional<uint64_t> storeMark;
    if (existed) {
        ReadFactsMark(FactsDataFile(libraryPath), storeMark);
    }
    LibraryTextsRepair report = RepairEntries(libraryPath, liveRecords, readRecord);
    if (!DiscFactsStoreExists(libraryPath)) {
        WriteFactsMark(MainDataFile(libraryPath), std::nullopt);
        // Its entries cannot be counted: the repair says the texts were lost.
        report.damaged = report.damaged || (libraryMark && !existed);
        report.uncounted = report.uncounted || (libraryMark && !existed);
        return report;
    }
    // The rebuilds cleared both marks. A store that was another library's gets a new one, so that
    // it no longer passes as that library's.
    const std::optional<uint64_t> kept = libraryMark ? libraryMark : storeMark;
    const uint64_t id =
        kept && (!libraryMark || !storeMark || storeMark == libraryMark) ? *kept : NewFactsMarkId();
    WriteFactsMark(FactsDataFile(libraryPath), id);
    WriteFactsMark(MainDataFile(libraryPath), id);
    return report;
}

std::vector<std::string> LibraryCompanionFiles(const std::string& libraryPath) {
    const std::string facts = SplitStoreName(DiscFactsStoreName(libraryPath)).data;
    return {LegacyPath(libraryPath), MakeStoreFileName(facts, kDataFileExtension),
            MakeStoreFileName(SplitStoreName(DiscFactsStoreName(libraryPath)).index,
                              kIndexFileExtension),
            MakeStoreFileName(facts, kJournalFileExtension)};
}
