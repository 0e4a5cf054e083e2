/*
 * Encodes and decodes the 26-byte index header, writing reserved byte 21 as zero, and inverts the
 * page-size formula to recover the key length.
 */
#include "store/index_header.h"

#include "store/little_endian.h"
#include "store/record_store.h"

std::array<std::uint8_t, kIndexHeaderSize> EncodeIndexHeader(const IndexHeader& header) {
    std::array<std::uint8_t, kIndexHeaderSize> bytes{};
    StoreInt32(&bytes[0], header.freeHead);
    StoreInt32(&bytes[4], header.freeCount);
    StoreInt32(&bytes[8], header.slotsUsed);
    StoreInt32(&bytes[12], header.pageSize);
    StoreInt32(&bytes[16], header.root);
    bytes[20] = header.allowDuplicates;
    bytes[21] = 0;
    StoreInt32(&bytes[22], header.entryCount);
    return bytes;
}

IndexHeader DecodeIndexHeader(const std::uint8_t* bytes) {
    IndexHeader header;
    header.freeHead = LoadInt32(&bytes[0]);
    header.freeCount = LoadInt32(&bytes[4]);
    header.slotsUsed = LoadInt32(&bytes[8]);
    header.pageSize = LoadInt32(&bytes[12]);
    header.root = LoadInt32(&bytes[16]);
    header.allowDuplicates = bytes[20];
    header.entryCount = LoadInt32(&bytes[22]);
    return header;
}

int KeyLengthForPageSize(std::int32_t pageSize, std::int16_t& error) {
    // In 64 bits, so that a damaged size cannot overflow the arithmetic.
    const std::int64_t h = (static_cast<std::int64_t>(pageSize) * 10000 - 60000) / 62 - 90000;
    if (h % 10000 != 0) {
        error = kStoreBadPageSize;
        return 0;
    }
    // With the scaling, 10000..1280000 is L from 1 to 128.
    if (h < 10000 || h > 1280000) {
        error = kStoreKeyLengthOutOfRange;
        return 0;
    }
    error = 0;
    return static_cast<int>(h / 10000);
}
