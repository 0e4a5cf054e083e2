#pragma once
// The original texts and other facts of the open library's discs, kept in its disc facts store
// (disc_facts_store.h): looked up with every record read, written with every add, change and
// delete. A change writes only its own disc's entry, as a new generation beside the old one: made
// durable before a committed record is rewritten, the old one removed after the record store's
// commit, so that a crash or a full disk at any write leaves every record able to find its own
// texts and no other's.
//
// A library whose companion is still the whole-file NAME.UTF (text_companion.h) is carried over to
// the store when it is first opened for writing; opened for reading, the file is read as it is.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "library/disc_record.h"
#include "store/record_store.h"

struct PreparedDiscFacts;

// The companion cannot be read. Opening refuses the library, unchanged; a repair keeps what of it
// still fits the records.
inline constexpr int32_t kLibraryTextsDamaged = 10600;

// Opens the companion of the library at `libraryPath` (its store open). A library without one has
// no originals; opened for writing, it gets an empty store. A store left unclosed by a crash is
// rebuilt from its chunks (only whole, sound entries kept). False, with `code` and `problem` set,
// when it cannot be used.
bool OpenLibraryTexts(const std::string& libraryPath, bool forReading, int32_t& code,
                      std::string& problem);

// Commits and closes the companion (the library is closed).
void CloseLibraryTexts();

// Gives `record`, just read from record `recordNumber`, the originals and facts written with it.
void AttachLibraryTexts(int32_t recordNumber, DiscRecord& record);

// The records that have an entry.
std::vector<int32_t> RecordsWithLibraryTexts();

// Record `recordNumber` is about to hold `record` (inserted or rewritten): its entry goes with it.
// `rewritesCommitted`: the record's slot holds a committed disc that the write replaces in place,
// so the new entry is made durable first. False, with `code` set and nothing changed, when the
// entry cannot be written. `prepared`, when given, is the entry PrepareDiscFacts made of `record`.
bool NoteStoredTexts(int32_t recordNumber, const DiscRecord& record, bool rewritesCommitted,
                     int32_t& code, const PreparedDiscFacts* prepared = nullptr);

// Record `recordNumber` was removed: so is its entry, once the removal is committed.
void NoteRemovedTexts(int32_t recordNumber);

// Commits the record store with the companion: new entries before `commitStore`, the removal of
// the ones they replace after it. False, with `code` set, when a commit failed; entries of both
// states stay until a later commit removes the old ones.
// `readRecord` reads a record of the store (false when it cannot be read).
bool CommitWithLibraryTexts(const std::function<bool()>& commitStore,
                            const std::function<bool(int32_t, DiscRecord&)>& readRecord,
                            int32_t& code);

// The open disc facts store (null while closed, or for a library read from an old NAME.UTF).
RecordStore* LibraryTextsStore();

// Called after each commit of the companion: 1 for the one before the store's commit, 2 for the
// one after, 3 for each during a change that rewrites a committed record. Tests end the process
// there, as a crash would. Null: nothing.
void SetLibraryTextsWrittenHook(std::function<void(int write)> hook);

// What `check` says of the companion on disk, against the live records (`liveRecord` gives the
// record of a number, or null when it is not live). One line a fault.
std::vector<std::string> CheckLibraryTexts(
    const std::function<const DiscRecord*(int32_t recordNumber)>& liveRecord);

struct LibraryTextsRepair {
    int kept = 0;          // discs whose entries were kept
    int dropped = 0;       // entries of no live record, of a record changed since, or damaged
    bool damaged = false;  // the companion could not be read whole
    // The library records that had an entry before the repair (named by the old store's index or
    // by any of its chunks, sound or not), and those that kept one.
    std::set<int32_t> hadTexts;
    std::set<int32_t> keptTexts;
    // Which discs had texts cannot be told: the store of a library that had one is gone, or
    // neither its index nor its chunks could be read.
    bool uncounted = false;
    std::vector<std::string> backups;  // the copies made of the old files
};

// For a repair of the library at `libraryPath`, whose store is open: keeps the entries that fit
// their records (`readRecord` reads one, false when it cannot), copying the old files beside them.
LibraryTextsRepair RepairLibraryTexts(
    const std::string& libraryPath, const std::vector<int32_t>& liveRecords,
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord,
    std::optional<uint64_t> libraryMark);

// The mark of the library at `libraryPath` that says it has had a facts store (facts_store_mark.h):
// read before a repair rebuilds its data file, which clears it, and given to RepairLibraryTexts.
std::optional<uint64_t> LibraryFactsMark(const std::string& libraryPath);

// The files beside the records that hold the library's texts and facts, whether or not they exist
// yet: the old whole-file companion and the facts store's data, index and journal.
std::vector<std::string> LibraryCompanionFiles(const std::string& libraryPath);
