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
// B-tree code moves whole entries without regard to L. Positions reach their entries through a
// table of one byte each, so that adding or removing an entry in the middle of a page moves a few
// bytes of that table rather than every entry after it (about 140 bytes each).
#include <array>
#include <cstdint>
#include <cstring>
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

// The entries of a page by position (1..62, as numbered on disk; 0 is never used).
//
// Three things make a search through a page that is not in the processor's cache cheap.
// - Positions reach their entries through a table of storage places (a permutation of 1..62
//   whose places past the count are free), so that adding or removing an entry in the middle of a
//   page moves a few bytes of that table rather than every entry after it (about 140 bytes each).
// - The bytes every entry of the page begins with (the shared prefix: neighbouring keys often
//   share a category or an artist) are kept once.
// - The eight bytes after the shared prefix of each key are kept again by position in one small
//   array (the heads), and so are the children.
// A binary search then reads about fifteen cache lines fetched together instead of one line per
// entry it visits, and reads an entry itself only when two heads are equal.
//
// Every change goes through Set, SetChild, InsertAt and RemoveAt, which keep the shared prefix and
// the heads true of every entry set since the last Reset: a key that does not begin with the
// shared prefix shortens it. Entries past the count may have heads of no meaning; nothing reads
// them.
class PageEntries {
  public:
    PageEntries() {
        for (std::size_t i = 0; i < place_.size(); ++i) {
            place_[i] = static_cast<std::uint8_t>(i);
        }
    }
    const PageEntry& operator[](int position) const { return stored_[place_[Index(position)]]; }
    std::uint64_t Head(int position) const { return head_[Index(position)]; }
    // Entry `position`'s child, from beside the heads: a search reads it without the entry.
    std::int32_t Child(int position) const { return child_[Index(position)]; }
    std::string_view SharedPrefix() const {
        return {reinterpret_cast<const char*>(prefix_.data()), shared_};
    }
    // The end of what a search reads besides the entries it compares (the heads, the children
    // and the shared prefix), for it to ask for all of it at once.
    const char* SearchDataEnd() const {
        return reinterpret_cast<const char*>(prefix_.data() + prefix_.size());
    }

    // Before a page's entries are all set anew: the shared prefix starts again from the next key.
    void Reset() { hasPrefix_ = false; }
    void Set(int position, const PageEntry& entry) {
        stored_[place_[Index(position)]] = entry;
        child_[Index(position)] = entry.child;
        const std::string_view key = entry.Key();
        Share(key);
        head_[Index(position)] = KeyHead(key.substr(shared_));
    }
    void SetChild(int position, std::int32_t child) {
        stored_[place_[Index(position)]].child = child;
        child_[Index(position)] = child;
    }
    // Puts `entry` at `position` (1..count + 1) of a page holding `count` entries; the entries
    // from there on move one position up.
    void InsertAt(int position, int count, const PageEntry& entry) {
        const std::uint8_t free = place_[Index(count + 1)];
        for (int i = count; i >= position; --i) {
            place_[Index(i + 1)] = place_[Index(i)];
            head_[Index(i + 1)] = head_[Index(i)];
            child_[Index(i + 1)] = child_[Index(i)];
        }
        place_[Index(position)] = free;
        Set(position, entry);
    }
    // Takes the entry at `position` (1..count) out of a page holding `count` entries; the entries
    // after it move one position down.
    void RemoveAt(int position, int count) {
        const std::uint8_t freed = place_[Index(position)];
        for (int i = position; i < count; ++i) {
            place_[Index(i)] = place_[Index(i + 1)];
            head_[Index(i)] = head_[Index(i + 1)];
            child_[Index(i)] = child_[Index(i + 1)];
        }
        place_[Index(count)] = freed;
    }

    // The first eight bytes of a key as one number, zeros after a shorter key: two keys whose
    // heads differ compare as their heads do (bytewise, unsigned, a prefix first).
    static std::uint64_t KeyHead(std::string_view key) {
        std::uint64_t head = 0;
        const std::size_t n = key.size() < 8 ? key.size() : 8;
        for (std::size_t i = 0; i < n; ++i) {
            head |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(key[i])) << (56 - 8 * i);
        }
        return head;
    }

  private:
    static std::size_t Index(int position) { return static_cast<std::size_t>(position); }

    // Shortens the shared prefix to what `key` shares of it; the bytes it gives up go to the
    // front of every head.
    void Share(std::string_view key) {
        if (!hasPrefix_) {
            hasPrefix_ = true;
            shared_ = static_cast<std::uint8_t>(key.size());
            for (std::size_t i = 0; i < key.size(); ++i) {
                prefix_[i] = static_cast<std::uint8_t>(key[i]);
            }
            return;
        }
        if (key.size() >= shared_ && std::memcmp(key.data(), prefix_.data(), shared_) == 0) {
            return;
        }
        std::size_t n = 0;
        while (n < shared_ && n < key.size() && static_cast<std::uint8_t>(key[n]) == prefix_[n]) {
            ++n;
        }
        if (n == shared_) {
            return;
        }
        const std::size_t given = shared_ - n;
        const std::uint64_t front = KeyHead(SharedPrefix().substr(n, given));
        for (std::uint64_t& head : head_) {
            head = given < 8 ? front | (head >> (8 * given)) : front;
        }
        shared_ = static_cast<std::uint8_t>(n);
    }

    std::array<std::uint64_t, kMaxEntriesPerPage + 1> head_ = {};
    std::array<std::int32_t, kMaxEntriesPerPage + 1> child_ = {};
    std::array<std::uint8_t, kMaxEntriesPerPage + 1> place_;
    bool hasPrefix_ = false;
    std::uint8_t shared_ = 0;
    std::array<std::uint8_t, 128> prefix_ = {};
    PageEntry stored_[kMaxEntriesPerPage + 1];
};

struct IndexPage {
    std::uint16_t count = 0;
    std::int32_t leftmostChild = 0;
    PageEntries entry;

    // The child left of position i: the leftmost child for 0, else entry i's child.
    std::int32_t ChildBefore(int i) const { return i == 0 ? leftmostChild : entry.Child(i); }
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
