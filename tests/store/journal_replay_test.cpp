// A journal left beside a store is replayed at open and deleted when it is whole and this store's;
// any other is kept aside and the store refused until a rebuild.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "store/index_page.h"
#include "store/journal_format.h"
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
    // The data file's size and identity, as a writer seals its journal with them.
    std::pair<std::int64_t, std::uint64_t> DataFile() {
        struct stat status {};
        EXPECT_EQ(::stat(File("ONE.DAT").c_str(), &status), 0);
        return {status.st_size, static_cast<std::uint64_t>(status.st_ino)};
    }
    std::vector<std::uint8_t> Sealed(std::vector<std::uint8_t> journal) {
        const auto [size, identity] = DataFile();
        SealJournal(journal, size, identity);
        return journal;
    }
    void WriteSealed(const std::vector<std::uint8_t>& journal) {
        WriteWholeFile(File("ONE.DIA"), Sealed(journal));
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
    WriteSealed(journal);
    EXPECT_EQ(Keys(), (std::vector<std::string>{NumberKey(10), NumberKey(20)}));
    EXPECT_FALSE(fs::exists(File("ONE.DIA")));
}

// A journal that is not whole or not this store's is never replayed: it is kept aside as
// NAME.DIA.BAD, the store is refused (with nothing written to it) until a rebuild has taken the
// journal into its copies, and opens after.
TEST_F(JournalReplay, JournalNotWholeOrForeignIsKeptAsideAndTheStoreRefusedUntilRebuilt) {
    std::vector<std::uint8_t> whole = {0};
    const std::vector<std::uint8_t> page = PageImage({10, 20});
    whole.insert(whole.end(), page.begin(), page.end());
    const std::vector<std::uint8_t> sealed = Sealed(whole);
    const auto [dataSize, identity] = DataFile();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> journal;
    };
    std::vector<Case> cases;
    {
        // A 37-byte stray file whose header image claims 1,200 slots.
        std::vector<std::uint8_t> stray = {0};
        std::vector<std::uint8_t> header = IndexHeaderImage(1200);
        StoreInt32(&header[4 + 8], 1200);
        stray.insert(stray.end(), header.begin(), header.end());
        Append16(stray, 2000);
        cases.push_back({"a stray file with no seal", stray});
        EXPECT_EQ(stray.size(), 37u);
    }
    cases.push_back({"cut in its seal", {sealed.begin(), sealed.end() - 1}});
    {
        std::vector<std::uint8_t> flipped = sealed;
        flipped[5] ^= 0x10;
        cases.push_back({"one bit flipped", flipped});
    }
    {
        std::vector<std::uint8_t> other = whole;
        SealJournal(other, dataSize + 21, identity);
        cases.push_back({"sealed for a data file of another size", other});
    }
    {
        std::vector<std::uint8_t> other = whole;
        SealJournal(other, dataSize, identity + 1);
        cases.push_back({"sealed for another data file", other});
    }
    const std::vector<std::uint8_t> data = ReadWholeFile(File("ONE.DAT"));
    const std::vector<std::uint8_t> index = ReadWholeFile(File("ONE.IXC"));
    const std::vector<StoreIndexSpec> spec = {{8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(File("ONE.DIA"), c.journal);
        EXPECT_EQ(StoreOpen(Name("ONE")), nullptr);
        ExpectError(kStoreJournalDamaged, c.what);
        EXPECT_FALSE(fs::exists(File("ONE.DIA")));
        EXPECT_EQ(ReadWholeFile(File("ONE.DIA.BAD")), c.journal);
        EXPECT_EQ(ReadWholeFile(File("ONE.DAT")), data);
        EXPECT_EQ(ReadWholeFile(File("ONE.IXC")), index);
        // Refused again, by readers too, while it is kept aside.
        EXPECT_EQ(StoreOpen(Name("ONE")), nullptr);
        ExpectError(kStoreJournalDamaged, c.what);
        EXPECT_EQ(StoreOpenForReading(Name("ONE"), 21, spec), nullptr);
        ExpectError(kStoreJournalDamaged, c.what);

        std::vector<std::int32_t> live;
        std::vector<std::string> backups;
        RecordStore* rebuilt = StoreOpenForRebuild(Name("ONE"), 21, spec, live, backups);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(live.size(), 5u);
        EXPECT_FALSE(fs::exists(File("ONE.DIA.BAD")));
        EXPECT_TRUE(std::any_of(backups.begin(), backups.end(), [](const std::string& path) {
            return path.find("ONE.DIA.BAD") != std::string::npos;
        }));
        StoreAbandon(rebuilt);
        // Back to the store as it was, for the next case.
        WriteWholeFile(File("ONE.DAT"), data);
        WriteWholeFile(File("ONE.IXC"), index);
        RecordStore* store = StoreOpen(Name("ONE"));
        ExpectOk("opens after the rebuild");
        StoreClose(store);
    }
}

TEST_F(JournalReplay, UnknownRecordTypeFailsTheOpen) {
    std::vector<std::uint8_t> journal = {0};
    Append16(journal, 1500);
    WriteSealed(journal);
    EXPECT_EQ(StoreOpen(Name("ONE")), nullptr);
    ExpectError(kStoreJournalDamaged, "unknown type");
    // Kept aside, and the store refused (by readers too) until a repair takes it in.
    EXPECT_FALSE(fs::exists(File("ONE.DIA")));
    EXPECT_TRUE(fs::exists(File("ONE.DIA.BAD")));
    EXPECT_EQ(StoreOpen(Name("ONE")), nullptr);
    ExpectError(kStoreJournalDamaged, "unknown type, again");
    const std::vector<StoreIndexSpec> spec = {{8, 0}};
    EXPECT_EQ(StoreOpenForReading(Name("ONE"), 21, spec), nullptr);
    ExpectError(kStoreJournalDamaged, "unknown type, to a reader");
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
        WriteSealed(c.journal);
        EXPECT_EQ(StoreOpen(Name("ONE")), nullptr) << c.what;
        ExpectError(kStoreJournalDamaged, c.what);
    }
}
