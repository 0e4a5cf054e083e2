// A journal left beside a store is replayed at open and deleted.
#include <filesystem>

#include "store/index_page.h"
#include "store/little_endian.h"
#include "store_test_support.h"

namespace fs = std::filesystem;

namespace {
void Append16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Append32(std::vector<std::uint8_t>& out, std::int32_t value) {
    std::uint8_t bytes[4];
    StoreInt32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}
}  // namespace

class JournalReplay : public StoreTest {
  protected:
    // A one-index store (key length 8) holding the keys 10..50 on one root page, closed.
    void SetUp() override {
        StoreTest::SetUp();
        RecordStore* store = OpenSingleIndexStore(8, false);
        for (int i = 1; i <= 5; ++i) {
            StoreInsertRecord(store, MakeRecord(21, static_cast<std::uint32_t>(i)));
            StoreInsertEntry(store, 1, i, NumberKey(i * 10));
        }
        StoreClose(store);
        ExpectOk("set-up");
    }
    // A page image of page 1 holding `keys` (record i + 1 for the i-th key).
    static std::vector<std::uint8_t> PageImage(const std::vector<int>& keys) {
        std::vector<std::uint8_t> image;
        Append16(image, static_cast<int>(keys.size()));
        Append16(image, 1);
        Append16(image, 0);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Append32(image, static_cast<std::int32_t>(i + 1));
            Append32(image, 0);
            const std::string key = NumberKey(keys[i]);
            image.push_back(static_cast<std::uint8_t>(key.size()));
            image.insert(image.end(), key.begin(), key.end());
        }
        Append32(image, 1);  // page number
        Append32(image, 0);  // leftmost child
        return image;
    }
    static std::vector<std::uint8_t> IndexHeaderImage(std::int32_t entryCount) {
        std::vector<std::uint8_t> image;
        Append16(image, 1000);
        Append16(image, 1);
        Append32(image, -1);                // freeHead
        Append32(image, 0);                 // freeCount
        Append32(image, 1);                 // slotsUsed
        Append32(image, 62 * (8 + 9) + 6);  // pageSize
        Append32(image, 1);                 // root
        image.push_back(0);                 // allowDuplicates
        image.push_back(0);                 // reserved
        Append32(image, entryCount);
        Append32(image, -2);  // no free-list repair
        return image;
    }
    std::vector<std::string> Keys() {
        RecordStore* store = StoreOpen(Name("ONE"));
        std::vector<std::string> keys;
        if (store == nullptr) {
            return keys;
        }
        std::string key;
        std::int32_t record = 0;
        StoreRewindIndex(store, 1);
        while (StoreNextEntry(store, 1, key, record), LastStoreStatus().ok) {
            keys.push_back(key);
        }
        CloseAndCheck(store, "ONE");
        return keys;
    }
};

TEST_F(JournalReplay, OneByteJournalIsDeletedWithoutChanges) {
    const std::vector<std::uint8_t> before = ReadWholeFile(File("ONE.IXC"));
    WriteWholeFile(File("ONE.DIA"), {0});
    RecordStore* store = StoreOpen(Name("ONE"));
    ExpectOk("open");
    EXPECT_FALSE(fs::exists(File("ONE.DIA")));
    StoreClose(store);
    EXPECT_EQ(ReadWholeFile(File("ONE.IXC")), before);
}

TEST_F(JournalReplay, CompleteJournalRestoresPagesAndHeaders) {
    std::vector<std::uint8_t> journal = {0};
    const std::vector<std::uint8_t> page = PageImage({10, 20});
    const std::vector<std::uint8_t> header = IndexHeaderImage(2);
    journal.insert(journal.end(), page.begin(), page.end());
    journal.insert(journal.end(), header.begin(), header.end());
    Append16(journal, 2000);
    WriteWholeFile(File("ONE.DIA"), journal);
    EXPECT_EQ(Keys(), (std::vector<std::string>{NumberKey(10), NumberKey(20)}));
    EXPECT_FALSE(fs::exists(File("ONE.DIA")));
}

TEST_F(JournalReplay, ShortJournalIsReplayedUpToWhereItEnds) {
    std::vector<std::uint8_t> journal = {0};
    const std::vector<std::uint8_t> page = PageImage({10, 20, 30});
    const std::vector<std::uint8_t> header = IndexHeaderImage(3);
    journal.insert(journal.end(), page.begin(), page.end());
    journal.insert(journal.end(), header.begin(), header.end());
    Append16(journal, 7);  // a page image of 7 entries, cut short
    Append16(journal, 1);
    journal.insert(journal.end(), 20, 0xAB);
    WriteWholeFile(File("ONE.DIA"), journal);
    EXPECT_EQ(Keys(), (std::vector<std::string>{NumberKey(10), NumberKey(20), NumberKey(30)}));
    EXPECT_FALSE(fs::exists(File("ONE.DIA")));
}

TEST_F(JournalReplay, UnknownRecordTypeFailsTheOpen) {
    std::vector<std::uint8_t> journal = {0};
    Append16(journal, 1500);
    WriteWholeFile(File("ONE.DIA"), journal);
    EXPECT_EQ(StoreOpen(Name("ONE")), nullptr);
    ExpectError(kStoreJournalDamaged, "unknown type");
    EXPECT_TRUE(fs::exists(File("ONE.DIA")));
}

TEST_F(JournalReplay, ImagesNamingWhatTheStoreLacksFailTheOpen) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> journal;
    };
    std::vector<Case> cases;
    {
        std::vector<std::uint8_t> j = {0};
        std::vector<std::uint8_t> page = PageImage({10});
        page[2] = 9;  // index 9 of a one-index store
        j.insert(j.end(), page.begin(), page.end());
        cases.push_back({"index number", j});
    }
    {
        std::vector<std::uint8_t> j = {0};
        std::vector<std::uint8_t> page = PageImage({10});
        StoreInt32(&page[page.size() - 8], 400000);  // a page far beyond the file
        j.insert(j.end(), page.begin(), page.end());
        cases.push_back({"page number", j});
    }
    {
        std::vector<std::uint8_t> j = {0};
        std::vector<std::uint8_t> header = IndexHeaderImage(1);
        StoreInt32(&header[4 + 12], 1000);  // another page size
        j.insert(j.end(), header.begin(), header.end());
        cases.push_back({"page size", j});
    }
    for (const Case& c : cases) {
        WriteWholeFile(File("ONE.DIA"), c.journal);
        EXPECT_EQ(StoreOpen(Name("ONE")), nullptr) << c.what;
        ExpectError(kStoreJournalDamaged, c.what);
    }
}
