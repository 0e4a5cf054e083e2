// A walk over a damaged index stops with kStorePageDamaged rather than answer wrongly: whatever
// the damage, a walk that ends well has returned every entry once, in order.
#include <algorithm>
#include <functional>
#include <random>

#include "store/little_endian.h"
#include "store_test_support.h"

namespace {
constexpr int kKeyLength = 8;
constexpr std::size_t kPageSize = 62 * (kKeyLength + 9) + 6;  // the one index's row
constexpr std::size_t kEntrySize = kKeyLength + 9;
constexpr int kEntries = 2000;

std::uint8_t* PageAt(std::vector<std::uint8_t>& index, std::int32_t page) {
    return &index[static_cast<std::size_t>(page) * kPageSize];
}
std::uint8_t* EntryAt(std::vector<std::uint8_t>& index, std::int32_t page, int i) {
    return PageAt(index, page) + 6 + static_cast<std::size_t>(i - 1) * kEntrySize;
}
std::int32_t ChildOf(std::vector<std::uint8_t>& index, std::int32_t page, int i) {
    return i == 0 ? LoadInt32(PageAt(index, page) + 2) : LoadInt32(EntryAt(index, page, i) + 4);
}

struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>& index, std::int32_t root)> apply;
};

// A leaf below the root's first child.
std::int32_t SomeLeaf(std::vector<std::uint8_t>& index, std::int32_t root) {
    std::int32_t page = root;
    while (ChildOf(index, page, 0) != 0) {
        page = ChildOf(index, page, 0);
    }
    return page;
}
}  // namespace

class DamagedWalk : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        RecordStore* store = OpenSingleIndexStore(kKeyLength, false);
        for (int i = 1; i <= kEntries; ++i) {
            StoreInsertEntry(store, 1, i, NumberKey(i));
        }
        StoreClose(store);
        ExpectOk("set-up");
        index_ = ReadWholeFile(File("ONE.IXC"));
        root_ = LoadInt32(&index_[16]);
    }

    // Applies the damage to a copy of the index file and walks it: the walk must return every
    // entry in order, or fail (at the open or on the way) with a code of damage.
    void ExpectNoWrongWalk(const Damage& damage) {
        SCOPED_TRACE(damage.what);
        std::vector<std::uint8_t> index = index_;
        damage.apply(index, root_);
        WriteWholeFile(File("ONE.IXC"), index);
        RecordStore* store = StoreOpen(Name("ONE"));
        if (store == nullptr) {
            return;  // refused at the open: no answer given
        }
        StoreRewindIndex(store, 1);
        std::string key;
        std::int32_t record = 0;
        // Zeroed bytes inside one key can leave a key that still sorts in its place, and a
        // zeroed record number is a number: only the records can tell (the library's walk reads
        // them). The tree itself must give every entry once, in order.
        std::vector<std::string> walked;
        while (walked.size() <= 2 * kEntries) {
            StoreNextEntry(store, 1, key, record);
            if (!LastStoreStatus().ok) {
                break;
            }
            walked.push_back(key);
        }
        const StoreStatus status = LastStoreStatus();
        if (status.errorCode == kStoreEndOfIndex) {
            EXPECT_EQ(walked.size(), static_cast<std::size_t>(kEntries))
                << "a walk that ended well";
            EXPECT_TRUE(std::adjacent_find(walked.begin(), walked.end(), std::greater_equal<>()) ==
                        walked.end())
                << "keys out of order in a walk that ended well";
        } else {
            EXPECT_EQ(status.errorCode, kStorePageDamaged);
        }
        StoreAbandon(store);
    }

    std::vector<std::uint8_t> index_;
    std::int32_t root_ = 0;
};

TEST_F(DamagedWalk, ImpossiblePagesStopTheWalk) {
    const Damage damages[] = {
        {"two keys of a leaf swapped",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             const std::int32_t leaf = SomeLeaf(index, root);
             std::swap_ranges(EntryAt(index, leaf, 3), EntryAt(index, leaf, 4),
                              EntryAt(index, leaf, 7));
         }},
        {"a leaf's count lowered",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             StoreUint16(PageAt(index, SomeLeaf(index, root)), 5);
         }},
        {"a leaf's count zeroed",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             StoreUint16(PageAt(index, SomeLeaf(index, root)), 0);
         }},
        {"a child linked twice",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             StoreInt32(EntryAt(index, root, 1) + 4, ChildOf(index, root, 0));
         }},
        {"a child beyond the pages",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             StoreInt32(EntryAt(index, root, 1) + 4, 9999);
         }},
        {"a leaf linked as an inner page's child of another depth",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             const std::int32_t inner = ChildOf(index, root, 0);
             StoreInt32(EntryAt(index, root, 1) + 4, ChildOf(index, inner, 0));
         }},
        {"an inner page's child cut",
         [](std::vector<std::uint8_t>& index, std::int32_t root) {
             StoreInt32(EntryAt(index, root, 1) + 4, 0);
         }},
        {"the header's entry count raised",
         [](std::vector<std::uint8_t>& index, std::int32_t) { StoreInt32(&index[22], 2001); }},
    };
    for (const Damage& damage : damages) {
        ExpectNoWrongWalk(damage);
    }
}

TEST_F(DamagedWalk, ZeroedBlocksAnywhereNeverGiveAWrongWalk) {
    std::mt19937 random(33);
    const std::size_t size = index_.size();
    for (int round = 0; round < 200; ++round) {
        const std::size_t at = random() % size;
        const Damage zeroed{
            "512 zeroed bytes", [at, size](std::vector<std::uint8_t>& index, std::int32_t) {
                std::fill(index.begin() + static_cast<std::ptrdiff_t>(at),
                          index.begin() + static_cast<std::ptrdiff_t>(std::min(at + 512, size)), 0);
            }};
        SCOPED_TRACE("at byte " + std::to_string(at));
        ExpectNoWrongWalk(zeroed);
    }
}
