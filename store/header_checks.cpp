/*
 * Checks header values against each other and against file lengths. DataHeaderFaults and
 * IndexHeaderFaults collect messages, both through FreeListFaults, and return at the first group
 * of faults because later checks rely on earlier ones. IndexFileLengthFault returns one message or
 * an empty string.
 */
#include "store/header_checks.h"

#include "store/index_page.h"
#include "store/record_store.h"

namespace {
// The free list of a space: empty exactly when its head is -1, and never longer than the slots
// handed out.
void FreeListFaults(const std::string& what, std::int32_t freeHead, std::int32_t freeCount,
                    std::int32_t slotsUsed, std::vector<std::string>& faults) {
    // Bad counts are reported alone and end the check, since the head test below compares against
    // them.
    if (slotsUsed < 0 || freeCount < 0 || freeCount > slotsUsed) {
        faults.push_back(what + ": " + std::to_string(freeCount) + " free of " +
                         std::to_string(slotsUsed) + " slots is not possible");
        return;
    }
    // Either both say empty (count 0, head -1) or neither does; a non-empty head must name a slot
    // 1..slotsUsed, so head 5 with slotsUsed 4 is a fault.
    if ((freeCount == 0) != (freeHead == -1) ||
        (freeHead != -1 && (freeHead < 1 || freeHead > slotsUsed))) {
        faults.push_back(what + ": free list head " + std::to_string(freeHead) + " does not fit " +
                         std::to_string(freeCount) + " free of " + std::to_string(slotsUsed) +
                         " slots");
    }
}
}  // namespace

std::vector<std::string> DataHeaderFaults(const DataHeader& header, std::int64_t fileSize) {
    std::vector<std::string> faults;
    // A short length ends the check at once: the slot arithmetic below would mean nothing, and a
    // length of zero would divide by zero in the record count of the message.
    if (header.recordLength < kStoreMinRecordLength) {
        faults.push_back("data file: record length " + std::to_string(header.recordLength) +
                         " is below 21");
        return faults;
    }
    FreeListFaults("data file", header.freeHead, header.freeCount, header.slotsUsed, faults);
    if (!faults.empty()) {
        return faults;
    }
    if (fileSize < 0) {
        return faults;
    }
    const std::int64_t length = header.recordLength;
    // Slot 0 holds the header, so 10 records of 100 bytes need 1100 bytes; 64-bit arithmetic keeps
    // large counts from overflowing.
    const std::int64_t needed = (static_cast<std::int64_t>(header.slotsUsed) + 1) * length;
    if (fileSize < needed) {
        faults.push_back("data file: " + std::to_string(fileSize) + " bytes cannot hold " +
                         std::to_string(header.slotsUsed) + " records of " +
                         std::to_string(length) + " bytes and the header");
    } else if (fileSize - needed >= length) {
        // A write that failed on a full disk may leave part of one slot behind, never a whole
        // record: whole records past the count mean the count is wrong, and the next insert would
        // overwrite one of them.
        faults.push_back("data file: holds " + std::to_string(fileSize / length - 1) +
                         " records of " + std::to_string(length) + " bytes; the header counts " +
                         std::to_string(header.slotsUsed));
    }
    return faults;
}

std::vector<std::string> IndexHeaderFaults(int index, const IndexHeader& header) {
    std::vector<std::string> faults;
    const std::string what = "index " + std::to_string(index);
    FreeListFaults(what, header.freeHead, header.freeCount, header.slotsUsed, faults);
    if (!faults.empty()) {
        return faults;
    }
    // Each live page holds at most 62 entries, which bounds entryCount below.
    const std::int64_t pagesInUse = header.slotsUsed - header.freeCount;
    // Only the first failing test is reported: root beyond the pages, then a root that disagrees
    // with an empty count, then too many entries, for example 200 entries in 3 pages against 3 *
    // 62 = 186.
    if (header.root < 0 || header.root > header.slotsUsed) {
        faults.push_back(what + ": root page " + std::to_string(header.root) + " beyond its " +
                         std::to_string(header.slotsUsed) + " pages");
    } else if ((header.root == 0) != (header.entryCount == 0)) {
        faults.push_back(what + ": root page " + std::to_string(header.root) + " does not fit " +
                         std::to_string(header.entryCount) + " entries");
    } else if (header.entryCount < 0 || header.entryCount > pagesInUse * kMaxEntriesPerPage) {
        faults.push_back(what + ": " + std::to_string(header.entryCount) +
                         " entries do not fit in " + std::to_string(pagesInUse) + " pages");
    }
    return faults;
}

std::string IndexFileLengthFault(std::int64_t fileSize, std::int64_t rowSize, std::int32_t rows) {
    // Row 0 holds the headers, so `rows` pages need rows + 1 rows of rowSize bytes; a longer file
    // passes.
    const std::int64_t needed = (static_cast<std::int64_t>(rows) + 1) * rowSize;
    if (fileSize >= needed) {
        return "";
    }
    return "index file: " + std::to_string(fileSize) + " bytes cannot hold the " +
           std::to_string(rows) + " pages its headers count (" + std::to_string(needed) + " bytes)";
}
