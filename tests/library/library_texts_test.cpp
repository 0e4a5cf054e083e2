// The library's companion file of original texts: what it holds after each change, a library
// without it, a crash between its write and the records' commit, and a damaged one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <span>

#include "library_fixture.h"
#include "library/library_check.h"
#include "library/library_texts.h"
#include "library/record_texts.h"
#include "library/text_companion.h"

namespace {

namespace fs = std::filesystem;

class LibraryTexts : public LibraryTest {
  protected:
    fs::path CompanionFile() const { return folder.path() / "PLAVONA.UTF"; }

    std::string CompanionBytes() const {
        std::ifstream in(CompanionFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The entries on disk; fails the test when the file cannot be read.
    std::vector<TextCompanionEntry> OnDisk() const {
        const std::string bytes = CompanionBytes();
        std::string problem;
        const auto entries = ParseTextCompanion(
            {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, problem);
        EXPECT_TRUE(entries.has_value()) << problem;
        return entries.value_or(std::vector<TextCompanionEntry>{});
    }

    DiscRecord Read(int32_t n) {
        DiscRecord record;
        EXPECT_TRUE(LibraryReadDisc(n, record));
        return record;
    }

    static DiscRecord DiscBy(const char* artist, int seed) {
        DiscRecord disc = MakeDisc("", "Title", 2, seed);
        SetRecordText(disc, kArtistField, artist);
        return disc;
    }

    // Runs `change` in a child process on the library, which dies (as if killed) right after the
    // companion file's write `killAt` (1 before the records' commit, 2 after). The library is
    // closed here meanwhile, since the store is open in one process at a time.
    void KilledDuring(const std::function<void()>& change, int killAt) {
        LibraryClose();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LibrarySetMessages(nullptr);
            SetLibraryTextsWrittenHook([killAt](int write) {
                if (write == killAt) {
                    _exit(0);
                }
            });
            if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
                _exit(2);
            }
            change();
            _exit(1);  // never reached the write
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // As the player opens it: a library left unclosed is repaired on the user's Yes.
        messages.answer = true;
        const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
        ASSERT_EQ(opened.outcome, LibraryOpenOutcome::opened) << opened.errorCode;
    }
    // Disc n, stored as `before` with the artist "Кино", renamed "Группа крови" in a process that
    // dies at the companion file's write `killAt`.
    void RenameKilledAt(int32_t n, const DiscRecord& before, int killAt) {
        KilledDuring(
            [n, before] {
                DiscRecord changed = before;
                SetRecordText(changed, kArtistField, "Группа крови");
                LibraryUpdateDisc(changed, before, n);
            },
            killAt);
    }
};

TEST_F(LibraryTexts, OnlyDiscsWithOtherTextsHaveAnEntry) {
    MustAdd(MakeDisc("Abba", "Gold", 2, 1));
    MustAdd(DiscBy("Björk", 2));  // Windows-1252 holds it
    EXPECT_FALSE(fs::exists(CompanionFile()));
    const int32_t n = MustAdd(DiscBy("Кино", 3));
    const auto entries = OnDisk();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].recordNumber, n);
    ASSERT_EQ(entries[0].texts.size(), 1u);
    EXPECT_EQ(entries[0].texts[0].text, "Кино");
    EXPECT_EQ(entries[0].recordCheck, RecordCheck(Read(n)));
}

TEST_F(LibraryTexts, AnUpdateRewritesTheEntryAndALatinTextRemovesIt) {
    const int32_t n = MustAdd(DiscBy("Кино", 1));
    DiscRecord old = Read(n);
    DiscRecord changed = old;
    SetRecordText(changed, kTitleField, "Группа крови");
    ASSERT_TRUE(LibraryUpdateDisc(changed, old, n).stored);
    Reopen();
    DiscRecord read = Read(n);
    EXPECT_EQ(ShownText(read, kArtistField), "Кино");
    EXPECT_EQ(ShownText(read, kTitleField), "Группа крови");
    EXPECT_EQ(read.title, "Gruppa krovi");
    ASSERT_EQ(OnDisk().size(), 1u);
    EXPECT_EQ(OnDisk()[0].texts.size(), 2u);

    DiscRecord latin = read;
    SetRecordText(latin, kArtistField, "Kino");
    SetRecordText(latin, kTitleField, "Gruppa krovi");
    ASSERT_TRUE(LibraryUpdateDisc(latin, read, n).stored);
    EXPECT_FALSE(fs::exists(CompanionFile())) << "no texts left, no file";
    Reopen();
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Kino");
}

TEST_F(LibraryTexts, DeletingADiscDeletesItsTextsAndItsSlotDoesNotInheritThem) {
    const int32_t keep = MustAdd(DiscBy("Αθήνα", 1));
    const int32_t gone = MustAdd(DiscBy("Кино", 2));
    const DiscRecord record = Read(gone);
    ASSERT_TRUE(LibraryDeleteDisc(record, gone));
    ASSERT_EQ(OnDisk().size(), 1u);
    EXPECT_EQ(OnDisk()[0].recordNumber, keep);
    // The freed slot goes to the next disc, whose bytes spell the same Latin artist.
    const int32_t next = MustAdd(MakeDisc("Kino", "Title", 2, 2));
    EXPECT_EQ(next, gone);
    Reopen();
    EXPECT_EQ(ShownText(Read(next), kArtistField), "Kino");
    EXPECT_EQ(ShownText(Read(keep), kArtistField), "Αθήνα");
}

TEST_F(LibraryTexts, ALibraryWithoutTheFileOpensWithItsLatinForms) {
    const int32_t n = MustAdd(DiscBy("東京", 1));
    LibraryClose();
    fs::remove(CompanionFile());
    ASSERT_TRUE(LibraryOpen(libraryPath));
    ASSERT_TRUE(LibraryIsOpen());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Dong Jing");
    EXPECT_TRUE(CheckOpenLibrary().empty());
    EXPECT_FALSE(fs::exists(CompanionFile()));
}

TEST_F(LibraryTexts, KilledBeforeTheRecordsCommitEachRecordShowsItsOwnTexts) {
    const int32_t n = MustAdd(DiscBy("Кино", 1));
    const DiscRecord before = Read(n);
    RenameKilledAt(n, before, 1);
    const DiscRecord after = Read(n);
    // The rewrite may or may not have reached the record; its texts are the ones it was written
    // with either way.
    if (after.artist == "Gruppa krovi") {
        EXPECT_EQ(ShownText(after, kArtistField), "Группа крови");
    } else {
        EXPECT_EQ(after.artist, "Kino");
        EXPECT_EQ(ShownText(after, kArtistField), "Кино");
    }
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryTexts, KilledBetweenDeleteAndAReusedSlotNoDiscShowsAnothersTexts) {
    const int32_t n = MustAdd(DiscBy("Кино", 1));
    const DiscRecord gone = Read(n);
    KilledDuring(
        [n, gone] {
            LibraryCommitsHeld batch;  // both changes in one commit, as an import makes them
            LibraryDeleteDisc(gone, n);
            const DiscRecord next = MakeDisc("Kino", "Title", 3, 7);  // another disc
            LibraryAddDisc(next, TrackTableOf(next));
            LibraryCommit();
        },
        1);
    int discs = 0;
    LibraryWalkIndex(kArtistIndex, [&](const std::string&, int32_t r) {
        const DiscRecord read = Read(r);
        const bool theDeletedDisc = RecordCheck(read) == RecordCheck(gone);
        EXPECT_EQ(ShownText(read, kArtistField), theDeletedDisc ? "Кино" : "Kino") << r;
        ++discs;
        return true;
    });
    EXPECT_GE(discs, 1);
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryTexts, KilledAfterTheRecordsCommitTheNextOpenSettlesTheFile) {
    const int32_t n = MustAdd(DiscBy("Кино", 1));
    const DiscRecord before = Read(n);
    RenameKilledAt(n, before, 2);
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Группа крови");
    ASSERT_EQ(OnDisk().size(), 1u) << "the entry of the record as it was is gone";
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryTexts, CheckFindsTextsWrittenWithAnotherRecordAndRepairDropsThem) {
    const int32_t kept = MustAdd(DiscBy("Кино", 1));
    const int32_t changed = MustAdd(DiscBy("Αθήνα", 2));
    // Another program rewrites the second record (the texts file knows nothing of it).
    DiscRecord other = Read(changed);
    other.artist = "Athena Remastered";
    other.originals = {};
    const std::string before = CompanionBytes();
    ASSERT_TRUE(LibraryUpdateDisc(other, Read(changed), changed).stored);
    LibraryClose();
    std::ofstream(CompanionFile(), std::ios::binary) << before;
    ASSERT_TRUE(LibraryOpen(libraryPath));
    EXPECT_EQ(ShownText(Read(changed), kArtistField), "Athena Remastered");
    const auto faults = CheckOpenLibrary();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "texts of record " + std::to_string(changed) +
                             ": written with another record than the one it holds");

    LibraryClose();
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(report.textsDropped, 1);
    EXPECT_TRUE(CheckOpenLibrary().empty());
    EXPECT_EQ(ShownText(Read(kept), kArtistField), "Кино");
    ASSERT_EQ(OnDisk().size(), 1u);
    EXPECT_TRUE(fs::exists(CompanionFile().string() + ".BAK"));
}

TEST_F(LibraryTexts, ADamagedFileRefusesTheOpenUntilARepairKeepsWhatFits) {
    const int32_t first = MustAdd(DiscBy("Кино", 1));
    const int32_t second = MustAdd(DiscBy("東京", 2));
    LibraryClose();
    const std::string good = CompanionBytes();
    const struct {
        const char* what;
        std::string bytes;
        bool firstKept;
    } damages[] = {
        {"cut inside the second entry", good.substr(0, good.size() - 6), true},
        {"a byte changed in the first text",
         [&] {
             std::string b = good;
             b[27] = 'x';
             return b;
         }(),
         false},
        {"empty", "", false},
        {"another file", std::string(100, 'A'), false},
    };
    for (const auto& damage : damages) {
        std::ofstream(CompanionFile(), std::ios::binary | std::ios::trunc) << damage.bytes;
        messages.shown.clear();
        EXPECT_FALSE(LibraryOpen(libraryPath)) << damage.what;
        EXPECT_FALSE(LibraryIsOpen());
        EXPECT_EQ(LibraryLastErrorCode(), kLibraryTextsDamaged);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  "Unable to Open Plavona's audio CD database.  Error code 10600");
        EXPECT_TRUE(LibraryCanRepair(LibraryLastErrorCode()));

        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired) << damage.what;
        EXPECT_TRUE(report.textsDamaged);
        EXPECT_TRUE(CheckOpenLibrary().empty()) << damage.what;
        EXPECT_EQ(ShownText(Read(first), kArtistField), damage.firstKept ? "Кино" : "Kino")
            << damage.what;
        EXPECT_EQ(ShownText(Read(second), kArtistField), "Dong Jing") << damage.what;
        LibraryClose();
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().string().find(".BAK") != std::string::npos) {
                fs::remove(entry.path());
            }
        }
    }
    ASSERT_TRUE(LibraryOpen(libraryPath));
}

}  // namespace
