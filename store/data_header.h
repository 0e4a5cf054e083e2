#pragma once
// The data file: slot n (n = 0, 1, ...) is bytes n * recordLength .. (n + 1) * recordLength - 1.
// Slot 0 holds the DataHeader and zeros; slots 1..slotsUsed are records. A removed record keeps its
// bytes except the first four, which hold the next free record number (-1 ends the list), so live
// records must keep their first four bytes 0.
//
// DataHeader, at offset 0 (21 bytes; little-endian, signed):
//
//   OFFSET  SIZE  FIELD         MEANING
//        0     4  freeHead      first removed record, -1 when none
//        4     4  freeCount     records on the free list
//        8     4  slotsUsed     highest record number ever handed out
//       12     4  recordLength  bytes per record, at least 21 (the header lives in slot 0)
//       16     4  indexCount    number of indexes 0..100; only the low byte is read back
//       20     1  inUse         1 from the first change after an open or commit until the next
//                               commit or close; a store found with 1 was not closed properly
//
// Costs: reading or writing a record is one positioned transfer; no record is cached.
#include <array>
#include <cstdint>

inline constexpr std::size_t kDataHeaderSize = 21;
inline constexpr std::int64_t kInUseOffset = 20;

struct DataHeader {
    std::int32_t freeHead = -1;
    std::int32_t freeCount = 0;
    std::int32_t slotsUsed = 0;
    std::int32_t recordLength = 0;
    std::int32_t indexCount = 0;
    std::uint8_t inUse = 0;
};

std::array<std::uint8_t, kDataHeaderSize> EncodeDataHeader(const DataHeader& header);
DataHeader DecodeDataHeader(const std::uint8_t* bytes);
