/*
 * Checks a store against its own invariants and returns its faults as sentences, through one
 * StoreChecker fed by two read functions. CheckOpenStore gives it the open handle's in-memory
 * header values and reads pages through the page cache. CheckStoreFiles reads the files directly,
 * checking the data header, each index header and the index file's length in turn, and stops at
 * the first of these that fails, since later reads would rest on it. Read failures become faults
 * and their status is cleared, so the caller's status is not disturbed by the check itself.
 */
#include "store/store_check.h"

#include <algorithm>

#include "store/data_header.h"
#include "store/header_checks.h"
#include "store/index_header.h"
#include "store/little_endian.h"
#include "store/record_store_internal.h"
#include "store/store_check_walk.h"
#include "store/store_file_names.h"
#include "store/store_status.h"
#include "store/store_subsystem.h"

namespace {
// Copies just the header values the checker compares: counts, links, root and key layout.
CheckedSpace FromSlotSpace(const SlotSpace& s) {
    CheckedSpace c;
    c.freeHead = s.freeHead;
    c.freeCount = s.freeCount;
    c.slotsUsed = s.slotsUsed;
    c.root = s.root;
    c.entryCount = s.entryCount;
    c.keyLength = s.keyLength;
    c.allowDuplicates = s.allowDuplicates;
    return c;
}

std::string FaultOfPage(PageFault fault) {
    switch (fault) {
        case PageFault::kCountTooLarge:
            return "entry count above 62";
        case PageFault::kKeyTooLong:
            return "a key longer than the index's";
        case PageFault::kLinkOutOfRange:
            return "a child link beyond the index's pages";
        // kNone gives an empty text, which the file reader pairs with reporting the page as good.
        case PageFault::kNone:
            break;
    }
    return "";
}
}  // namespace

std::vector<std::string> CheckOpenStore(RecordStore* store) {
    if (!IsOpenStore(store)) {
        return {"not an open store"};
    }
    // A link that cannot be read is reported by returning false, with the read's status cleared so
    // the check can go on to other spaces.
    auto readLink = [store](int space, std::int32_t slot, std::int32_t& link) {
        std::uint8_t bytes[4];
        if (!store->FileOfSpace(space).ReadAt(store->SlotPosition(space, slot), 4, bytes)) {
            ClearStoreStatus();
            return false;
        }
        link = LoadInt32(bytes);
        return true;
    };
    auto readPage = [store](int index, std::int32_t page, IndexPage& out, std::string& fault) {
        // The page comes from the subsystem's cache already unpacked, so no page-level check runs
        // here, unlike in CheckStoreFiles.
        const CachedPage* cached = Cache().Fetch(*store, index, page);
        if (cached == nullptr) {
            fault = "cannot be read (store error " + std::to_string(StoreErrorCode()) + ")";
            ClearStoreStatus();
            return false;
        }
        out = cached->page;
        return true;
    };
    StoreChecker checker(readPage, readLink);
    checker.CheckRecords(FromSlotSpace(store->Records()));
    for (int k = 1; k <= store->indexCount; ++k) {
        checker.CheckIndex(k, FromSlotSpace(store->Index(k)));
    }
    return checker.TakeFaults();
}

std::vector<std::string> CheckStoreFiles(std::string_view name) {
    const StoreBaseNames bases = SplitStoreName(name);
    StoreFile data(MakeStoreFileName(bases.data, kDataFileExtension));
    StoreFile index(MakeStoreFileName(bases.index, kIndexFileExtension));
    // The caller's status is put back only when the check runs to its end; every early return
    // leaves it cleared.
    const StoreStatus saved = LastStoreStatus();
    std::vector<std::string> faults;
    std::uint8_t headerBytes[kDataHeaderSize];
    if (!data.OpenForReading() || !data.ReadAt(0, sizeof headerBytes, headerBytes)) {
        faults.push_back("the data file " + data.Path() + " cannot be read (store error " +
                         std::to_string(StoreErrorCode()) + ")");
        ClearStoreStatus();
        return faults;
    }
    const DataHeader header = DecodeDataHeader(headerBytes);
    if (header.inUse != 0) {
        faults.push_back("the store was not closed properly (inUse is set)");
    }
    // Checked before anything is sized from the count, so a damaged header cannot ask for a huge
    // vector.
    if (header.indexCount > kStoreMaxIndexes) {
        faults.push_back("the data file's header names " + std::to_string(header.indexCount) +
                         " indexes, more than 100");
        ClearStoreStatus();
        return faults;
    }
    const std::vector<std::string> headerFaults = DataHeaderFaults(header, data.Size());
    if (!headerFaults.empty()) {
        faults.insert(faults.end(), headerFaults.begin(), headerFaults.end());
        ClearStoreStatus();
        return faults;
    }
    // Entry 0 describes the data file's records, entries 1..K the indexes, matching the spaces of
    // an open store.
    std::vector<CheckedSpace> spaces(static_cast<std::size_t>(header.indexCount) + 1);
    std::vector<std::int64_t> rowOffsets(spaces.size(), 0);
    std::vector<std::int32_t> pageSizes(spaces.size(), 0);
    spaces[0].freeHead = header.freeHead;
    spaces[0].freeCount = header.freeCount;
    spaces[0].slotsUsed = header.slotsUsed;
    // Grows by each index's page size: header k is read at the sum of the earlier page sizes, and
    // the final sum is the row size. With two indexes of key length 10 (page size 62 * 19 + 6 =
    // 1184), header 2 is at 1184 and a row is 2368 bytes.
    std::int64_t rowSize = 0;
    if (header.indexCount > 0 && !index.OpenForReading()) {
        faults.push_back("the index file " + index.Path() + " cannot be opened");
        ClearStoreStatus();
        return faults;
    }
    for (int k = 1; k <= header.indexCount; ++k) {
        std::uint8_t bytes[kIndexHeaderSize];
        if (!index.ReadAt(rowSize, sizeof bytes, bytes)) {
            faults.push_back("index " + std::to_string(k) + ": header cannot be read");
            ClearStoreStatus();
            return faults;
        }
        const IndexHeader h = DecodeIndexHeader(bytes);
        std::int16_t error = 0;
        // The key length is not stored; it is derived from the page size, and a size no key length
        // 1..128 gives is a fault.
        const int keyLength = KeyLengthForPageSize(h.pageSize, error);
        if (error != 0) {
            faults.push_back("index " + std::to_string(k) + ": page size " +
                             std::to_string(h.pageSize) + " is not that of a key length 1..128");
            ClearStoreStatus();
            return faults;
        }
        const std::vector<std::string> indexFaults = IndexHeaderFaults(k, h);
        if (!indexFaults.empty()) {
            faults.insert(faults.end(), indexFaults.begin(), indexFaults.end());
            ClearStoreStatus();
            return faults;
        }
        CheckedSpace& s = spaces[static_cast<std::size_t>(k)];
        s.freeHead = h.freeHead;
        s.freeCount = h.freeCount;
        s.slotsUsed = h.slotsUsed;
        s.root = h.root;
        s.entryCount = h.entryCount;
        s.keyLength = keyLength;
        s.allowDuplicates = h.allowDuplicates != 0;
        rowOffsets[static_cast<std::size_t>(k)] = rowSize;
        pageSizes[static_cast<std::size_t>(k)] = h.pageSize;
        rowSize += h.pageSize;
    }
    if (header.indexCount > 0) {
        // The file must hold as many rows as the index that uses the most pages.
        std::int32_t rows = 0;
        for (std::size_t k = 1; k < spaces.size(); ++k) {
            rows = std::max(rows, spaces[k].slotsUsed);
        }
        const std::string lengthFault = IndexFileLengthFault(index.Size(), rowSize, rows);
        if (!lengthFault.empty()) {
            faults.push_back(lengthFault);
            ClearStoreStatus();
            return faults;
        }
    }
    // Works out a slot's place the same way RecordStore::SlotPosition does, from the headers just
    // read.
    auto position = [&](int space, std::int32_t slot) {
        return space == 0 ? static_cast<std::int64_t>(slot) * header.recordLength
                          : static_cast<std::int64_t>(slot) * rowSize +
                                rowOffsets[static_cast<std::size_t>(space)];
    };
    auto readLink = [&](int space, std::int32_t slot, std::int32_t& link) {
        std::uint8_t bytes[4];
        StoreFile& file = space == 0 ? data : index;
        if (!file.ReadAt(position(space, slot), 4, bytes)) {
            ClearStoreStatus();
            return false;
        }
        link = LoadInt32(bytes);
        return true;
    };
    // One buffer is reused for every page read, resized to that index's page size.
    std::vector<std::uint8_t> buffer;
    auto readPage = [&](int k, std::int32_t page, IndexPage& out, std::string& fault) {
        buffer.resize(static_cast<std::size_t>(pageSizes[static_cast<std::size_t>(k)]));
        if (!index.ReadAt(position(k, page), buffer.size(), buffer.data())) {
            fault = "cannot be read (store error " + std::to_string(StoreErrorCode()) + ")";
            ClearStoreStatus();
            return false;
        }
        const CheckedSpace& s = spaces[static_cast<std::size_t>(k)];
        // Unpacking checks the entry count, key lengths against the index's and child links
        // against its used pages, so a damaged page is reported instead of being walked.
        const PageFault pageFault = UnpackPage(buffer, s.keyLength, s.slotsUsed, out);
        fault = FaultOfPage(pageFault);
        return pageFault == PageFault::kNone;
    };
    StoreChecker checker(readPage, readLink);
    checker.CheckRecords(spaces[0]);
    for (int k = 1; k <= header.indexCount; ++k) {
        checker.CheckIndex(k, spaces[static_cast<std::size_t>(k)]);
    }
    for (std::string& fault : checker.TakeFaults()) {
        faults.push_back(std::move(fault));
    }
    ClearStoreStatus();
    if (!saved.ok) {
        FailStore(saved.errorCode);
    }
    return faults;
}
