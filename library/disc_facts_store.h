#pragma once
// The disc facts store: what a disc record cannot hold (its original texts, record_originals.h,
// and its DiscFacts), one entry a disc, in a record store of its own beside the library's (a
// library NAME keeps it as NAME_FACTS.DAT and NAME_FACTS.IXC). A change writes only the entries it
// changes, so that a commit costs what the change costs, whatever the number of discs with facts.
// Slot 0 of NAME_FACTS.DAT and of NAME.DAT carry the same mark (facts_store_mark.h), by which a
// library knows that it has a store and which one is its own.
//
// An entry belongs to the library record of its number while that record's bytes are the ones it
// was written with (its record check): a record rewritten, removed or reused by another disc never
// shows another's texts. A record may have several entries, each of its own generation: the newer
// is written and made durable before the record is rewritten, the older removed once the record's
// change is committed, so that whichever record a crash leaves finds its own entry.
//
// Chunk (a record of the store, 512 bytes, integers little-endian):
//
//   OFFSET  SIZE  FIELD
//        0     4  deletedMark   0 (the store's free-list link in a removed chunk)
//        4     4  recordNumber  the library record (1..) the entry belongs to
//        8     4  recordCheck   CRC-32 of that record's bytes 4..3360 (RecordCheck)
//       12     4  generation    1.. within the record, higher = newer
//       16     1  chunk         0..count-1
//       17     1  count         chunks of the entry, 1..255
//       18     2  length        payload bytes in this chunk, 0..484
//       20     4  chunkCheck    CRC-32 of bytes 4..19 and the chunk's payload
//       24     4  reserved      0
//       28   484  payload       the entry's payload, continued chunk after chunk
//
// Index 1, unique, keys of 9 bytes: recordNumber (4, big-endian), generation (4, big-endian), chunk
// (1), so that a record's entries and an entry's chunks are neighbours in key order.
//
// Payload: items one after the other, each a tag (1), a length (2) and that many bytes. An item of
// a tag this program does not know is passed over, so that later facts need no new layout.
//
//   TAG  ITEM
//     1  original text: field (1: 0 artist, 1 title, 2 category, 3 purchase note, 3 + k song k),
//        then the text (UTF-8, at most the field's width in characters)
//     2  release id           3  release group id    4  artist id         5  date
//     6  label                7  catalogue number    8  barcode
//     9  track id            10  recording id       11  ISRC  (each: track 1..99 (1), the text)
//    12  rip sheet           13  rip verdict
//    14  whole text: field + 1 (1..54) (1), then the text longer than the field (UTF-8)
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "library/disc_record.h"
#include "store/record_store.h"

inline constexpr std::int32_t kDiscFactsChunkSize = 512;
inline constexpr std::size_t kDiscFactsPayloadSize = 484;

struct DiscFactsEntry {
    int32_t recordNumber = 0;
    uint32_t recordCheck = 0;
    uint32_t generation = 0;
    std::vector<OriginalText> texts;  // oneByte left empty: the record's bytes say it
    DiscFacts facts;

    bool Empty() const { return texts.empty() && facts.Empty(); }
    bool operator==(const DiscFactsEntry&) const = default;
};

// The store's code of the last call here that failed (0 after one that went well).
int32_t DiscFactsLastError();

// The store name of the facts of the library at `libraryPath`.
std::string DiscFactsStoreName(const std::string& libraryPath);
bool DiscFactsStoreExists(const std::string& libraryPath);

// The entry `record` (stored at `recordNumber`) needs: its originals that still count and its
// facts; Empty() when it needs none.
DiscFactsEntry MakeDiscFactsEntry(int32_t recordNumber, const DiscRecord& record);

// An entry made ahead of its write, away from the thread that stores (an import's finishing
// threads): the storing thread gives it only its record number and generation. Made from the
// record's bytes as they will be stored, and valid only for that record as it is.
struct PreparedDiscFacts {
    bool empty = true;         // the entry is Empty(): nothing to write
    uint32_t recordCheck = 0;  // MakeDiscFactsEntry's, 0 when the entry is empty
    std::string payload;       // EncodeDiscFacts of that entry
};

// EncodeDiscFacts and the check of MakeDiscFactsEntry(record), made from `record` and its
// serialized bytes `bytes` without building the entry.
PreparedDiscFacts PrepareDiscFacts(const DiscRecord& record, const DiscRecordBytes& bytes);

// Gives `record` the texts and facts of `entry`.
void ApplyDiscFactsEntry(const DiscFactsEntry& entry, DiscRecord& record);

std::string EncodeDiscFacts(const DiscFactsEntry& entry);
// False when the payload does not parse (a length past its end, a text field out of range).
bool DecodeDiscFacts(const std::string& payload, DiscFactsEntry& entry);

// Creates an empty store (closed) / opens one, checking its layout. Codes are the store's.
bool CreateDiscFactsStore(const std::string& libraryPath);
RecordStore* OpenDiscFactsStore(const std::string& libraryPath, bool forReading);

// The whole, sound entries of record `recordNumber`, oldest generation first; false when the
// store could not be read. `broken` counts entries with a chunk missing or failing its check.
bool ReadDiscFactsEntries(RecordStore* store, int32_t recordNumber,
                          std::vector<DiscFactsEntry>& entries, int* broken = nullptr);
// The generations of record `recordNumber`'s entries, whole or not.
bool DiscFactsGenerations(RecordStore* store, int32_t recordNumber,
                          std::vector<uint32_t>& generations);
// The record numbers that have entries, rising.
bool DiscFactsRecords(RecordStore* store, std::vector<int32_t>& records);
// Writes `entry` as new chunks; on failure nothing of it is left indexed.
bool InsertDiscFactsEntry(RecordStore* store, const DiscFactsEntry& entry);
// The same for an entry already encoded as `payload`, written under the head fields given.
bool InsertDiscFactsPayload(RecordStore* store, int32_t recordNumber, uint32_t recordCheck,
                            uint32_t generation, const std::string& payload);
// Removes every chunk of record `recordNumber`'s entry `generation`.
bool RemoveDiscFactsEntry(RecordStore* store, int32_t recordNumber, uint32_t generation);

// Every entry in key order, whole ones decoded; `visit` gets `whole` false (and the entry's key
// fields only) for one with a chunk missing or failing its check. False when the walk failed.
bool VisitDiscFactsEntries(RecordStore* store,
                           const std::function<void(const DiscFactsEntry&, bool whole)>& visit);

// Rebuilds the store from its chunks alone (copies of its files first, as a store rebuild makes
// them): indexes every sound chunk of a whole entry that `keep` accepts, removes the others, and
// commits; `keep` sees each record's newest generation first. Null when the store could not be
// rebuilt; `dropped` counts the entries not kept. `named`, when given, gets every library record
// that a chunk names, sound or not, so that a repair can tell which discs had texts.
RecordStore* RebuildDiscFactsStore(const std::string& libraryPath,
                                   const std::function<bool(const DiscFactsEntry&)>& keep,
                                   int& dropped, std::vector<std::string>& backups,
                                   std::set<int32_t>* named = nullptr);
