#pragma once
// The disc library: one record store of DiscRecords with four indexes (disc_keys.h), open at most
// once in the process. Every operation works on that one library and shows its failures through
// the LibraryMessages given to LibrarySetMessages, captioned "Plavona Message".
//
// The player keeps its own flags (libraryOpen, libraryFailed, libraryRecordCount): the operations
// return what it needs to set them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "disc/track_times.h"
#include "library/disc_keys.h"
#include "library/disc_record.h"
#include "library/library_messages.h"
#include "library/library_statistics.h"
#include "store/record_store.h"

struct PreparedDiscFacts;

// Where messages go from now on (not owned; null: nowhere). Call before LibraryStartup.
void LibrarySetMessages(LibraryMessages* messages);
LibraryMessages* LibraryCurrentMessages();

// Holds the library's messages back for a scope whose caller reports each failure itself (an
// import of thousands of discs says once that the disk is full, not once per disc).
class LibraryMessagesHeld {
  public:
    LibraryMessagesHeld() : saved_(LibraryCurrentMessages()) { LibrarySetMessages(nullptr); }
    ~LibraryMessagesHeld() { LibrarySetMessages(saved_); }
    LibraryMessagesHeld(const LibraryMessagesHeld&) = delete;
    LibraryMessagesHeld& operator=(const LibraryMessagesHeld&) = delete;

  private:
    LibraryMessages* saved_;
};

// Starts the store subsystem with a cache of 9 page buffers. On failure shows "Not enough Heap
// space to open CD Database!  Free some memory and try again." with the stop icon; false.
bool LibraryStartup();

// Closes what is still open and stops the store subsystem.
void LibraryShutdown();

// Opens the library at `libraryPath` (the path without extension; the files are .DAT and .IXC).
// False only when opening failed for a reason other than missing files; that failure has been
// shown ("Unable to Open Plavona's audio CD database.  Error code N") and the caller marks the
// library refused. Missing files give true without a message and leave the library closed;
// LibraryLastErrorCode() is then 9903.
bool LibraryOpen(const std::string& libraryPath);

// Opens the library for reading only (list, check and export of a library whose files or folder
// cannot be written): nothing is shown; false with LibraryLastErrorCode() set when it cannot be
// opened (9903 when its files are missing). Every change then fails with kStoreNoPermission.
bool LibraryOpenForReading(const std::string& libraryPath);

// Creates empty library files at `libraryPath` (records of 3361 bytes, the four indexes), leaving
// them closed. False with LibraryLastErrorCode() set when they cannot be made; no message.
bool LibraryCreate(const std::string& libraryPath);

enum class LibraryOpenOutcome {
    opened,          // the library is open
    created,         // the files were missing: they were made and the library is open
    refused,         // the open failed and was shown; run with the library closed
    creationFailed,  // the files could not be made; shown with the stop icon; the program ends
};

struct LibraryOpenResult {
    LibraryOpenOutcome outcome = LibraryOpenOutcome::refused;
    int32_t recordCount = 0;  // live records when opened or created
    int32_t errorCode = 0;    // the store's code when refused or creationFailed
};

// What start-up does: LibraryOpen, and when the files are missing LibraryCreate and a second
// LibraryOpen. A creation failure shows "Unable to create Plavona's audio CD database.  Error
// code N" with the stop icon. A library that a repair can mend (LibraryCanRepair) is not refused
// at once: "The CD library was not closed properly. Repair it now?" is asked (Yes, No), or for a
// damaged file a question that names it, and Yes
// repairs and opens it. No, or a repair that fails, shows the open failure and refuses it.
LibraryOpenResult LibraryOpenOrCreate(const std::string& libraryPath);

// Makes every change so far durable, so that a crash afterwards loses nothing of it. False (no
// message) when the commit failed or the library is closed; LibraryLastErrorCode() says why.
// LibraryAddDisc, LibraryUpdateDisc and LibraryDeleteDisc commit by themselves.
bool LibraryCommit();

// Holds back the commit that each add, change and delete makes, for a scope that commits in
// batches itself (an import of thousands of discs would otherwise sync the disk twice a disc).
class LibraryCommitsHeld {
  public:
    LibraryCommitsHeld();
    ~LibraryCommitsHeld();
    LibraryCommitsHeld(const LibraryCommitsHeld&) = delete;
    LibraryCommitsHeld& operator=(const LibraryCommitsHeld&) = delete;
};

// Open failures that a repair can mend: the library was not closed properly, its index file is
// missing, a header or index is damaged, or its file of original texts (library_texts.h) is. The
// records themselves are never in question.
bool LibraryCanRepair(int32_t errorCode);

struct LibraryLostDisc {
    int32_t recordNumber = 0;
    // Empty when neither its bytes nor an index entry of it could be read. A disc named from the
    // index alone has the artist and title its key holds (upper-case, cut to the key's widths).
    std::string identity;
    std::string artist;
    std::string title;
    std::string why;  // why it could not be kept
};

// "record 30 (2-1234567, Artist / Title) could not be kept: WHY", one line a disc, and a closing
// count; empty when no disc was lost.
std::vector<std::string> LibraryLostDiscLines(const std::vector<LibraryLostDisc>& lost);

struct LibraryRepairReport {
    bool repaired = false;
    int32_t errorCode = 0;             // the store's code when not repaired
    int32_t recordCount = 0;           // live records in the repaired library
    std::vector<int32_t> unindexed;    // records that could not be indexed (all four identities
                                       // their songs give are taken by earlier records): freed,
                                       // and named in `lost`
    std::vector<std::string> backups;  // the copies made before anything was changed
    // Records that broke the readers' rule (record_check.h) and were mended in place
    // (record_mend.h): record number and what was wrong, one entry a fault. A record no mend could
    // set right was freed and is named in `lost`.
    std::vector<std::pair<int32_t, std::string>> mended;
    // Records kept as they are although their songs do not follow each other; they were indexed
    // after every sound record. Record number and what is wrong.
    std::vector<std::pair<int32_t, std::string>> inconsistent;
    // A part-record at the end of a cut data file, completed with zeros and kept as a disc.
    std::vector<int32_t> recoveredInPart;
    // Discs the files named that the repair could not keep: records that no mend could set right
    // or that could not be indexed (freed), records past the end of a cut data file that its
    // header counted, and records whose removed mark is set although no free list named them.
    // Identity, artist and title where their bytes could still be read.
    std::vector<LibraryLostDisc> lost;
    // Records with no texts and no tracks, which are no disc: freed, their bytes kept in the copy.
    std::vector<int32_t> freedBlank;
    // Discs whose original texts or other facts the repair could not keep: discs kept without
    // them, and discs that had them among those the repair freed or found gone (named in `lost`).
    int textsDropped = 0;
    bool textsDamaged = false;  // the texts file was damaged: its sound start was kept
    // Which discs lost their texts cannot be told (the facts store was missing or unreadable):
    // `textsDropped` counts only those that could.
    bool textsUncounted = false;
};

// "original texts dropped: 3 discs; those discs show their Latin forms" (or that how many cannot
// be told), as the command and the player's repair both close with it; empty when none were.
std::string LibraryTextsDroppedLine(const LibraryRepairReport& report);

// Rebuilds the closed library at `libraryPath` from its data file: copies of the files beside them
// first, then the free list and the four indexes from the live records, identity keys recomputed
// from the song tables: the sound and consistent records first, then the others, each group in
// record-number order (so that earlier discs keep the lower identity formula, and a damaged record
// never takes an intact disc's identity). Records the readers would refuse are mended or freed
// first, and records that cannot be indexed freed, so that check finds the result sound. On success
// the library is open and committed; nothing is shown. The original texts that still fit their
// records are kept, the others dropped.
LibraryRepairReport LibraryRepair(const std::string& libraryPath);

// Commits and closes the library; nothing is shown, LibraryLastErrorCode() tells how it went.
// Does nothing while it is closed.
void LibraryClose();

bool LibraryIsOpen();

// The open library's store, for the windows that walk it themselves; null while closed.
RecordStore* LibraryStore();

// Goes up with every open, close, add, change and delete: equal counts mean the library still holds
// what it held.
uint64_t LibraryChangeCount();

// How many times an open of this process read every record of the data file for the record check.
// LibraryOpenOrCreate reads them only when the data file no longer fits the stamp a clean reading
// or a sound commit left of it (clean_stamp.h).
uint64_t LibraryRecordScans();

// The store's error code after the last library operation (0 when it went well).
int32_t LibraryLastErrorCode();

// The store's count of live records; 0 while the library is closed.
int32_t LibraryRecordCount();

struct LibraryFindResult {
    bool found = false;
    std::string identityKey;    // the key that was found; empty when not found
    int32_t recordNumber = -1;  // -1 when not found
};

// Looks the disc up by its identity with formula 2, 3, 4 and 5 in turn.
LibraryFindResult LibraryFindDisc(const TrackTable& table, int trackCount);

struct LibraryAddResult {
    bool stored = false;
    int32_t recordNumber = -1;
    int32_t recordCount = 0;  // live records after a successful add
};

// Stores `record` with the first free identity made from `trackTable` (the drive's table; its
// first record.songCount tracks) and its three sort keys, and commits. After a failure (shown)
// nothing of the disc is left in the library; a failed commit is shown with the add message and
// its code, the disc staying in the library (a retry finds it and changes it).
// `prepared`, when given, is the disc's facts entry made ahead (PrepareDiscFacts of `record`).
LibraryAddResult LibraryAddDisc(const DiscRecord& record, const TrackTable& trackTable,
                                const PreparedDiscFacts* prepared = nullptr);

// LibraryAddDisc for a caller that has just looked up the disc's identities in formula order
// (LibraryFindIdentity, with no change to the library since): `freeIdentity` is the first of them
// that no disc holds, the one LibraryAddDisc would choose, so that the add need not look again.
LibraryAddResult LibraryAddDiscUnder(const DiscRecord& record, const std::string& freeIdentity,
                                     const PreparedDiscFacts* prepared = nullptr);

struct LibraryUpdateResult {
    bool stored = false;
    int32_t recordCount = 0;  // live records after a successful change
};

// Writes `newRecord` over record `recordNumber`, moves the sort entries whose key changed and
// commits (a failed commit is shown with the modify message). The identity entry never changes.
// When a changed key cannot be inserted the old entry is put back, so that the disc never drops out
// of a sort order; the failure is shown.
LibraryUpdateResult LibraryUpdateDisc(const DiscRecord& newRecord, const DiscRecord& oldRecord,
                                      int32_t recordNumber);

// Removes the disc stored as `record` at `recordNumber` with its four entries and commits (a
// failed commit is shown with the delete message). A record whose deletedMark is not 0 is refused
// without a message. The caller lowers its record count.
bool LibraryDeleteDisc(const DiscRecord& record, int32_t recordNumber);

// The disc whose identity entry is `identityKey` (blank-padded to 25 characters here).
LibraryFindResult LibraryFindIdentity(const std::string& identityKey);

// Reads record `recordNumber`; false (no message) when it cannot be read.
bool LibraryReadDisc(int32_t recordNumber, DiscRecord& record);
// The same for a reader that answers from the record: `faults` gets what is wrong with its bytes
// (DiscRecordFaults, record_check.h), empty when it is a sound disc.
bool LibraryReadCheckedDisc(int32_t recordNumber, DiscRecord& record,
                            std::vector<std::string>& faults);

// Visits the entries of index 1..4 in key order until `visit` returns false. False when the
// library is closed or the walk failed before the end of the index.
bool LibraryWalkIndex(
    int index, const std::function<bool(const std::string& key, int32_t recordNumber)>& visit);

// The first entry of index 2..4 whose key is `key` or follows it, found by a key search (one page
// read a level) rather than a walk: `found` false when every key comes before it. The result's
// `identityKey` holds the entry's key.
LibraryFindResult LibraryFindAtOrAfter(int index, const std::string& key);

// Fills `statistics` from every disc of the library; leaves it untouched (and returns false)
// while the library is closed. A record that fails its check (record_check.h) is left out and,
// when `leftOut` is given, named there.
struct LeftOutRecord;
bool ComputeLibraryStatistics(LibraryStatistics& statistics,
                              std::vector<LeftOutRecord>* leftOut = nullptr);
