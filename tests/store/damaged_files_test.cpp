// Damaged files are reported with store codes, never followed out of bounds or round in circles.
#include <functional>

#include "store/little_endian.h"
#include "store/store_check.h"
#include "store_test_support.h"

namespace {
// Matches the key length SetUp opens the store with, so the page layout below agrees with the
// files.
constexpr int kKeyLength = 8;
// Each page holds up to 62 entries of key length + 9 bytes after a 6-byte head. With keys of 8
// that is 62 × 17 + 6 = 1060 bytes.
constexpr std::size_t kPageSize = 62 * (kKeyLength + 9) + 6;
// With one index a row is one page, so page n starts at n × kRowSize. The header fields read at
// offsets 8, 12, 16 and 22 therefore lie in row 0.
constexpr std::size_t kRowSize = kPageSize;  // one index

// A damage names itself, edits the data and index images given the root page number, and gives the
// code expected at open or else in later use.
struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& index,
                       std::int32_t root)>
        apply;
    std::int16_t openCode;  // 0: the open succeeds
    std::int16_t useCode;   // the code of a search, a walk and an insertion afterwards
};

std::uint8_t* PageAt(std::vector<std::uint8_t>& index, std::int32_t page) {
    return &index[static_cast<std::size_t>(page) * kRowSize];
}
}  // namespace

// SetUp builds a healthy store once and keeps its two files as bytes. Expect writes a damaged copy
// each time, so damages never add up.
class DamagedFiles : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        RecordStore* store = OpenSingleIndexStore(kKeyLength, false);
        for (int i = 1; i <= 300; ++i) {
            // Records are 21 bytes long, and record i gets key NumberKey(i).
            StoreInsertRecord(store, MakeRecord(21, static_cast<std::uint32_t>(i)));
            StoreInsertEntry(store, 1, i, NumberKey(i));
        }
        StoreClose(store);
        ExpectOk("set-up");
        data_ = ReadWholeFile(File("ONE.DAT"));
        index_ = ReadWholeFile(File("ONE.IXC"));
        // The root page number is the 32-bit field at byte 16 of the index header.
        root_ = LoadInt32(&index_[16]);
    }

    void Expect(const Damage& damage) {
        SCOPED_TRACE(damage.what);
        // Copies keep data_ and index_ pristine for the next damage.
        std::vector<std::uint8_t> data = data_;
        std::vector<std::uint8_t> index = index_;
        damage.apply(data, index, root_);
        WriteWholeFile(File("ONE.DAT"), data);
        WriteWholeFile(File("ONE.IXC"), index);
        // Every damage, refused at open or not, must give the checker at least one fault.
        EXPECT_FALSE(CheckStoreFiles(Name("ONE")).empty());
        RecordStore* store = StoreOpen(Name("ONE"));
        // A refused open must return null with the code, and leave both files byte for byte as
        // written.
        if (damage.openCode != 0) {
            EXPECT_EQ(store, nullptr);
            ExpectError(damage.openCode, "open");
            EXPECT_EQ(ReadWholeFile(File("ONE.DAT")), data) << "a refused store is not written";
            EXPECT_EQ(ReadWholeFile(File("ONE.IXC")), index) << "a refused store is not written";
            return;
        }
        ASSERT_NE(store, nullptr);
        StoreLocateEntry(store, 1, NumberKey(150));
        ExpectError(damage.useCode, "search");
        StoreRewindIndex(store, 1);
        std::string key;
        std::int32_t record = 0;
        int steps = 0;
        // The 1000-step cap ends a walk caught in a cycle. A capped walk stops with an ok status,
        // so the check after it fails.
        while (StoreNextEntry(store, 1, key, record), LastStoreStatus().ok && steps < 1000) {
            ++steps;
        }
        ExpectError(damage.useCode, "walk");
        // Only the status left by the second insertion is checked.
        StoreInsertEntry(store, 1, 999, NumberKey(151) + "A");
        StoreInsertEntry(store, 1, 999, NumberKey(150).substr(0, 7) + "Z");
        ExpectError(damage.useCode, "insertion");
        StoreClose(store);
    }

    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> index_;
    std::int32_t root_ = 0;
};

// Header fields out of range are refused at open, so useCode is unused here.
TEST_F(DamagedFiles, HeadersOutOfRangeAreRefusedAtOpen) {
    const Damage damages[] = {
        {"data file shorter than its header", [](auto& data, auto&, auto) { data.resize(10); },
         kStoreReadPastEnd, 0},
        {"more than 100 indexes", [](auto& data, auto&, auto) { data[16] = 101; },
         kStoreTooManyIndexes, 0},
        {"record length below the header's",
         [](auto& data, auto&, auto) { StoreInt32(&data[12], 5); }, kStoreDamaged, 0},
        {"record length with one bit flipped", [](auto& data, auto&, auto) { data[12] ^= 0x40; },
         kStoreDamaged, 0},
        {"free count above the records",
         [](auto& data, auto&, auto) { StoreInt32(&data[4], 100000); }, kStoreDamaged, 0},
        {"free list head without free records",
         [](auto& data, auto&, auto) { StoreInt32(&data[0], 7); }, kStoreDamaged, 0},
        {"record count below the records the file holds",
         [](auto& data, auto&, auto) { StoreInt32(&data[8], 250); }, kStoreDamaged, 0},
        {"record count above the records the file holds",
         [](auto& data, auto&, auto) { StoreInt32(&data[8], 301); }, kStoreDamaged, 0},
        {"data file cut inside its last record",
         [](auto& data, auto&, auto) { data.resize(data.size() - 5); }, kStoreDamaged, 0},
        {"page size of no key length",
         [](auto&, auto& index, auto) { StoreInt32(&index[12], 2115); }, kStoreBadPageSize, 0},
        {"page size of a key length above 128",
         [](auto&, auto& index, auto) { StoreInt32(&index[12], 62 * (129 + 9) + 6); },
         kStoreKeyLengthOutOfRange, 0},
        {"root beyond the pages", [](auto&, auto& index, auto) { StoreInt32(&index[16], 99); },
         kStoreDamaged, 0},
        {"root 0 with entries counted", [](auto&, auto& index, auto) { StoreInt32(&index[16], 0); },
         kStoreDamaged, 0},
        {"more entries than the pages hold",
         [](auto&, auto& index, auto) { StoreInt32(&index[22], 62 * 400); }, kStoreDamaged, 0},
        {"negative page count", [](auto&, auto& index, auto) { StoreInt32(&index[8], -3); },
         kStoreDamaged, 0},
        {"index file shorter than its pages",
         [](auto&, auto& index, auto) { index.resize(index.size() - 2 * kRowSize); }, kStoreDamaged,
         0},
        {"index file cut inside its pages",
         [](auto&, auto& index, auto root) {
             // Keeps only the first 10 bytes of the root's page.
             index.resize(static_cast<std::size_t>(root) * kRowSize + 10);
         },
         kStoreDamaged, 0},
        {"index file shorter than its header", [](auto&, auto& index, auto) { index.resize(20); },
         kStoreReadPastEnd, 0},
    };
    for (const Damage& damage : damages) {
        Expect(damage);
    }
}

// These damage only the root page, so the open succeeds. The search, the walk and the insertion
// each must then reach the root and report kStorePageDamaged.
TEST_F(DamagedFiles, DamagedPagesAreReportedWhenReached) {
    const Damage damages[] = {
        {"entry count above 62",
         [](auto&, auto& index, auto root) { StoreUint16(PageAt(index, root), 63); }, 0,
         kStorePageDamaged},
        {"key longer than the index's",
         [](auto&, auto& index, auto root) { PageAt(index, root)[6 + 8] = kKeyLength + 1; }, 0,
         kStorePageDamaged},
        {"child link beyond the pages",
         [](auto&, auto& index, auto root) { StoreInt32(PageAt(index, root) + 2, 5000); }, 0,
         kStorePageDamaged},
        {"a page that is its own child",
         [](auto&, auto& index, auto root) {
             // Pointing every entry's child link, and the leftmost link at offset 2, back at the
             // root makes a cycle that following links would never leave.
             for (int i = 0; i < LoadUint16(PageAt(index, root)); ++i) {
                 StoreInt32(PageAt(index, root) + 6 + i * (kKeyLength + 9) + 4, root);
             }
             StoreInt32(PageAt(index, root) + 2, root);
         },
         0, kStorePageDamaged},
    };
    for (const Damage& damage : damages) {
        Expect(damage);
    }
}

// The checker's first fault must name the count of 30. A store whose files are absent yields
// exactly one fault.
TEST_F(DamagedFiles, CheckerNamesTheFaultOfAnUnderfullPage) {
    // Take an entry out of a leaf by hand, leaving 30 entries and a wrong entry count.
    std::vector<std::uint8_t> index = index_;
    // 300 entries cannot fit one page of 62, so the root has children. Its leftmost child link is
    // at offset 2 of its page.
    const std::int32_t leaf = LoadInt32(PageAt(index, root_) + 2);
    StoreUint16(PageAt(index, leaf), 30);
    WriteWholeFile(File("ONE.IXC"), index);
    const std::vector<std::string> faults = CheckStoreFiles(Name("ONE"));
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("holds 30 entries"), std::string::npos) << faults[0];
    EXPECT_TRUE(CheckStoreFiles(Name("MISSING")).size() == 1);
}
