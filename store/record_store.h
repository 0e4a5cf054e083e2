#pragma once
// The record store: fixed-length records in a data file, with up to 100 B-tree indexes on byte
// keys in an index file. Plain C++, no exceptions: every operation reports through the one
// process-wide StoreStatus (LastStoreStatus()), which it clears on entry; a failed step ends the
// operation with the first failure's code.
//
// Order of use: StoreStartup once; StoreCreate when the store does not exist; StoreOpen; record and
// index operations, StoreCommit whenever the changes so far must be durable; StoreClose;
// StoreShutdown.
//
// Files of a store named NAME (see store_file_names.h): NAME.DAT (records), NAME.IXC (index pages)
// and, only when left over by another writer, NAME.DIA (a journal replayed and deleted at open).
// The byte layouts are documented in data_header.h, index_header.h, index_page.h and
// journal_format.h.
//
// A store is used by one process at a time: StoreOpen takes an advisory lock on the data file, and
// a second opener (in another process or this one) fails with kStoreAccessRefused.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct StoreStatus {
    bool ok = true;
    std::int16_t errorCode = 0;
};

// The status of the last store operation.
const StoreStatus& LastStoreStatus();

// Every code a store operation can report. Store error codes are stable: they are shown to the
// user in messages and written in no file. StoreErrorText() (store_error_text.h) words them.
inline constexpr std::int16_t kStorePathNotFound = 9900;  // creating a file in a missing folder
inline constexpr std::int16_t kStoreTooManyOpenFiles = 9901;
inline constexpr std::int16_t kStoreFileNotFound = 9903;  // opening or deleting
inline constexpr std::int16_t kStoreInvalidHandle = 9904;
// The system refused a file for want of permission: a read-only file, a folder that cannot be
// written, a read-only file system. Never a lock (kStoreAccessRefused).
inline constexpr std::int16_t kStoreNoPermission = 9905;
inline constexpr std::int16_t kStoreAccessRefused = 9908;       // also: store in use elsewhere
inline constexpr std::int16_t kStoreTooFewBuffers = 10000;      // StoreStartup
inline constexpr std::int16_t kStoreNotClosedProperly = 10010;  // or the index file won't open
inline constexpr std::int16_t kStoreRecordTooShort = 10020;     // StoreCreate: length below 21
inline constexpr std::int16_t kStoreNoMemoryForIndexes = 10030;
inline constexpr std::int16_t kStoreBadIndexCount = 10050;   // StoreCreate: K outside 0..100
inline constexpr std::int16_t kStoreBadKeyLength = 10055;    // StoreCreate: L outside 1..128
inline constexpr std::int16_t kStoreTooManyIndexes = 10060;  // StoreOpen: header names > 100
inline constexpr std::int16_t kStoreReadPastEnd = 10070;
inline constexpr std::int16_t kStoreDiskFull = 10075;
inline constexpr std::int16_t kStoreNotOpen = 10080;  // StoreClose
inline constexpr std::int16_t kStoreNoMemoryForCreate = 10090;
inline constexpr std::int16_t kStoreNoMemoryForOpen = 10100;
inline constexpr std::int16_t kStoreDriveNotReady = 10110;
inline constexpr std::int16_t kStoreKeyLengthOutOfRange = 10120;  // StoreOpen: page size gives L
inline constexpr std::int16_t kStoreBadPageSize = 10121;          // StoreOpen: not 62*(L+9)+6
inline constexpr std::int16_t kStoreKeyTooLong = 10125;           // StoreInsertEntry
inline constexpr std::int16_t kStoreWriteRecordZero = 10130;
inline constexpr std::int16_t kStoreRemoveRecordZero = 10135;
inline constexpr std::int16_t kStoreSystemError = 10140;
inline constexpr std::int16_t kStoreIoError = 10145;  // the disk failed a read or write (EIO)
inline constexpr std::int16_t kStoreCloseFailed = 10160;
inline constexpr std::int16_t kStoreBadIndexNumber = 10164;
inline constexpr std::int16_t kStoreFreeListDamaged = 10170;
inline constexpr std::int16_t kStoreJournalDamaged = 10180;
// A header does not fit its file or the layout the opener expects (counts against each other and
// against the file's length, record length, indexes and key lengths). The files are left as they
// are; a repair rebuilds them from the records.
inline constexpr std::int16_t kStoreDamaged = 10190;
inline constexpr std::int16_t kStoreKeyNotFound = 10200;
inline constexpr std::int16_t kStoreEntryNotFound = 10220;
inline constexpr std::int16_t kStoreEntryExists = 10230;
inline constexpr std::int16_t kStoreEndOfIndex = 10250;
inline constexpr std::int16_t kStoreInvalidStore = 10445;
inline constexpr std::int16_t kStoreAlreadyStarted = 10450;
inline constexpr std::int16_t kStoreNotStarted = 10455;

// A damaged index page (entry count above 62, key length above the index's, a child link beyond
// the index's pages) is reported as a damaged free list would be: the page links are the same kind
// of slot chain, and the caller's remedy (restore or rebuild the files) is the same.
inline constexpr std::int16_t kStorePageDamaged = kStoreFreeListDamaged;

inline constexpr int kStoreMaxIndexes = 100;
inline constexpr int kStoreMaxKeyLength = 128;
inline constexpr std::int32_t kStoreMinRecordLength = 21;

// One pair of the index specification given to StoreCreate.
struct StoreIndexSpec {
    std::uint8_t keyLength = 0;        // L, 1..128
    std::uint8_t allowDuplicates = 0;  // 1: several entries may share a key
};

struct RecordStore;  // opaque; only pointers returned by StoreOpen are valid

// Starts the subsystem and its page cache; returns the number of page buffers. The cache size is
// fixed (see page_cache.h); start-up is refused (kStoreTooFewBuffers) only when
// `memoryToKeepFree` exceeds the machine's whole memory, a request no cache could meet.
std::int32_t StoreStartup(std::int64_t memoryToKeepFree);
// Closes every open store (first failure reported) and, when all closed, stops the subsystem.
void StoreShutdown();

// Creates the files of an empty store and leaves it closed. Existing files of that name are
// replaced, unless another process has the store open (kStoreAccessRefused).
void StoreCreate(std::string_view name, std::int32_t recordLength, std::int16_t indexCount,
                 std::span<const StoreIndexSpec> indexes);
// Opens a store (replaying a leftover journal); nullptr on failure. The headers are checked
// against each other and against the files' lengths before anything is read through them
// (kStoreDamaged); nothing is written to a store that fails.
RecordStore* StoreOpen(std::string_view name);
// StoreOpen of a store that must have this record length and these indexes (key length and
// duplicates); any other layout is kStoreDamaged.
RecordStore* StoreOpenShaped(std::string_view name, std::int32_t recordLength,
                             std::span<const StoreIndexSpec> indexes);
// StoreOpenShaped for reading only: the files are opened read-only (a read-only file or folder is
// no obstacle) under a shared lock, so that readers exclude a writer and not each other. Every
// change is refused with kStoreNoPermission; a store that needs a write before it can be read
// (a leftover journal, a not-closed mark) is refused as StoreOpen refuses it.
RecordStore* StoreOpenForReading(std::string_view name, std::int32_t recordLength,
                                 std::span<const StoreIndexSpec> indexes);

// Rebuilds a store whose headers or indexes cannot be trusted, from its data file alone, and
// opens it with empty indexes for the caller to fill. First copies each file of the store beside
// it (NAME.DAT.BAK, NAME.IXC.BAK, NAME.DIA.BAK; one number is added to all three when a copy of
// that name exists), each under a temporary name until it is whole; then
// takes the records as the data file's length gives them (a part-record at the end is completed
// with zeros and kept),
// counts the ones whose first four bytes are not 0 as removed and links them into a new free list
// in ascending order, writes a new data header and an index file with empty indexes of the given
// layout, and drops a leftover journal. The store opens with its not-closed mark set, so that a
// crash before the caller's StoreCommit leaves it to be repaired again. `liveRecords` receives the
// live record numbers in ascending order, `backups` the paths of the copies.
RecordStore* StoreOpenForRebuild(std::string_view name, std::int32_t recordLength,
                                 std::span<const StoreIndexSpec> indexes,
                                 std::vector<std::int32_t>& liveRecords,
                                 std::vector<std::string>& backups);
// Lets go of a store without writing anything: pages and headers not yet written are dropped and
// a not-closed mark stays set. For a rebuild that failed half-way.
void StoreAbandon(RecordStore*& store);
// Makes every change so far durable (pages, headers, fsync of both files), and lets readers wait
// no longer.
void StoreCommit(RecordStore* store);
// Readers (StoreOpenForReading) see only committed files: a writer's first change after a commit
// waits until no reader reads, and readers wait from then until the commit. A change that spans
// two stores takes this one first, so that a reader of both (which opens them in the same order)
// and the writer never wait for each other. False when it cannot be had (read-only store).
bool StoreLockForChange(RecordStore* store);
// Lets readers in again when StoreLockForChange was not followed by any change.
void StoreUnlockUnchanged(RecordStore* store);
// Writes back and closes; `store` becomes nullptr once the handle is released.
void StoreClose(RecordStore*& store);
std::int16_t StoreIndexCount(RecordStore* store);

// Records. Buffers must hold at least the store's record length (else kStoreSystemError). The first
// four bytes of a live record must be 0: a removed record carries its free-list link there, and
// removing a record whose first four bytes are not 0 (already removed) is refused with
// kStoreFreeListDamaged rather than looping the free list. Record numbers beyond the highest ever
// handed out, or negative, are refused with kStoreReadPastEnd.
//
// After a crash between commits (the store then opens as kStoreNotClosedProperly and is rebuilt
// from its records) a record inserted since the last commit is there whole or not at all. A record
// rewritten in place by StoreWriteRecord is not guarded so: a process killed in the middle of the
// write can leave it part old, part new.
std::int32_t StoreInsertRecord(RecordStore* store, std::span<const std::uint8_t> record);
void StoreRemoveRecord(RecordStore* store, std::int32_t recordNumber);
void StoreReadRecord(RecordStore* store, std::int32_t recordNumber, std::span<std::uint8_t> buffer);
void StoreWriteRecord(RecordStore* store, std::int32_t recordNumber,
                      std::span<const std::uint8_t> record);
std::int32_t StoreLiveRecords(RecordStore* store);
// How many StoreInsertRecord and StoreWriteRecord calls this store took since its open, failed
// ones included: a caller that checks every record it writes learns from it whether someone else
// wrote one unchecked. Leaves LastStoreStatus as it was; 0 for a store not open.
std::uint64_t StoreRecordWrites(RecordStore* store);

// Index entries. `index` is 1..StoreIndexCount; keys are byte strings (cut to 128 bytes),
// compared bytewise as unsigned, a prefix first; in an index with duplicates equal keys are ordered
// by record number.
void StoreInsertEntry(RecordStore* store, int index, std::int32_t recordNumber,
                      std::string_view key);
void StoreRemoveEntry(RecordStore* store, int index, std::int32_t recordNumber,
                      std::string_view key);
// The record number of `key` (the lowest one under duplicates); the cursor then stands on it.
std::int32_t StoreLocateEntry(RecordStore* store, int index, std::string_view key);
// Puts the index's cursor before its first entry.
void StoreRewindIndex(RecordStore* store, int index);
// Steps the cursor: in, the entry returned last (used to find the place again after changes);
// out, the next entry. kStoreEndOfIndex after the last entry, and the cursor rewinds.
void StoreNextEntry(RecordStore* store, int index, std::string& key, std::int32_t& recordNumber);
