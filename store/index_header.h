#pragma once
// The index file: rows of rowSize bytes, rowSize being the sum of the page sizes of indexes 1..K;
// index k's part of every row starts at rowOffset(k) = sum of the page sizes of indexes 1..k-1.
// Row 0 holds index k's IndexHeader at rowOffset(k) and zeros elsewhere; page n (n >= 1) of index k
// is at n * rowSize + rowOffset(k). A new page number beyond the rows present appends a zero row,
// so all indexes grow the file together. A freed page's first four bytes hold the next free page.
//
// IndexHeader (26 bytes; little-endian, signed):
//
//   OFFSET  SIZE  FIELD            MEANING
//        0     4  freeHead         first free page, -1 when none
//        4     4  freeCount        pages on the free list
//        8     4  slotsUsed        highest page number handed out
//       12     4  pageSize         62 * (L + 9) + 6, L the maximum key length 1..128
//       16     4  root             root page, 0 for an empty index
//       20     1  allowDuplicates  1: several entries may share a key
//       21     1  reserved         never read
//       22     4  entryCount       entries in the index
#include <array>
#include <cstdint>

inline constexpr std::size_t kIndexHeaderSize = 26;

struct IndexHeader {
    std::int32_t freeHead = -1;
    std::int32_t freeCount = 0;
    std::int32_t slotsUsed = 0;
    std::int32_t pageSize = 0;
    std::int32_t root = 0;
    std::uint8_t allowDuplicates = 0;
    std::int32_t entryCount = 0;
};

std::array<std::uint8_t, kIndexHeaderSize> EncodeIndexHeader(const IndexHeader& header);
IndexHeader DecodeIndexHeader(const std::uint8_t* bytes);

// 62 * (L + 9) + 6.
constexpr std::int32_t PageSizeForKeyLength(int keyLength) {
    return 62 * (keyLength + 9) + 6;
}
// The key length whose page size is `pageSize`; 0 with `error` set to kStoreBadPageSize when the
// size is not of that form, or kStoreKeyLengthOutOfRange when L would be outside 1..128.
int KeyLengthForPageSize(std::int32_t pageSize, std::int16_t& error);
