/*
 * Reads every header in row 0 to learn each index's page size and offset within a row. It then
 * walks the chosen tree depth-first from its root on an explicit stack, marking pages reached so
 * that a page linked twice in a damaged file is visited once. Every return puts back the store
 * status that held on entry.
 */
#include "store/index_file_entries.h"

#include <algorithm>
#include <vector>

#include "store/index_header.h"
#include "store/index_page.h"
#include "store/record_store.h"
#include "store/store_file.h"
#include "store/store_status.h"

bool VisitIndexFileEntries(const std::string& indexFile, int indexCount, int index,
                           const StoreEntryVisitor& visit) {
    // indexCount is checked too, since the loop below reads that many headers.
    if (index < 1 || index > indexCount || indexCount > kStoreMaxIndexes) {
        return false;
    }
    const StoreStatus saved = LastStoreStatus();
    StoreFile file(indexFile);
    auto done = [&saved](bool result) {
        ClearStoreStatus();
        if (!saved.ok) {
            FailStore(saved.errorCode);
        }
        return result;
    };
    if (!file.OpenForReading()) {
        return done(false);
    }
    std::int64_t rowSize = 0;
    std::int64_t rowOffset = 0;
    IndexHeader header;
    int keyLength = 0;
    for (int k = 1; k <= indexCount; ++k) {
        std::uint8_t bytes[kIndexHeaderSize];
        if (!file.ReadAt(rowSize, sizeof bytes, bytes)) {
            return done(false);
        }
        const IndexHeader h = DecodeIndexHeader(bytes);
        std::int16_t error = 0;
        const int length = KeyLengthForPageSize(h.pageSize, error);
        if (error != 0) {
            return done(false);
        }
        if (k == index) {
            header = h;
            keyLength = length;
            rowOffset = rowSize;
        }
        rowSize += h.pageSize;
    }
    // Only whole rows present count: a 1000-byte file with rowSize 200 has 5 rows, so pages 1..4
    // at most, even if the header counts more.
    const std::int64_t rows = rowSize > 0 ? file.Size() / rowSize : 0;
    const std::int32_t highest =
        static_cast<std::int32_t>(std::min<std::int64_t>(header.slotsUsed, rows - 1));
    if (highest < 1 || header.root < 1 || header.root > highest) {
        return done(true);  // an empty index, or one whose pages are gone
    }
    std::vector<bool> reached(static_cast<std::size_t>(highest) + 1, false);
    std::vector<std::int32_t> pending = {header.root};
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(header.pageSize));
    IndexPage page;
    while (!pending.empty()) {
        const std::int32_t number = pending.back();
        pending.pop_back();
        if (number < 1 || number > highest || reached[static_cast<std::size_t>(number)]) {
            continue;
        }
        reached[static_cast<std::size_t>(number)] = true;
        // Page rows follow row 0, so page n lies at n * rowSize plus the index's offset within a
        // row.
        if (!file.ReadAt(number * rowSize + rowOffset, buffer.size(), buffer.data()) ||
            UnpackPage(buffer, keyLength, highest, page) != PageFault::kNone) {
            // A page that fails to read or unpack is skipped with its subtree, and its error is
            // not kept.
            ClearStoreStatus();
            continue;
        }
        for (int i = 1; i <= page.count; ++i) {
            if (!visit(page.entry[i].Key(), page.entry[i].record)) {
                return done(true);
            }
        }
        for (int i = 0; i <= page.count; ++i) {
            if (page.ChildBefore(i) != 0) {
                pending.push_back(page.ChildBefore(i));
            }
        }
    }
    return done(true);
}
