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
// End mark: type 2000, followed by the seal (kJournalSealSize bytes), the last bytes of the file:
//
//   OFFSET  SIZE  FIELD
//        0     8  the data file's size, in bytes, as the journal was finished
//        8     8  the data file's identity (its file serial number on its device)
//       16     4  CRC-32 of every byte of the journal before it
//
// A journal is replayed only when it is whole (sealed, its check sum right) and belongs to the
// store beside it (the data file's identity and size): a stray or foreign file would otherwise
// write its images over the store. One that is not is kept aside as NAME.DIA.BAD and the store is
// not opened until it is repaired. A journal of exactly one byte holds nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RecordStore;
class StoreFile;

inline constexpr std::uint16_t kJournalHeaderImage = 1000;
inline constexpr std::uint16_t kJournalEndMark = 2000;
inline constexpr std::int32_t kJournalNoRepair = -2;
inline constexpr std::int64_t kJournalFirstRecord = 1;
inline constexpr std::size_t kJournalSealSize = 20;
// Journals larger than this are no journal of this store's (a few thousand page images at most).
inline constexpr std::int64_t kLargestJournal = std::int64_t{64} << 20;

// CRC-32 (the polynomial of zip and PNG) of `size` bytes, continuing from `crc` (0 to start).
std::uint32_t JournalCrc32(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc = 0);

// Ends `journal` (from its byte 0, records written) with the end mark and the seal for a data file
// of `dataFileSize` bytes and identity `dataFileIdentity`: what a writer does last.
void SealJournal(std::vector<std::uint8_t>& journal, std::int64_t dataFileSize,
                 std::uint64_t dataFileIdentity);

// Where a journal that may not be replayed is kept aside: NAME.DIA.BAD.
inline std::string RefusedJournalName(const std::string& journalPath) {
    return journalPath + ".BAD";
}

// The identity SealJournal expects of the open file behind `descriptor`; 0 when it cannot be known.
std::uint64_t JournalFileIdentity(int descriptor);

// Why `journal` may not be replayed over the store whose data file is `dataFile` (both open):
// empty when it is whole and belongs to it. A read failure leaves the store's error set and says
// so.
std::string JournalRefusal(StoreFile& journal, StoreFile& dataFile);

// Applies the journal to the open store's files; kStoreJournalDamaged for a journal that names
// things the store does not have or cannot be applied. Leaves the journal one byte long.
bool ReplayJournal(RecordStore& store, StoreFile& journal);
