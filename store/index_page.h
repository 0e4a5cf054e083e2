#pragma once
// An index page on disk and in memory.
//
// On disk a page of an index with key length L takes a slot of pageSize = 62 * (L + 9) + 6 bytes;
// only its first 6 + count * (L + 9) bytes are written, the rest keeps what it held:
//
//   OFFSET                  SIZE   FIELD
//        0                     2   count: entries on the page, 0..62
//        2                     4   leftmost child page (0 in a leaf)
//   6 + (i - 1) * (L + 9)      4   entry i: record number
//                    + 4       4   entry i: child page (0 in a leaf)
//                    + 8   1 + L   entry i: key length byte, then L bytes of which the first
//                                  (length) are the key
//
// Entries 1..count ascend by (key, record number). The leftmost child leads to keys below entry 1,
// entry i's child to keys between entry i and entry i + 1. Every page but the root holds 31..62
// entries (the tree is of order 31).
//
// In memory (IndexPage) every entry has a fixed place with room for the longest key, so that the
// B-tree code moves whole entries without regard to L.
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int kMaxEntriesPerPage = 62;
inline constexpr int kMinEntriesPerPage = 31;
inline constexpr std::size_t kPageHeaderSize = 6;

struct PageEntry {
    std::int32_t record = 0;
    std::int32_t child = 0;
    std::uint8_t keyLength = 0;
    std::uint8_t key[128] = {};

    std::string_view Key() const { return {reinterpret_cast<const char*>(key), keyLength}; }
    void SetKey(std::string_view text);
};

struct IndexPage {
    std::uint16_t count = 0;
    std::int32_t leftmostChild = 0;
    // entry[1..62] as numbered on disk; entry[0] is never used.
    PageEntry entry[kMaxEntriesPerPage + 1];

    // The child left of position i: the leftmost child for 0, else entry i's child.
    std::int32_t ChildBefore(int i) const { return i == 0 ? leftmostChild : entry[i].child; }
};

constexpr std::size_t PackedEntrySize(int keyLength) {
    return static_cast<std::size_t>(keyLength) + 9;
}
constexpr std::size_t PackedPageBytes(int count, int keyLength) {
    return kPageHeaderSize + static_cast<std::size_t>(count) * PackedEntrySize(keyLength);
}

// Packs `page` into `out` (at least PackedPageBytes(count, L) bytes); returns the bytes used.
std::size_t PackPage(const IndexPage& page, int keyLength, std::span<std::uint8_t> out);

// Why an on-disk page cannot be taken as it is.
enum class PageFault { kNone, kCountTooLarge, kKeyTooLong, kLinkOutOfRange };

// Expands the packed bytes `in` (a whole page slot) into `page`. Links must name pages
// 0..`highestPage`. A page with a fault is left partly filled and must not be used.
PageFault UnpackPage(std::span<const std::uint8_t> in, int keyLength, std::int32_t highestPage,
                     IndexPage& page);
