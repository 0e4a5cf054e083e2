// The player's open reads every record of the data file only when the file is not as a clean
// reading or the player's own sound commits left it: damage from outside is still refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "library/clean_stamp.h"
#include "library/library.h"
#include "library/library_store_calls.h"
#include "library_fixture.h"
#include "store/record_store.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPurchaseNoteLength = 82;  // the purchase note's length byte in a record

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Writes one byte into a closed library's data file, as a program other than the player would.
void WriteIntoDataFile(const std::string& libraryPath, int32_t recordNumber, std::size_t at,
                       uint8_t value) {
    std::fstream file(libraryPath + ".DAT", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(
        static_cast<std::streamoff>(static_cast<std::size_t>(recordNumber) * kDiscRecordSize + at));
    file.put(static_cast<char>(value));
    ASSERT_TRUE(file.good());
}

class CleanStamp : public LibraryTest {
  protected:
    void SetUp() override {
        if (const char* cache = std::getenv("XDG_CACHE_HOME")) {
            oldCache_ = cache;
        }
        cache = folder.path() / "cache";
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        LibraryTest::SetUp();
    }
    void TearDown() override {
        LibraryTest::TearDown();
        if (oldCache_) {
            ::setenv("XDG_CACHE_HOME", oldCache_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
    }

    // Closes and opens the library as the player starts: how many full readings that took.
    uint64_t ScansOfAStart() {
        LibraryClose();
        const uint64_t before = LibraryRecordScans();
        opened = LibraryOpenOrCreate(libraryPath);
        return LibraryRecordScans() - before;
    }

    std::string DataFile() const { return libraryPath + ".DAT"; }

    fs::path cache;
    LibraryOpenResult opened;

  private:
    std::optional<std::string> oldCache_;
};

TEST_F(CleanStamp, ALibraryOpenedTwiceIsReadOnceAndItsStampLivesInTheCache) {
    MustAdd(MakeDisc("One", "Disc", 3, 1));
    MustAdd(MakeDisc("Two", "Disc", 4, 2));
    EXPECT_EQ(ScansOfAStart(), 1U) << "nothing was known of the file yet";
    ASSERT_EQ(opened.outcome, LibraryOpenOutcome::opened);
    const fs::path stamp = CleanStampFile(DataFile());
    EXPECT_EQ(stamp.parent_path(), cache / "plavona");
    EXPECT_TRUE(fs::exists(stamp));
    EXPECT_EQ(ScansOfAStart(), 0U);
    EXPECT_EQ(opened.outcome, LibraryOpenOutcome::opened);
    EXPECT_EQ(opened.recordCount, 2);
    EXPECT_EQ(ScansOfAStart(), 0U);
}

TEST_F(CleanStamp, ARecordDamagedAfterTheStampIsStillRefused) {
    MustAdd(MakeDisc("Sound", "Disc", 2, 1));
    const int32_t n = MustAdd(MakeDisc("Noted", "Disc", 2, 2));
    ASSERT_EQ(ScansOfAStart(), 1U);
    ASSERT_EQ(ScansOfAStart(), 0U);
    LibraryClose();
    WriteIntoDataFile(libraryPath, n, kPurchaseNoteLength, 31);
    messages.answer = false;

    EXPECT_EQ(ScansOfAStart(), 1U);
    EXPECT_EQ(opened.outcome, LibraryOpenOutcome::refused);
    ASSERT_EQ(messages.asked.size(), 1U);
    EXPECT_EQ(messages.asked[0].text,
              "The CD library's data file PLAVONA.DAT is damaged (record 2: the purchase note's "
              "length 31 is more than 20). Repair it now?");
    EXPECT_FALSE(fs::exists(CleanStampFile(DataFile())));
    // Refused again at the next start: a refusal leaves no stamp behind.
    messages.asked.clear();
    EXPECT_EQ(ScansOfAStart(), 1U);
    EXPECT_EQ(opened.outcome, LibraryOpenOutcome::refused);
    EXPECT_EQ(messages.asked.size(), 1U);
    expectSoundLibrary = false;
}

TEST_F(CleanStamp, TheLibrarysOwnSoundSavesKeepTheNextStartQuick) {
    MustAdd(MakeDisc("First", "Disc", 2, 1));
    ASSERT_EQ(ScansOfAStart(), 1U);
    // Saves of a session that opened known clean: an add, a change and a delete.
    const int32_t added = MustAdd(MakeDisc("Added", "Disc", 5, 3));
    DiscRecord old;
    ASSERT_TRUE(LibraryReadDisc(added, old));
    DiscRecord changed = old;
    changed.title = "Changed";
    ASSERT_TRUE(LibraryUpdateDisc(changed, old, added).stored);
    const int32_t gone = MustAdd(MakeDisc("Gone", "Disc", 3, 4));
    DiscRecord goneRecord;
    ASSERT_TRUE(LibraryReadDisc(gone, goneRecord));
    ASSERT_TRUE(LibraryDeleteDisc(goneRecord, gone));

    EXPECT_EQ(ScansOfAStart(), 0U);
    ASSERT_EQ(opened.outcome, LibraryOpenOutcome::opened);
    EXPECT_EQ(opened.recordCount, 2);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(added, read));
    EXPECT_EQ(read.title, "Changed");
}

// A record written past the library's checked calls, sound or not, leaves the file not known
// clean: the next start reads it, and refuses it when the record is faulty.
TEST_F(CleanStamp, ARecordWrittenUncheckedSendsTheNextStartToTheReading) {
    struct Case {
        const char* what;
        uint8_t noteLength;
        bool refused;
    };
    for (const Case& c : {Case{"a sound record", 4, false}, Case{"a faulty record", 31, true}}) {
        SCOPED_TRACE(c.what);
        LibraryClose();
        fs::remove_all(folder.path() / "LIB");
        fs::create_directories(folder.path() / "LIB");
        libraryPath = (folder.path() / "LIB" / "PLAVONA").string();
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::created);
        const int32_t n = MustAdd(MakeDisc("Noted", "Disc", 2, 2));
        ASSERT_EQ(ScansOfAStart(), 1U);
        DiscRecordBytes bytes{};
        ASSERT_TRUE(LibraryStoreCalls::ReadRecord(LibraryStore(), n, bytes));
        bytes[kPurchaseNoteLength] = c.noteLength;
        StoreWriteRecord(LibraryStore(), n, bytes);
        ASSERT_TRUE(LastStoreStatus().ok);
        messages.answer = false;
        messages.asked.clear();

        EXPECT_EQ(ScansOfAStart(), 1U);
        EXPECT_EQ(opened.outcome,
                  c.refused ? LibraryOpenOutcome::refused : LibraryOpenOutcome::opened);
        EXPECT_EQ(messages.asked.size(), c.refused ? 1U : 0U);
    }
    expectSoundLibrary = false;
}

TEST_F(CleanStamp, AStampOfAnotherFileOrSizeIsIgnored) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    ASSERT_EQ(ScansOfAStart(), 1U);
    LibraryClose();
    const fs::path ownStamp = CleanStampFile(DataFile());
    const std::string kept = ReadText(ownStamp);
    ASSERT_FALSE(kept.empty());

    // Another library's stamp laid where this one's is looked for.
    const std::string otherPath = (folder.path() / "OTHER").string();
    ASSERT_EQ(LibraryOpenOrCreate(otherPath).outcome, LibraryOpenOutcome::created);
    MustAdd(MakeDisc("Other", "Disc", 2, 5));
    LibraryClose();
    const std::string otherData = otherPath + ".DAT";
    WriteText(CleanStampFile(otherData), kept);
    const uint64_t before = LibraryRecordScans();
    ASSERT_EQ(LibraryOpenOrCreate(otherPath).outcome, LibraryOpenOutcome::opened);
    EXPECT_EQ(LibraryRecordScans() - before, 1U);
    LibraryClose();

    // This library's own stamp with another size in it.
    const std::optional<FileStamp> now = StampOfFile(DataFile());
    ASSERT_TRUE(now);
    const std::string size = " " + std::to_string(now->size) + " ";
    const std::size_t at = kept.find(size);
    ASSERT_NE(at, std::string::npos);
    std::string otherSize = kept;
    otherSize.replace(at, size.size(), " " + std::to_string(now->size + kDiscRecordSize) + " ");
    WriteText(ownStamp, otherSize);
    EXPECT_EQ(ScansOfAStart(), 1U);
    EXPECT_EQ(ScansOfAStart(), 0U) << "the reading's own stamp fits again";
}

TEST_F(CleanStamp, ACacheThatCannotBeWrittenOnlyMeansReadingAtEveryStart) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    LibraryClose();
    WriteText(cache, "a file where the cache folder would be");
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(ScansOfAStart(), 1U);
        EXPECT_EQ(opened.outcome, LibraryOpenOutcome::opened);
        EXPECT_TRUE(messages.shown.empty());
    }
}

}  // namespace
