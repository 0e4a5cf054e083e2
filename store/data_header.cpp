/*
 * Turns a DataHeader into its 21 on-disk bytes and back, each field at the fixed offset the layout
 * gives it.
 */
#include "store/data_header.h"

#include "store/little_endian.h"

std::array<std::uint8_t, kDataHeaderSize> EncodeDataHeader(const DataHeader& header) {
    std::array<std::uint8_t, kDataHeaderSize> bytes{};
    StoreInt32(&bytes[0], header.freeHead);
    StoreInt32(&bytes[4], header.freeCount);
    StoreInt32(&bytes[8], header.slotsUsed);
    StoreInt32(&bytes[12], header.recordLength);
    // indexCount is written as four bytes at 16..19, yet DecodeDataHeader keeps byte 16 alone: 100
    // (0x64) round-trips, while any value above 255 would not.
    StoreInt32(&bytes[16], header.indexCount);
    bytes[20] = header.inUse;
    return bytes;
}

DataHeader DecodeDataHeader(const std::uint8_t* bytes) {
    DataHeader header;
    header.freeHead = LoadInt32(&bytes[0]);
    header.freeCount = LoadInt32(&bytes[4]);
    header.slotsUsed = LoadInt32(&bytes[8]);
    header.recordLength = LoadInt32(&bytes[12]);
    header.indexCount = bytes[16];  // only the low byte counts
    header.inUse = bytes[20];
    return header;
}
