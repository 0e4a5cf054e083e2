#pragma once
// The original texts of the open library's discs, kept in its companion file (text_companion.h):
// read when the library opens, given to every record read, changed with every add, change and
// delete, and written with every commit, once before the record store's commit (the texts of each
// changed record both as committed and as about to be) and once after (only the new ones), so
// that a crash at any point leaves every record able to find its own texts and no other's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/disc_record.h"

// The companion file cannot be read. Opening refuses the library, unchanged; a repair keeps what
// of the file still fits the records.
inline constexpr int32_t kLibraryTextsDamaged = 10600;

// Reads the companion of the library at `libraryPath` (its store open). A library without one has
// no originals. False, with `code` (kLibraryTextsDamaged, or the store's code for a file that
// cannot be read) and `problem` set, when it cannot be used.
bool OpenLibraryTexts(const std::string& libraryPath, int32_t& code, std::string& problem);

// A file left by a crash between its two writes holds two entries for a record: keeps the one
// written with the record as it is (`readRecord` reads one, false when it cannot) and writes the
// file again. False, with `code` set, when that write failed.
bool SettleLibraryTexts(
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord, int32_t& code);

// Forgets the texts (the library is closed).
void CloseLibraryTexts();

// Gives `record`, just read from record `recordNumber`, the originals written with it.
void AttachLibraryTexts(int32_t recordNumber, DiscRecord& record);

// The records that have originals.
std::vector<int32_t> RecordsWithLibraryTexts();

// Record `recordNumber` now holds `record` (inserted or rewritten): its originals go with it.
void NoteStoredTexts(int32_t recordNumber, const DiscRecord& record);

// Record `recordNumber` was removed: so are its texts.
void NoteRemovedTexts(int32_t recordNumber);

// Commits the record store with the texts: the file before and after `commitStore`. False, with
// `code` set, when a write of the file or the store's commit failed; a store whose commit did not
// happen keeps the texts of both states on disk.
bool CommitWithLibraryTexts(const std::function<bool()>& commitStore, int32_t& code);

// Called after each write of the file: 1 for the one before the store's commit, 2 for the one
// after. Tests end the process there, as a crash would. Null: nothing.
void SetLibraryTextsWrittenHook(std::function<void(int write)> hook);

// What `check` says of the companion file on disk, against the live records (`liveRecord` gives
// the record of a number, or null when it is not live). One line a fault.
std::vector<std::string> CheckLibraryTexts(
    const std::function<const DiscRecord*(int32_t recordNumber)>& liveRecord);

struct LibraryTextsRepair {
    int kept = 0;          // discs whose texts were kept
    int dropped = 0;       // entries of no live record, or of a record changed since
    bool damaged = false;  // the file could not be read whole: only its sound start was kept
    std::string backup;    // the copy made of the old file; empty when there was none
};

// For a repair of the library at `libraryPath`, whose store is open: reads what of the companion
// file can be read, keeps the texts that fit their records (`readRecord` reads one, false when it
// cannot) and copies the old file beside it. The next commit writes the file anew.
LibraryTextsRepair RepairLibraryTexts(
    const std::string& libraryPath, const std::vector<int32_t>& liveRecords,
    const std::function<bool(int32_t recordNumber, DiscRecord& record)>& readRecord);
