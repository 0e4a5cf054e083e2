// The library's disc facts store (original texts and the facts a record cannot hold): what it
// holds after each change, a library without it, an old whole-file companion carried over, kills
// and full disks at every write of a change to committed discs, and damage that check names and
// repair mends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <fstream>
#include <functional>
#include <span>

#include "library/disc_facts_store.h"
#include "library/disc_facts_text.h"
#include "library/facts_store_mark.h"
#include "library/latin_form.h"
#include "library/library_check.h"
#include "library/library_disc_facts.h"
#include "library/library_texts.h"
#include "library/record_texts.h"
#include "library/text_companion.h"
#include "library/utf8_text.h"
#include "library_fixture.h"
#include "store/file_fault_injection.h"

namespace {

namespace fs = std::filesystem;

class LibraryTexts : public LibraryTest {
  protected:
    fs::path OldCompanionFile() const { return folder.path() / "PLAVONA.UTF"; }
    std::string FactsData() const { return DiscFactsStoreName(libraryPath) + ".DAT"; }

    // The whole entries of the open store, in key order.
    std::vector<DiscFactsEntry> OnDisk() const {
        std::vector<DiscFactsEntry> entries;
        if (LibraryTextsStore() != nullptr) {
            EXPECT_TRUE(VisitDiscFactsEntries(LibraryTextsStore(),
                                              [&](const DiscFactsEntry& entry, bool whole) {
                                                  EXPECT_TRUE(whole) << entry.recordNumber;
                                                  entries.push_back(entry);
                                              }));
        }
        return entries;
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

    static DiscFacts SomeFacts() {
        DiscFacts facts;
        facts.releaseId = "b84ee12a-09ef-421b-82de-0441a926375b";
        facts.releaseGroupId = "1b022e01-4da6-387b-8658-8678046e4cef";
        facts.artistId = "a3cb23fc-acd3-4ce0-8f36-1e5aa6a18432";
        facts.date = "1988-01-05";
        facts.label = "Мелодия";
        facts.catalogueNumber = "C60 27327 009";
        facts.barcode = "4600317000172";
        facts.trackIds = {"t-1", "", "t-3"};
        facts.recordingIds = {"r-1", "r-2"};
        facts.isrcs = {"", "SUA018800002"};
        facts.ripSheet = "/home/me/Music/Кино/Группа крови.cue";
        facts.ripVerdict = "accurate (confidence 12)";
        return facts;
    }
};

TEST_F(LibraryTexts, OnlyDiscsWithOtherTextsHaveAnEntry) {
    MustAdd(MakeDisc("Abba", "Gold", 2, 1));
    MustAdd(DiscBy("Björk", 2));  // Windows-1252 holds it
    EXPECT_FALSE(fs::exists(FactsData())) << "a library of one-byte texts stays as it was";
    const int32_t n = MustAdd(DiscBy("Кино", 3));
    const auto entries = OnDisk();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].recordNumber, n);
    ASSERT_EQ(entries[0].texts.size(), 1u);
    EXPECT_EQ(entries[0].texts[0].text, "Кино");
    EXPECT_EQ(entries[0].recordCheck, RecordCheck(Read(n)));
    EXPECT_FALSE(fs::exists(OldCompanionFile()));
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
    ASSERT_EQ(OnDisk().size(), 1u) << "the entry it replaced is gone";
    EXPECT_EQ(OnDisk()[0].texts.size(), 2u);

    DiscRecord latin = read;
    SetRecordText(latin, kArtistField, "Kino");
    SetRecordText(latin, kTitleField, "Gruppa krovi");
    ASSERT_TRUE(LibraryUpdateDisc(latin, read, n).stored);
    EXPECT_TRUE(OnDisk().empty()) << "no texts left, no entry";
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

// In one batch of changes, as an import makes them, a slot freed and taken again before the commit
// still holds the old disc's entry: the new disc's is written beside it, not over it, and only
// the new one is left by the commit.
TEST_F(LibraryTexts, ADiscInASlotFreedInTheSameBatchGetsAnEntryOfItsOwn) {
    int32_t keep = 0;
    int32_t gone = 0;
    int32_t next = 0;
    {
        LibraryCommitsHeld batched;
        keep = MustAdd(DiscBy("Αθήνα", 1));
        gone = MustAdd(DiscBy("Кино", 2));
        ASSERT_TRUE(LibraryDeleteDisc(Read(gone), gone));
        next = MustAdd(DiscBy("Группа крови", 3));
        ASSERT_TRUE(LibraryCommit());
    }
    EXPECT_EQ(next, gone);
    Reopen();
    EXPECT_EQ(ShownText(Read(next), kArtistField), "Группа крови");
    EXPECT_EQ(ShownText(Read(keep), kArtistField), "Αθήνα");
    const auto entries = OnDisk();
    ASSERT_EQ(entries.size(), 2u) << "the freed slot's old entry went with the commit";
    EXPECT_EQ(entries[1].recordNumber, next);
    EXPECT_EQ(entries[1].texts.at(0).text, "Группа крови");
}

TEST_F(LibraryTexts, FactsGoWithTheDiscThroughSaveReopenAndRepair) {
    DiscRecord disc = DiscBy("Кино", 1);
    disc.facts = SomeFacts();
    const int32_t n = MustAdd(disc);
    const int32_t plain = MustAdd(MakeDisc("Abba", "Gold", 2, 2));
    Reopen();
    EXPECT_EQ(Read(n).facts, SomeFacts());
    EXPECT_TRUE(Read(plain).facts.Empty());

    // Facts alone, on a disc of Latin texts, need an entry too.
    DiscRecord withFacts = Read(plain);
    withFacts.facts.releaseId = "0f4c2a8b-1111-2222-3333-444455556666";
    ASSERT_TRUE(LibraryUpdateDisc(withFacts, Read(plain), plain).stored);
    LibraryClose();
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(report.textsDropped, 0);
    EXPECT_EQ(Read(n).facts, SomeFacts());
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Кино");
    EXPECT_EQ(Read(plain).facts.releaseId, "0f4c2a8b-1111-2222-3333-444455556666");

    ASSERT_TRUE(LibraryDeleteDisc(Read(n), n));
    ASSERT_EQ(OnDisk().size(), 1u) << "the facts go with the disc";
    EXPECT_EQ(OnDisk()[0].recordNumber, plain);
}

TEST_F(LibraryTexts, FactsKeptByIdentityStayWithTheDiscAndItsTexts) {
    const DiscRecord disc = DiscBy("Кино", 1);
    const int32_t n = MustAdd(disc);
    const std::string identity = MakeDiscIdentity(TrackTableOf(disc), disc.songCount, 2);
    ASSERT_TRUE(LibraryKeepDiscFactsOfIdentity(identity, SomeFacts()));
    Reopen();
    DiscFacts facts;
    ASSERT_TRUE(LibraryDiscFacts(n, facts));
    EXPECT_EQ(facts, SomeFacts());
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Кино");
    EXPECT_FALSE(LibraryDiscFactsOfIdentity("no such disc", facts));
    ASSERT_TRUE(LibraryKeepDiscFacts(n, DiscFacts{}));
    Reopen();
    ASSERT_TRUE(LibraryDiscFacts(n, facts));
    EXPECT_TRUE(facts.Empty());
    ASSERT_EQ(OnDisk().size(), 1u) << "the texts stay";
}

TEST_F(LibraryTexts, AnEntryLongerThanAChunkIsKeptWhole) {
    DiscRecord disc = MakeDisc("", "", 12, 1);
    SetRecordText(disc, kArtistField, "Сплин и друзья");
    for (int song = 1; song <= 12; ++song) {
        SetRecordText(disc, SongField(song),
                      "Песня номер " + std::to_string(song) + " — орбит без сахара и ещё немного");
    }
    disc.facts.ripSheet = std::string(900, 'x');
    const int32_t n = MustAdd(disc);
    Reopen();
    const DiscRecord read = Read(n);
    EXPECT_EQ(ShownText(read, SongField(12)), ShownText(disc, SongField(12)));
    EXPECT_EQ(read.facts.ripSheet, disc.facts.ripSheet);
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

// A text longer than its field (a looked-up artist, a sheet's song) gives the field its first
// characters and is kept whole with the disc, through the store, the export line and a change of
// another field; a field changed since shows its own text and no longer keeps the old one.
TEST_F(LibraryTexts, ATextLongerThanItsFieldIsKeptWholeWhileTheFieldShowsItsStart) {
    const std::string artist = "Ana Mora & Los Vientos del Sur y la Orquesta de Lima";
    const std::string song = "Песня о друге из кинофильма Вертикаль, записанная вживую в Москве";
    DiscRecord disc = MakeDisc("", "Title", 2, 1);
    SetRecordText(disc, kArtistField, artist);
    SetRecordText(disc, SongField(2), song);
    SetRecordText(disc, kTitleField, "Exactly thirty characters long");
    const int32_t n = MustAdd(disc);
    Reopen();
    DiscRecord read = Read(n);
    EXPECT_EQ(read.artist, "Ana Mora & Los Vientos del Sur");
    EXPECT_EQ(WholeText(read, kArtistField), artist);
    EXPECT_EQ(ShownText(read, SongField(2)), CutToCharacters(song, 50));
    EXPECT_EQ(WholeText(read, SongField(2)), song);
    EXPECT_EQ(WholeText(read, kTitleField), "Exactly thirty characters long");
    EXPECT_EQ(WholeText(read, SongField(1)), ShownText(read, SongField(1)));
    EXPECT_TRUE(CheckOpenLibrary().empty());

    DiscFacts parsed;
    ASSERT_TRUE(ParseDiscFactsLine(DiscFactsLine(read.facts), parsed));
    EXPECT_EQ(parsed, read.facts) << DiscFactsLine(read.facts);

    // The artist typed anew: the song stays whole, the old artist is not kept.
    DiscRecord changed = read;
    SetRecordText(changed, kArtistField, "Ana Mora");
    ASSERT_TRUE(LibraryUpdateDisc(changed, read, n).stored);
    Reopen();
    read = Read(n);
    EXPECT_EQ(WholeText(read, kArtistField), "Ana Mora");
    EXPECT_EQ(WholeText(read, SongField(2)), song);
    ASSERT_EQ(OnDisk().size(), 1u);
    const std::vector<std::string> kept = OnDisk()[0].facts.wholeTexts;
    EXPECT_TRUE(kept.empty() || kept[kArtistField].empty());
    // A field set as bytes by code that knows nothing of whole texts shows its bytes.
    RecordFieldBytes(read, SongField(2)) = "Other";
    EXPECT_EQ(WholeText(read, SongField(2)), "Other");
}

// A library from before libraries marked their store, whose store is gone: nothing says it had
// one, so it opens as it always did.
TEST_F(LibraryTexts, ALibraryWithoutTheStoreOpensWithItsLatinForms) {
    const int32_t n = MustAdd(DiscBy("東京", 1));
    LibraryClose();
    fs::remove(FactsData());
    fs::remove(DiscFactsStoreName(libraryPath) + ".IXC");
    ASSERT_TRUE(WriteFactsMark(libraryPath + ".DAT", std::nullopt));
    ASSERT_TRUE(LibraryOpen(libraryPath));
    ASSERT_TRUE(LibraryIsOpen());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Dong Jing");
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

// A library that has had a store finds it deleted, or another library's in its place: the open
// names the file and asks for a repair (never the discs silently in their Latin forms); the repair
// keeps what fits, counts the rest, and the library opens quietly after it.
TEST_F(LibraryTexts, AMissingOrAnotherLibrarysStoreIsNamedAndRepaired) {
    struct Case {
        const char* name;
        bool swapped;
        const char* named;
    };
    const Case cases[] = {{"deleted", false, "_FACTS.DAT is missing"},
                          {"swapped", true, "_FACTS.DAT is not this library's"}};
    int library = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryClose();
        libraryPath = (folder.path() / ("MARKED" + std::to_string(++library))).string();
        const std::string other = (folder.path() / ("OTHER" + std::to_string(library))).string();
        ASSERT_EQ(LibraryOpenOrCreate(other).outcome, LibraryOpenOutcome::created);
        MustAdd(DiscBy("Αθήνα", 1));
        LibraryClose();
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::created);
        const int32_t n = MustAdd(DiscBy("Кино", 1));
        LibraryClose();
        for (const char* extension : {".DAT", ".IXC"}) {
            const std::string mine = DiscFactsStoreName(libraryPath) + extension;
            fs::remove(mine);
            if (c.swapped) {
                fs::copy_file(DiscFactsStoreName(other) + extension, mine);
            }
        }

        messages.asked.clear();
        messages.answer = false;
        EXPECT_NE(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::opened);
        EXPECT_FALSE(LibraryIsOpen());
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_NE(messages.asked[0].text.find(DiscFactsStoreName(libraryPath)), std::string::npos)
            << messages.asked[0].text;
        EXPECT_NE(messages.asked[0].text.find(c.named), std::string::npos)
            << messages.asked[0].text;

        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired);
        if (c.swapped) {
            EXPECT_EQ(report.textsDropped, 1) << "the other library's disc";
        } else {
            EXPECT_TRUE(report.textsDamaged);
        }
        LibraryClose();
        messages.asked.clear();
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::opened);
        EXPECT_TRUE(messages.asked.empty());
        EXPECT_EQ(ShownText(Read(n), kArtistField), "Kino");
        EXPECT_TRUE(CheckOpenLibrary().empty());
    }
}

TEST_F(LibraryTexts, AnOldWholeFileCompanionIsCarriedOverAtTheFirstOpenForWriting) {
    const int32_t kino = MustAdd(DiscBy("Кино", 1));
    const int32_t tokyo = MustAdd(DiscBy("東京", 2));
    const int32_t plain = MustAdd(MakeDisc("Abba", "Gold", 2, 3));
    const std::vector<TextCompanionEntry> old = {MakeTextCompanionEntry(kino, Read(kino)),
                                                 MakeTextCompanionEntry(tokyo, Read(tokyo))};
    LibraryClose();
    // The library as the whole-file companion left it: no store, the file beside the records, and
    // nothing in the data file that says it had a store.
    fs::remove(FactsData());
    fs::remove(DiscFactsStoreName(libraryPath) + ".IXC");
    ASSERT_TRUE(WriteFactsMark(libraryPath + ".DAT", std::nullopt));
    std::ofstream(OldCompanionFile(), std::ios::binary) << SerializeTextCompanion(old);

    // Read as it is by a reader, which writes nothing.
    ASSERT_TRUE(LibraryOpenForReading(libraryPath));
    EXPECT_EQ(ShownText(Read(kino), kArtistField), "Кино");
    EXPECT_TRUE(fs::exists(OldCompanionFile()));
    EXPECT_FALSE(fs::exists(FactsData()));
    LibraryClose();

    ASSERT_TRUE(LibraryOpen(libraryPath));
    EXPECT_FALSE(fs::exists(OldCompanionFile()));
    EXPECT_EQ(OnDisk().size(), 2u);
    Reopen();
    EXPECT_EQ(ShownText(Read(kino), kArtistField), "Кино");
    EXPECT_EQ(ShownText(Read(tokyo), kArtistField), "東京");
    EXPECT_EQ(ShownText(Read(plain), kArtistField), "Abba");
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryTexts, TheRepairQuestionNamesADamagedTextsFile) {
    const int32_t n = MustAdd(DiscBy("Кино", 1));
    LibraryClose();
    std::ofstream(OldCompanionFile(), std::ios::binary) << "PLVTEXTS damaged";
    messages.answer = true;
    const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
    ASSERT_EQ(opened.outcome, LibraryOpenOutcome::opened);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(messages.asked[0].text.find("original texts is damaged"), std::string::npos)
        << messages.asked[0].text;
    EXPECT_NE(messages.asked[0].text.find(OldCompanionFile().string()), std::string::npos)
        << messages.asked[0].text;
    EXPECT_EQ(ShownText(Read(n), kArtistField), "Kino") << "what the damaged file held is gone";
}

// A change to committed discs with originals, cut at every write in turn: by a kill (the write
// half done, nothing after it) and by a disk that is full from that write on. Each disc then
// shows the texts its record was written with, the committed ones or the change's.
TEST_F(LibraryTexts, EveryCommittedDiscKeepsItsTextsOrTheChangesAtEveryWrite) {
    const char* before[] = {"Кино", "Αθήνα", "東京"};
    const char* after[] = {"Группа крови", "Θεσσαλονίκη", "大阪"};
    std::vector<int32_t> numbers;
    for (int k = 0; k < 3; ++k) {
        numbers.push_back(MustAdd(DiscBy(before[k], k + 1)));
    }
    LibraryClose();
    const fs::path pristine = folder.path() / "pristine";
    fs::create_directory(pristine);
    for (const auto& file : fs::directory_iterator(folder.path())) {
        if (file.is_regular_file()) {
            fs::copy_file(file.path(), pristine / file.path().filename());
        }
    }
    const struct {
        const char* how;
        bool batch;  // as an import changes them: several discs, one commit
        std::size_t bytesOfTheCutWrite;
        int error;
    } cuts[] = {
        {"player save, killed", false, 7, EIO},
        {"player save, disk full", false, 0, ENOSPC},
        {"import, killed", true, 300, EIO},
        {"import, disk full", true, 0, ENOSPC},
    };
    for (const auto& cut : cuts) {
        bool reachedTheEnd = false;
        for (int write = 1; !reachedTheEnd && write < 400; ++write) {
            SCOPED_TRACE(std::string(cut.how) + ", write " + std::to_string(write));
            for (const auto& file : fs::directory_iterator(pristine)) {
                fs::copy_file(file.path(), folder.path() / file.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                LibrarySetMessages(nullptr);
                if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
                    _exit(2);
                }
                const int64_t writesBefore = FileFaultInjection::WriteCount();
                FileFaultInjection::CutNthWrite(write, cut.bytesOfTheCutWrite, cut.error);
                const auto change = [&](int k) {
                    DiscRecord old;
                    LibraryReadDisc(numbers[k], old);
                    DiscRecord changed = old;
                    SetRecordText(changed, kArtistField, after[k]);
                    LibraryUpdateDisc(changed, old, numbers[k]);
                };
                if (cut.batch) {
                    LibraryCommitsHeld batch;
                    for (int k = 0; k < 3; ++k) {
                        change(k);
                    }
                    LibraryCommit();
                } else {
                    change(0);
                }
                LibraryClose();
                const bool cutReached = FileFaultInjection::WriteCount() - writesBefore >= write;
                _exit(cutReached ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 2);
            reachedTheEnd = WEXITSTATUS(status) == 3;
            messages.answer = true;
            const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
            ASSERT_EQ(opened.outcome, LibraryOpenOutcome::opened) << opened.errorCode;
            std::vector<std::string> tornRecords;
            for (int k = 0; k < 3; ++k) {
                const DiscRecord read = Read(numbers[k]);
                const std::string shown = ShownText(read, kArtistField);
                // A record cut in the middle of its rewrite in place is neither: it shows its own
                // bytes, never another state's texts.
                const bool torn =
                    read.artist != LatinForm(before[k]) && read.artist != LatinForm(after[k]);
                const std::string expected = read.artist == LatinForm(before[k])  ? before[k]
                                             : read.artist == LatinForm(after[k]) ? after[k]
                                                                                  : read.artist;
                EXPECT_EQ(shown, expected) << "disc " << k;
                if (torn) {
                    tornRecords.push_back("record " + std::to_string(numbers[k]) + ":");
                }
            }
            // Check names a torn record (its cut bytes fail the record's own rules), and nothing
            // else.
            for (const std::string& fault : CheckOpenLibrary()) {
                EXPECT_TRUE(std::any_of(
                    tornRecords.begin(), tornRecords.end(),
                    [&](const std::string& record) { return fault.rfind(record, 0) == 0; }))
                    << fault;
            }
            LibraryClose();
        }
        EXPECT_TRUE(reachedTheEnd) << cut.how;
    }
    ASSERT_TRUE(LibraryOpen(libraryPath));
}

TEST_F(LibraryTexts, CheckNamesDamageToTheStoreAndRepairKeepsWhatFits) {
    const int32_t first = MustAdd(DiscBy("Кино", 1));
    const int32_t second = MustAdd(DiscBy("東京", 2));
    const int32_t third = MustAdd(DiscBy("Αθήνα", 3));
    LibraryClose();
    const auto readFile = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string factsIndex = DiscFactsStoreName(libraryPath) + ".IXC";
    const std::string pristine = readFile(FactsData());
    const std::string pristineIndex = readFile(factsIndex);
    ASSERT_EQ(pristine.size(), 4u * kDiscFactsChunkSize) << "a header slot and three chunks";
    const auto chunkAt = [](int slot) { return static_cast<std::size_t>(slot) * 512; };
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
        std::size_t faults;  // lines of check
        int dropped;         // entries repair drops
        bool firstKept;
    } damages[] = {
        {"a bit flipped in the first text", [&](std::string& b) { b[chunkAt(1) + 28 + 4] ^= 0x01; },
         1, 1, false},
        {"the first two entries swapped",
         [&](std::string& b) {
             std::swap_ranges(b.begin() + chunkAt(1), b.begin() + chunkAt(2),
                              b.begin() + chunkAt(2));
         },
         2, 0, true},
        {"an entry's record number changed with its check",
         [&](std::string& b) {
             // A well-formed chunk of another record: it names the record and check of the
             // second disc but holds the first's texts.
             std::copy_n(b.begin() + chunkAt(2) + 4, 8, b.begin() + chunkAt(1) + 4);
         },
         1, 1, false},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = pristine;
        damage.damage(bytes);
        std::ofstream(FactsData(), std::ios::binary | std::ios::trunc) << bytes;
        std::ofstream(factsIndex, std::ios::binary | std::ios::trunc) << pristineIndex;
        ASSERT_TRUE(LibraryOpen(libraryPath));
        const auto faults = CheckOpenLibrary();
        EXPECT_EQ(faults.size(), damage.faults) << ::testing::PrintToString(faults);
        EXPECT_EQ(ShownText(Read(first), kArtistField), "Kino") << "never another disc's texts";
        EXPECT_EQ(ShownText(Read(third), kArtistField), "Αθήνα");
        LibraryClose();

        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired);
        EXPECT_EQ(report.textsDropped, damage.dropped);
        EXPECT_TRUE(CheckOpenLibrary().empty());
        EXPECT_EQ(ShownText(Read(first), kArtistField), damage.firstKept ? "Кино" : "Kino");
        EXPECT_EQ(ShownText(Read(second), kArtistField), "東京");
        EXPECT_EQ(ShownText(Read(third), kArtistField), "Αθήνα");
        EXPECT_FALSE(report.backups.empty());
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

// What repair counts as "original texts dropped" is discs, each one whose texts or facts it could
// not keep, whatever befell the store: its entries damaged or cut away, the store gone from a
// library that had one (then the count cannot be told, and the report says so rather than 0), or
// a record that the repair itself freed.
TEST_F(LibraryTexts, RepairCountsEveryDiscWhoseTextsItCouldNotKeep) {
    const struct {
        const char* what;
        std::function<void()> damage;
        int dropped;      // discs that lost their texts
        bool uncounted;   // the discs that had texts cannot be told
        int keptOfThree;  // of the three discs with texts, those that still show them
    } cases[] = {
        {"a bit flipped in one entry",
         [this] {
             std::fstream f(FactsData(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekg(kDiscFactsChunkSize + 28 + 4);
             const char c = static_cast<char>(f.get() ^ 0x01);
             f.seekp(kDiscFactsChunkSize + 28 + 4);
             f.put(c);
         },
         1, false, 2},
        {"the store's data file cut after its header",
         [this] { fs::resize_file(FactsData(), kDiscFactsChunkSize); }, 0, true, 0},
        {"the store gone from a library that had one",
         [this] {
             fs::remove(FactsData());
             fs::remove(DiscFactsStoreName(libraryPath) + ".IXC");
         },
         0, true, 0},
        {"a record that had texts freed by the repair",
         [this] {
             // Records 4..7 take the four identities of the songs of record 8, a disc with
             // texts: the repair indexes them first and must free record 8.
             ASSERT_TRUE(LibraryOpen(libraryPath));
             for (int32_t n = 4; n <= 7; ++n) {
                 ASSERT_EQ(MustAdd(MakeDisc("Latin", "Other songs", 2, 6 + n)), n);
             }
             ASSERT_EQ(MustAdd(DiscBy("Ελλάδα", 20)), 8);
             for (int32_t n = 4; n <= 7; ++n) {
                 StoreWriteRecord(LibraryStore(), n,
                                  SerializeDiscRecord(MakeDisc("Latin", "Same songs", 2, 20)));
             }
             ASSERT_TRUE(LastStoreStatus().ok);
             LibraryClose();
         },
         1, false, 3},
    };
    int library = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryClose();
        libraryPath = (folder.path() / ("COUNTED" + std::to_string(++library))).string();
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::created);
        MustAdd(DiscBy("Кино", 1));
        MustAdd(DiscBy("東京", 2));
        MustAdd(DiscBy("Αθήνα", 3));
        LibraryClose();
        c.damage();

        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired);
        EXPECT_EQ(report.textsDropped, c.dropped);
        EXPECT_EQ(report.textsUncounted, c.uncounted);
        int kept = 0;
        for (int32_t n = 1; n <= 3; ++n) {
            DiscRecord record;
            if (LibraryReadDisc(n, record) && !record.originals.texts.empty()) {
                ++kept;
            }
        }
        EXPECT_EQ(kept, c.keptOfThree);
        EXPECT_TRUE(CheckOpenLibrary().empty());
    }
}
