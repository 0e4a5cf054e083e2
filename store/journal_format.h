#pragma once
// The journal NAME.DIA: before-images of pages and headers left by a writer that stopped in the
// middle of a change. This store never writes one; it replays one found at open and deletes it.
//
// Byte 0 has no meaning; records follow from offset 1, integers little-endian:
//
// Page image (type 1..62 = the page's entry count c; L = the index's key length):
//
//   OFFSET           SIZE           FIELD
//        0              2           type = c
//        2              2           index number 1..K
//        4              2           no meaning
//        6   c * (L + 9)            the entries, packed as in the index file
//   6 + c * (L + 9)     4           page number
//  10 + c * (L + 9)     4           leftmost child page
//
// Header image (type 1000, 34 bytes):
//
//   OFFSET  SIZE  FIELD
//        0     2  1000
//        2     2  space: 0 = data file, k = index k
//        4    26  the header as it was: an IndexHeader, or the 21-byte DataHeader and 5 bytes
//                 of no meaning
//       30     4  free-list repair: -2 = none, else the link to write back into the slot that
//                 the header's freeHead names
//
// End mark: type 2000. A journal that ends in the middle of a record is replayed up to there; a
// journal of exactly one byte holds nothing.
#include <cstdint>

inline constexpr std::uint16_t kJournalHeaderImage = 1000;
inline constexpr std::uint16_t kJournalEndMark = 2000;
inline constexpr std::int32_t kJournalNoRepair = -2;
inline constexpr std::int64_t kJournalFirstRecord = 1;

struct RecordStore;
class StoreFile;

// Applies the journal to the open store's files; kStoreJournalDamaged for a journal that names
// things the store does not have or cannot be applied. Leaves the journal one byte long.
bool ReplayJournal(RecordStore& store, StoreFile& journal);
