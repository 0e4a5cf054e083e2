/*
 * Moves index pages between their packed disk form and IndexPage. PackPage writes the header and
 * each entry's full L-byte key slot; UnpackPage reads them back through PageEntries::Set and
 * rejects counts, key lengths and links that would overrun the slot or name a page outside
 * 0..highestPage.
 */
#include "store/index_page.h"

#include <algorithm>
#include <cstring>

#include "store/little_endian.h"

void PageEntry::SetKey(std::string_view text) {
    // A key longer than the 128-byte buffer keeps only its first 128 bytes.
    keyLength = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), sizeof key));
    std::memcpy(key, text.data(), keyLength);
    // Zeros after the key keep the files identical for identical contents.
    std::memset(key + keyLength, 0, sizeof key - keyLength);
}

std::size_t PackPage(const IndexPage& page, int keyLength, std::span<std::uint8_t> out) {
    std::uint8_t* p = out.data();
    StoreUint16(p, page.count);
    StoreInt32(p + 2, page.leftmostChild);
    p += kPageHeaderSize;
    for (int i = 1; i <= page.count; ++i) {
        const PageEntry& e = page.entry[i];
        StoreInt32(p, e.record);
        StoreInt32(p + 4, e.child);
        p[8] = e.keyLength;
        // The whole L-byte slot is written, with the zeros SetKey left past the key.
        std::memcpy(p + 9, e.key, static_cast<std::size_t>(keyLength));
        p += PackedEntrySize(keyLength);
    }
    return static_cast<std::size_t>(p - out.data());
}

PageFault UnpackPage(std::span<const std::uint8_t> in, int keyLength, std::int32_t highestPage,
                     IndexPage& page) {
    const std::uint8_t* p = in.data();
    page.count = LoadUint16(p);
    page.leftmostChild = LoadInt32(p + 2);
    // The count is checked before any entry is read: 62 entries with L = 10 need 6 + 62 * 19 =
    // 1184 bytes.
    if (page.count > kMaxEntriesPerPage || in.size() < PackedPageBytes(page.count, keyLength)) {
        return PageFault::kCountTooLarge;
    }
    auto linkOk = [highestPage](std::int32_t link) { return link >= 0 && link <= highestPage; };
    if (!linkOk(page.leftmostChild)) {
        return PageFault::kLinkOutOfRange;
    }
    p += kPageHeaderSize;
    // The shared prefix starts again from entry 1, since Set can only shorten it.
    page.entry.Reset();
    PageEntry e;
    for (int i = 1; i <= page.count; ++i) {
        e.record = LoadInt32(p);
        e.child = LoadInt32(p + 4);
        e.keyLength = p[8];
        if (e.keyLength > keyLength) {
            return PageFault::kKeyTooLong;
        }
        if (!linkOk(e.child)) {
            return PageFault::kLinkOutOfRange;
        }
        std::memcpy(e.key, p + 9, static_cast<std::size_t>(keyLength));
        page.entry.Set(i, e);
        p += PackedEntrySize(keyLength);
    }
    return PageFault::kNone;
}
