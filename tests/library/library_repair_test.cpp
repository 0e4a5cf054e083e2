// A damaged or not properly closed library is refused without being written, and a repair brings
// back every disc its data file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_check.h"
#include "library/library_store_calls.h"
#include "library/library_text.h"
#include "library/real48.h"
#include "library_fixture.h"
#include "store/file_fault_injection.h"
#include "store/little_endian.h"
#include "store/record_store.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes, so the comparisons below see every byte, header included.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file with exactly these bytes; trunc lets a shorter vector cut the file, which the
// cutting damages rely on.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Gives a cost in the 48-bit form a record holds, so a test can overwrite a record's cost field
// byte for byte.
Bytes CostBytes(double cost) {
    const Real48Bytes real = DoubleToReal48(cost);
    return Bytes(real.begin(), real.end());
}

// Worked: 2114 + 4284 + 4284 + 5214 = 15896, so cutting 2 * kRow bytes removes exactly two whole
// rows from the end of the index file.
constexpr std::size_t kRow = 15896;  // the library's index row: pages of 2114, 4284, 4284, 5214

// One kind of damage: a label for the trace, the change it makes to the data and index bytes, and
// the error code the open must then report.
struct Damage {
    const char* what;
    std::function<void(Bytes& data, Bytes& index)> apply;
    int32_t code;
};

class LibraryRepairing : public LibraryTest {
  protected:
    // A library of `count` discs with every seventh removed again; closed.
    void FillAndClose(int count) {
        // Held for the whole function, so the close below still runs before the files are copied
        // into data_ and index_.
        LibraryCommitsHeld fast;  // a commit per disc is not what these tests are about
        for (int i = 1; i <= count; ++i) {
            // Artists repeat every 40 discs and song counts run 1 to 12, so the artist index holds
            // many equal keys and the records vary in size of content.
            MustAdd(MakeDisc("Artist " + std::to_string(i % 40), "Title " + std::to_string(i),
                             1 + i % 12, i));
        }
        // Deletes records 7, 14, 21 and so on; for 3000 discs that is 428 deletions, leaving 2572
        // discs and a free list the repair must respect.
        for (int i = 7; i <= count; i += 7) {
            DiscRecord record;
            ASSERT_TRUE(LibraryReadDisc(i, record));
            ASSERT_TRUE(LibraryDeleteDisc(record, i));
        }
        // Taken before the close, so discs_ is what the sound library held; every repair is
        // measured against it.
        discs_ = Discs();
        LibraryClose();
        // The clean files are kept in memory so each damage starts from the same bytes.
        data_ = ReadBytes(libraryPath + ".DAT");
        index_ = ReadBytes(libraryPath + ".IXC");
    }

    // Every disc reachable through the artist index, as its record bytes.
    std::multiset<std::string> Discs() {
        std::multiset<std::string> discs;
        // Walking the artist index reaches only indexed records, so a disc left in the data file
        // but not indexed would be missing here; the serialized bytes compare every field at once,
        // and the multiset keeps duplicates.
        for (const auto& [key, n] : Entries(kArtistIndex)) {
            DiscRecord record;
            EXPECT_TRUE(LibraryReadDisc(n, record));
            const DiscRecordBytes bytes = SerializeDiscRecord(record);
            discs.emplace(bytes.begin(), bytes.end());
        }
        return discs;
    }

    void ExpectRefusedThenRepaired(const Damage& damage) {
        SCOPED_TRACE(damage.what);
        // Copies of data_ and index_, so the damages never build on one another.
        Bytes data = data_;
        Bytes index = index_;
        damage.apply(data, index);
        WriteBytes(libraryPath + ".DAT", data);
        // An emptied index stands for a missing index file, which is removed rather than written
        // as zero bytes.
        if (index.empty()) {
            fs::remove(libraryPath + ".IXC");
        } else {
            WriteBytes(libraryPath + ".IXC", index);
        }
        // Cleared so the single box counted below belongs to this open.
        messages.shown.clear();
        EXPECT_FALSE(LibraryOpen(libraryPath));
        EXPECT_EQ(LibraryLastErrorCode(), damage.code);
        EXPECT_TRUE(LibraryCanRepair(damage.code));
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text,
                  "Unable to Open Plavona's audio CD database.  Error code " +
                      std::to_string(damage.code));
        // Byte-for-byte equality shows the refused open wrote nothing to the data file, not even
        // its not-closed mark.
        EXPECT_EQ(ReadBytes(libraryPath + ".DAT"), data) << "nothing written to a refused library";

        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired) << report.errorCode;
        EXPECT_TRUE(report.unindexed.empty());
        EXPECT_EQ(report.recordCount, static_cast<int32_t>(discs_.size()));
        EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), data) << "the copy is the damaged file";
        EXPECT_EQ(Discs(), discs_);
        const std::vector<std::string> faults = CheckOpenLibrary();
        EXPECT_TRUE(faults.empty()) << faults.front();
        // The repaired library takes new discs and opens again as any other.
        MustAdd(MakeDisc("After", "Repair", 3, 999));
        Reopen();
        EXPECT_EQ(LibraryRecordCount(), static_cast<int32_t>(discs_.size()) + 1);
        LibraryClose();
        // The copies are removed so the next damage's repair writes .BAK again instead of .BAK2,
        // which the comparison with .DAT.BAK above assumes.
        for (const char* copy : {".DAT.BAK", ".IXC.BAK"}) {
            fs::remove(libraryPath + copy);
        }
    }

    std::multiset<std::string> discs_;
    Bytes data_;
    Bytes index_;
};

TEST_F(LibraryRepairing, EachDamageIsRefusedAndRepairBringsBackEveryDisc) {
    FillAndClose(3000);
    // The offsets are the ones the labels name: in the data header, 20 holds the not-closed mark,
    // 8 the record count, 12 the record length, 16 the number of indexes and 0 the free list head;
    // in the index file, 12 holds the page size and 16 an index root. The key-length case writes
    // 62 * (59 + 9) + 6 = 4222.
    const Damage damages[] = {
        {"not closed properly", [](Bytes& data, Bytes&) { data[20] = 1; }, kStoreNotClosedProperly},
        {"index file missing", [](Bytes&, Bytes& index) { index.clear(); },
         kStoreNotClosedProperly},
        {"record length with one bit flipped", [](Bytes& data, Bytes&) { data[12] ^= 0x01; },
         kStoreDamaged},
        {"record count below the file's records",
         [](Bytes& data, Bytes&) { StoreInt32(&data[8], LoadInt32(&data[8]) - 5); }, kStoreDamaged},
        {"three indexes named", [](Bytes& data, Bytes&) { data[16] = 3; }, kStoreDamaged},
        {"free list head past the records",
         [](Bytes& data, Bytes&) { StoreInt32(&data[0], 100000); }, kStoreDamaged},
        {"index file without its last two rows",
         [](Bytes&, Bytes& index) { index.resize(index.size() - 2 * kRow); }, kStoreDamaged},
        {"index root 0 with entries counted",
         [](Bytes&, Bytes& index) { StoreInt32(&index[16], 0); }, kStoreDamaged},
        {"key length of an index changed",
         [](Bytes&, Bytes& index) { StoreInt32(&index[2114 + 12], 62 * (59 + 9) + 6); },
         kStoreDamaged},
        {"data file cut inside its last record",
         [](Bytes& data, Bytes&) { data.resize(data.size() - 100); }, kStoreDamaged},
        {"index page size of no key length",
         [](Bytes&, Bytes& index) { StoreInt32(&index[12], 2115); }, kStoreBadPageSize},
    };
    // All eleven damages run against the one pair of clean files FillAndClose kept.
    for (const Damage& damage : damages) {
        ExpectRefusedThenRepaired(damage);
    }
}

TEST_F(LibraryRepairing, DiscsKeepTheirIdentityFormulaInRecordOrder) {
    // Two discs of one table of contents: the first is filed under formula 2, the second under 3.
    const int32_t first = MustAdd(MakeDisc("First", "Same tracks", 4, 5));
    const int32_t second = MustAdd(MakeDisc("Second", "Same tracks", 4, 5));
    // Two discs with the same four tracks share their first identity formula, so the second is
    // filed under the next; the repair must hand out formulas again in record order to give the
    // identity index the same entries.
    const auto before = Entries(kIdentityIndex);
    LibraryClose();
    // With the index file gone, every identity entry comes from the repair's rebuild.
    fs::remove(libraryPath + ".IXC");
    ASSERT_TRUE(LibraryRepair(libraryPath).repaired);
    EXPECT_EQ(Entries(kIdentityIndex), before);
    // Only the table of contents matters to the lookup, so artist and title are left empty; the
    // first disc must be found.
    const LibraryFindResult found = LibraryFindDisc(TrackTableOf(MakeDisc("", "", 4, 5)), 4);
    EXPECT_EQ(found.recordNumber, first);
    EXPECT_NE(first, second);
}

TEST_F(LibraryRepairing, ACopyDoesNotReplaceAnEarlierOne) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    LibraryClose();
    // A .DAT.BAK already exists, so the repair must pick the next free number; the existing file's
    // bytes are checked unchanged.
    WriteBytes(libraryPath + ".DAT.BAK", {1, 2, 3});
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), (Bytes{1, 2, 3}));
    // The one-disc data file is two record sizes long, which is what the new copy must hold.
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK2").size(), 2 * kDiscRecordSize);
    EXPECT_EQ(report.backups,
              (std::vector<std::string>{libraryPath + ".DAT.BAK2", libraryPath + ".IXC.BAK2"}))
        << "the copies of one repair are a pair of one number";
    // Numbering is per pair: because .DAT.BAK was taken, the index copy is .IXC.BAK2 as well, and
    // no .IXC.BAK appears.
    EXPECT_FALSE(fs::exists(libraryPath + ".IXC.BAK"));
}

TEST_F(LibraryRepairing, ACutCopyLeftByAKilledRepairIsNeverTakenForACopy) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    LibraryClose();
    const Bytes data = ReadBytes(libraryPath + ".DAT");
    // What a repair killed in the middle of its copy leaves: a temporary file, cut.
    WriteBytes(libraryPath + ".DAT.BAK.tmp", Bytes(data.begin(), data.begin() + 100));
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    // The repair still names the plain .BAK pair, so the .tmp file is not counted as an earlier
    // copy, and the .DAT.BAK it makes holds the full data file.
    EXPECT_EQ(report.backups,
              (std::vector<std::string>{libraryPath + ".DAT.BAK", libraryPath + ".IXC.BAK"}));
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), data);
    EXPECT_FALSE(fs::exists(libraryPath + ".DAT.BAK.tmp")) << "the cut file is left behind";
}

TEST_F(LibraryRepairing, ADamagedRecordNeverTakesAnIntactDiscsIdentity) {
    DiscRecord damaged = MakeDisc("Damaged", "Disc", 3, 1);
    MustAdd(damaged);  // record 1
    for (const char* artist : {"Quiet", "Silent", "Still", "Hushed"}) {
        MustAdd(MakeDisc(artist, "No tracks", 0, 2));  // records 2..5, identities 20, 30, 40, 50
    }
    // Record 1's song times zeroed: it now folds like a disc without tracks.
    for (int k = 0; k < damaged.songCount; ++k) {
        damaged.songTable[static_cast<std::size_t>(k)].times = {};
    }
    // Written straight through the store, so no check made on adding sees the damaged record.
    StoreWriteRecord(LibraryStore(), 1, SerializeDiscRecord(damaged));
    ASSERT_TRUE(LastStoreStatus().ok);
    LibraryClose();

    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    // Its songs have no length: no mend brings them back, so it is freed and named.
    ASSERT_EQ(report.lost.size(), 1U);
    EXPECT_EQ(report.lost[0].recordNumber, 1);
    EXPECT_EQ(report.lost[0].artist, "Damaged");
    // The artist index entries give the record numbers the repair kept indexed; 2 to 5 must keep
    // their own, none displaced by record 1.
    std::set<int32_t> listed;
    for (const auto& [key, n] : Entries(kArtistIndex)) {
        listed.insert(n);
    }
    EXPECT_EQ(listed, (std::set<int32_t>{2, 3, 4, 5})) << "every intact disc keeps its place";
}

// A record whose songs follow each other but whose every identity is taken cannot be indexed: it
// is freed and named rather than kept where no reader meets it and check names it for ever.
TEST_F(LibraryRepairing, ARecordThatCannotBeIndexedIsFreedAndNamed) {
    for (const char* artist : {"One", "Two", "Three", "Four"}) {
        MustAdd(MakeDisc(artist, "Same songs", 2, 4));  // records 1..4 take the four identities
    }
    // A fifth disc with the same songs, written straight into the store: no add would take it.
    StoreInsertRecord(LibraryStore(), SerializeDiscRecord(MakeDisc("Five", "Same songs", 2, 4)));
    ASSERT_TRUE(LastStoreStatus().ok);
    LibraryClose();
    const Bytes data = ReadBytes(libraryPath + ".DAT");

    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), data) << "the copy keeps the fifth record";
    // The fifth record is both reported unindexed and listed lost, and only the four indexed discs
    // are counted.
    EXPECT_EQ(report.unindexed, std::vector<int32_t>{5});
    ASSERT_EQ(report.lost.size(), 1U);
    EXPECT_EQ(report.lost[0].artist, "Five");
    EXPECT_EQ(report.lost[0].why, "every identity its songs give is taken by an earlier disc");
    EXPECT_EQ(report.recordCount, 4);
}

TEST_F(LibraryRepairing, APartRecordAtTheEndIsReportedAsRecoveredInPart) {
    for (int i = 1; i <= 3; ++i) {
        MustAdd(MakeDisc("Artist " + std::to_string(i), "Title", 2, i));
    }
    LibraryClose();
    Bytes data = ReadBytes(libraryPath + ".DAT");
    data.resize(3 * kDiscRecordSize + 100);  // record 3 cut after its artist
    WriteBytes(libraryPath + ".DAT", data);
    // The repair keeps all three records and lists record 3 as recovered in part; reading it back
    // shows the artist survived the cut.
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(report.recordCount, 3);
    EXPECT_EQ(report.recoveredInPart, std::vector<int32_t>{3});
    DiscRecord part;
    ASSERT_TRUE(LibraryReadDisc(3, part));
    EXPECT_EQ(part.artist, "Artist 3");
}

// Check names every record that breaks the readers' rule; repair mends it where no value has to be
// guessed and frees it otherwise (named as a lost disc), so that check then finds the library
// sound. The copy of the data file keeps the record's bytes as they were.
TEST_F(LibraryRepairing, EveryRecordCheckNamesIsMendedOrFreedByRepair) {
    using Mend = std::function<void(DiscRecord&)>;
    // asStored marks a record that must read after repair exactly as it read before its bytes were
    // overwritten.
    const Mend asStored = [](DiscRecord&) {};
    // Offsets inside one record, as the labels give them: artist length at 4, title from 35,
    // purchase-note length at 82, cost at 103, song count at 109, songs from 110 in 63-byte
    // entries with their times 51 bytes into each, and the saved-program flag at 3260.
    const struct {
        const char* what;
        std::size_t offset;  // in the record
        Bytes bytes;
        const char* fault;
        // A null mend means the record must be freed and reported lost; otherwise the function
        // turns the read from before the damage into what the repaired read must equal.
        Mend mended;  // what the record reads as after the repair; null: freed
    } cases[] = {
        {"a negative song length",
         110 + 51 + 6,
         {0x1B, 0xBC},
         "song 1: length minutes -17381",
         nullptr},
        {"a song title longer than its field",
         110,
         {215},
         "the song 1 title's length 215",
         asStored},
        {"an artist longer than its field",
         4,
         {31},
         "the artist's length 31 is more than 30",
         asStored},
        {"a purchase-note length byte of 31",
         82,
         {31},
         "the purchase note's length 31 is more than 20",
         asStored},
        {"a song count above 50", 109, {51}, "the song count 51 is more than 50", asStored},
        {"seconds past 59",
         110 + 63 + 51 + 2,
         {60, 0},
         "song 2: start seconds 60 outside 0..59",
         nullptr},
        {"a song past the count",
         110 + 63 * 2,
         {3, 'a', 'b', 'c'},
         "song 3 lies past the song count 2 but is not empty",
         asStored},
        {"a saved-program flag of 2", 3260, {2}, "the saved-program flag is 2", asStored},
        {"an escape in the title",
         35 + 2,
         {0x1B},
         "the title holds a control character",
         [](DiscRecord& r) { r.title = "Rnges"; }},
        {"a cost of 1234567", 103, CostBytes(1234567), "the cost does not fit its 6 characters",
         [](DiscRecord& r) { r.cost = 0; }},
        {"a song of no length",
         110 + 63 + 51 + 6,
         {0, 0, 0, 0, 0, 0},
         "song 2 has no length",
         nullptr},
    };
    int library = 0;
    // Worked: the title is "Ranges" with its length byte at 35, so 35 + 2 is the 'a'; the repair
    // drops the escape put there, leaving "Rnges".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A library of its own for each case.
        LibraryClose();
        // Each case gets RANGES1, RANGES2 and so on, so no case's repair or copies meet another
        // case's files.
        libraryPath = (folder.path() / ("RANGES" + std::to_string(++library))).string();
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::created);
        // A sound record before the damaged one: a freeing repair leaves a count of 1, a mend
        // keeps 2.
        MustAdd(MakeDisc("Before", "Ranges", 2, 1));
        const int32_t n = MustAdd(MakeDisc(c.what, "Ranges", 2, 3));
        DiscRecord stored;
        ASSERT_TRUE(LibraryReadDisc(n, stored));
        DiscRecordBytes bytes{};
        // The raw bytes come through the store rather than from serializing the read disc, so the
        // overwrite below changes only the named bytes.
        ASSERT_TRUE(LibraryStoreCalls::ReadRecord(LibraryStore(), n, bytes));
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.offset));
        StoreWriteRecord(LibraryStore(), n, bytes);
        ASSERT_TRUE(LastStoreStatus().ok);
        // Before repair, check must name this record number together with the expected fault text.
        const std::vector<std::string> faults = CheckOpenLibrary();
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find("record " + std::to_string(n) + ": " + c.fault) != std::string::npos;
        })) << (faults.empty() ? "no fault" : faults.front());
        LibraryClose();
        const Bytes data = ReadBytes(libraryPath + ".DAT");

        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired);
        EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), data) << "the copy keeps the bytes";
        const std::vector<std::string> after = CheckOpenLibrary();
        EXPECT_TRUE(after.empty()) << after.front();
        // A mended case must appear in report.mended under this record with the same fault text,
        // and nothing may be lost.
        if (c.mended) {
            EXPECT_TRUE(std::any_of(report.mended.begin(), report.mended.end(), [&](const auto& r) {
                return r.first == n && r.second.find(c.fault) != std::string::npos;
            }));
            EXPECT_TRUE(report.lost.empty());
            EXPECT_EQ(report.recordCount, 2);
            DiscRecord expected = stored;
            c.mended(expected);
            DiscRecord read;
            ASSERT_TRUE(LibraryReadDisc(n, read));
            EXPECT_EQ(read, expected);
        } else {
            // A freed case names the record and its artist as stored, and gives the fault in its
            // reason.
            ASSERT_EQ(report.lost.size(), 1U);
            EXPECT_EQ(report.lost[0].recordNumber, n);
            EXPECT_EQ(report.lost[0].artist, stored.artist);
            EXPECT_NE(report.lost[0].why.find(c.fault), std::string::npos) << report.lost[0].why;
            EXPECT_EQ(report.recordCount, 1);
        }
    }
}

TEST_F(LibraryRepairing, AFailedRepairLeavesTheMarkForTheNextOpen) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    MustAdd(MakeDisc("Two", "Disc", 2, 2));
    LibraryClose();
    {
        ScopedLibraryStoreFaults faults;
        // The planned disk-full fault on the store's insertEntry call makes this repair fail with
        // kStoreDiskFull and leave the library closed.
        PlanLibraryStoreFault(LibraryStoreCall::insertEntry, 3, 2, kStoreDiskFull);
        const LibraryRepairReport report = LibraryRepair(libraryPath);
        EXPECT_FALSE(report.repaired);
        EXPECT_EQ(report.errorCode, kStoreDiskFull);
        EXPECT_FALSE(LibraryIsOpen());
    }
    // Once the faults' scope ends, the failed repair must still have left the not-closed mark: a
    // plain open refuses, and a second repair succeeds with both discs.
    EXPECT_FALSE(LibraryOpen(libraryPath));
    EXPECT_EQ(LibraryLastErrorCode(), kStoreNotClosedProperly);
    ASSERT_TRUE(LibraryRepair(libraryPath).repaired);
    EXPECT_EQ(LibraryRecordCount(), 2);
}

TEST_F(LibraryRepairing, EachChangeIsCommittedAsItIsMade) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    // Without a close: the files already say what a crash now would leave.
    Bytes data = ReadBytes(libraryPath + ".DAT");
    // With no close in between, the committed add already leaves the mark at 0 and a record count
    // of 1 in the file.
    EXPECT_EQ(data[20], 0) << "not-closed mark";
    EXPECT_EQ(LoadInt32(&data[8]), 1);
    DiscRecord record;
    ASSERT_TRUE(LibraryReadDisc(1, record));
    DiscRecord changed = record;
    changed.title = "Renamed";
    ASSERT_TRUE(LibraryUpdateDisc(changed, record, 1).stored);
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT")[20], 0);
    ASSERT_TRUE(LibraryDeleteDisc(changed, 1));
    data = ReadBytes(libraryPath + ".DAT");
    EXPECT_EQ(data[20], 0);
    EXPECT_EQ(LoadInt32(&data[4]), 1) << "the removal is in the committed header";
}

class LibraryLeftOpen : public LibraryRepairing {
  protected:
    // Discs added without a commit, and the files as a killed player leaves them.
    void LeaveOpen() {
        {
            // With commits held, the files on disk still carry the not-closed mark 1, which the
            // assertion below checks.
            LibraryCommitsHeld asBeforeCommitsAfterEachChange;
            for (int i = 1; i <= 80; ++i) {
                MustAdd(MakeDisc("Artist", "Title " + std::to_string(i), 3, i));
            }
            discs_ = Discs();
        }
        // Read before the close and written back after it, so everything the close wrote is undone
        // and the files look as a killed player leaves them.
        const Bytes data = ReadBytes(libraryPath + ".DAT");
        const Bytes index = ReadBytes(libraryPath + ".IXC");
        LibraryClose();
        WriteBytes(libraryPath + ".DAT", data);
        WriteBytes(libraryPath + ".IXC", index);
        ASSERT_EQ(data[20], 1);
        messages.shown.clear();
    }
};

TEST_F(LibraryLeftOpen, OpensAfterOneYesWithEveryDisc) {
    LeaveOpen();
    // A Yes lets the open run the repair itself and open with all 80 discs, asking once and
    // showing no box.
    messages.answer = true;
    const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
    EXPECT_EQ(opened.outcome, LibraryOpenOutcome::opened);
    EXPECT_EQ(opened.recordCount, 80);
    ASSERT_EQ(messages.asked.size(), 1U);
    EXPECT_EQ(messages.asked[0].text, "The CD library was not closed properly. Repair it now?");
    EXPECT_EQ(messages.asked[0].caption, "Plavona Message");
    EXPECT_EQ(messages.asked[0].style, kMessageYesNo | kMessageIconQuestion | kMessageTaskModal);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Discs(), discs_);
}

// What the data file's header and free list named and the repair could not keep is named disc by
// disc, counted, and said by the player's repair too.
TEST_F(LibraryLeftOpen, EveryDiscTheFilesNamedButTheRepairCouldNotKeepIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Bytes& data)> apply;
        std::vector<int32_t> lost;
        std::string line;  // of one disc lost, as the box and the report name it
    };
    auto range = [](int32_t from, int32_t to) {
        std::vector<int32_t> numbers;
        for (int32_t n = from; n <= to; ++n) {
            numbers.push_back(n);
        }
        return numbers;
    };
    // The line of disc n: a record cut away is named from its index entries (the key's upper-case
    // artist and title), one whose bytes are there from the record itself.
    auto line = [](int n, const std::string& artist, const std::string& title,
                   const std::string& why) {
        // The identity in the line is the disc's first formula over its two-song track table,
        // trimmed of blanks.
        const DiscRecord disc =
            MakeDisc("Artist " + std::to_string(n), "Title " + std::to_string(n), 2, n);
        return "record " + std::to_string(n) + " (" +
               TrimBlanks(MakeDiscIdentity(TrackTableOf(disc), 2, kFirstIdentityFormula)) + ", " +
               artist + " / " + title + ") could not be kept: " + why;
    };
    const std::string cut = "the data file ends before it";
    // One record's size; the one-disc copy of two record sizes shows the file holds one slot
    // before record 1, so 26 * record keeps records 1 to 25 whole.
    const std::size_t record = kDiscRecordSize;
    // Worked: a cut after record 25 loses 26 to 40, 15 discs, named from their index keys in upper
    // case; a cut inside 26 keeps that part record and loses 27 to 40, 14 discs; a flipped
    // removed-mark bit loses record 7 alone, named from its own bytes.
    const Case cases[] = {
        {"cut after record 25", [&](Bytes& d) { d.resize(26 * record); }, range(26, 40),
         line(26, "ARTIST 26", "TITLE 26", cut)},
        {"cut inside record 26", [&](Bytes& d) { d.resize(26 * record + 100); }, range(27, 40),
         line(40, "ARTIST 40", "TITLE 40", cut)},
        {"a bit of record 7's removed mark flipped",
         [&](Bytes& d) { d[7 * record + 2] ^= 0x10; },
         {7},
         line(7, "Artist 7", "Title 7", "its removed mark is set, but no free list named it")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restarts from an empty folder and a fresh startup, so one case's repairs leave
        // no copies for the next.
        LibraryShutdown();
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        ASSERT_TRUE(LibraryStartup());
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::created);
        {
            LibraryCommitsHeld fast;
            for (int i = 1; i <= 40; ++i) {
                MustAdd(
                    MakeDisc("Artist " + std::to_string(i), "Title " + std::to_string(i), 2, i));
            }
        }
        // One commit after the held adds puts all 40 discs in the files before they are read.
        ASSERT_TRUE(LibraryCommit());
        // Left open as a crash leaves it, so that the player offers the repair.
        Bytes data = ReadBytes(libraryPath + ".DAT");
        const Bytes index = ReadBytes(libraryPath + ".IXC");
        LibraryClose();
        // Setting the mark by hand makes the open offer the repair, which the answer set below
        // accepts.
        data[20] = 1;
        c.apply(data);
        WriteBytes(libraryPath + ".DAT", data);
        WriteBytes(libraryPath + ".IXC", index);
        messages.shown.clear();
        messages.asked.clear();
        messages.answer = true;

        EXPECT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::opened);
        ASSERT_EQ(messages.shown.size(), 1U) << "the player's repair names what it lost";
        const std::string& box = messages.shown[0].text;
        // Fourteen or fifteen losses read "discs lost", the single one "disc lost".
        EXPECT_NE(box.find(std::to_string(c.lost.size()) +
                           (c.lost.size() == 1 ? " disc lost" : " discs lost")),
                  std::string::npos)
            << box;
        EXPECT_NE(box.find(c.line), std::string::npos) << box;
        LibraryClose();

        // The same files repaired again from the copy: the report names each disc.
        fs::remove(libraryPath + ".DAT.BAK");
        fs::remove(libraryPath + ".IXC.BAK");
        WriteBytes(libraryPath + ".DAT", data);
        WriteBytes(libraryPath + ".IXC", index);
        const LibraryRepairReport report = LibraryRepair(libraryPath);
        ASSERT_TRUE(report.repaired);
        std::vector<int32_t> lost;
        for (const LibraryLostDisc& disc : report.lost) {
            lost.push_back(disc.recordNumber);
        }
        EXPECT_EQ(lost, c.lost);
        // Kept plus lost must account for all 40 discs.
        EXPECT_EQ(report.recordCount + static_cast<int32_t>(lost.size()), 40);
        LibraryClose();
    }
    expectSoundLibrary = false;
}

// Five blank records (no texts, no tracks) would share the four identities of a disc without
// tracks, so that one could never be indexed: repair frees them, names them and keeps the rest.
TEST_F(LibraryRepairing, BlankRecordsAreFreedAndNamedSoThatTheLibraryIsUsable) {
    MustAdd(MakeDisc("Kept", "Disc", 2, 1));
    for (int i = 0; i < 5; ++i) {
        // A default DiscRecord has no texts and no tracks; the five land as records 2 to 6 and
        // must be reported in freedBlank, not as lost or unindexed.
        StoreInsertRecord(LibraryStore(), SerializeDiscRecord(DiscRecord{}));
        ASSERT_TRUE(LastStoreStatus().ok);
    }
    MustAdd(MakeDisc("Also", "Kept", 3, 2));
    LibraryClose();
    const Bytes data = ReadBytes(libraryPath + ".DAT");

    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired) << report.errorCode;
    EXPECT_EQ(report.freedBlank, (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(report.unindexed.empty());
    EXPECT_TRUE(report.lost.empty());
    EXPECT_EQ(report.recordCount, 2);
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), data) << "the copy keeps the blank records";
    const std::vector<std::string> faults = CheckOpenLibrary();
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(LibraryLeftOpen, NoLeavesItRefusedAndUntouched) {
    LeaveOpen();
    const Bytes data = ReadBytes(libraryPath + ".DAT");
    const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
    EXPECT_EQ(opened.outcome, LibraryOpenOutcome::refused);
    EXPECT_EQ(opened.errorCode, kStoreNotClosedProperly);
    EXPECT_EQ(messages.asked.size(), 1U);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text,
              "Unable to Open Plavona's audio CD database.  Error code 10010");
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT"), data);
    EXPECT_FALSE(fs::exists(libraryPath + ".DAT.BAK"));
}

}  // namespace

namespace {

// The player refuses a library with a record check names, offering the repair that mends it: No
// leaves the files as they are, Yes mends the record and opens the library.
TEST_F(LibraryRepairing, ThePlayerRefusesARecordCheckNamesAndOffersTheRepair) {
    // No runs first, then Yes, each on its own library named NO or YES.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        LibraryClose();
        libraryPath = (folder.path() / (yes ? "YES" : "NO")).string();
        ASSERT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::created);
        MustAdd(MakeDisc("Sound", "Disc", 2, 1));
        const int32_t n = MustAdd(MakeDisc("Noted", "Disc", 2, 2));
        DiscRecordBytes bytes{};
        ASSERT_TRUE(LibraryStoreCalls::ReadRecord(LibraryStore(), n, bytes));
        bytes[82] = 31;  // the purchase note's length byte
        StoreWriteRecord(LibraryStore(), n, bytes);
        ASSERT_TRUE(LastStoreStatus().ok);
        LibraryClose();
        const Bytes data = ReadBytes(libraryPath + ".DAT");
        // Cleared here and not after the Yes open, so the final check sees that reopening the
        // mended library asked nothing more.
        messages.asked.clear();
        messages.shown.clear();
        messages.answer = yes;

        const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
        ASSERT_EQ(messages.asked.size(), 1U);
        EXPECT_EQ(messages.asked[0].text,
                  "The CD library's data file " + fs::path(libraryPath).filename().string() +
                      ".DAT is damaged (record 2: the purchase note's length 31 is more than "
                      "20). Repair it now?");
        // A No refuses with kStoreDamaged, shows one box and leaves the data file byte for byte as
        // it was.
        if (!yes) {
            EXPECT_EQ(opened.outcome, LibraryOpenOutcome::refused);
            EXPECT_EQ(opened.errorCode, kStoreDamaged);
            EXPECT_FALSE(LibraryIsOpen());
            ASSERT_EQ(messages.shown.size(), 1U);
            EXPECT_EQ(messages.shown[0].text,
                      "Unable to Open Plavona's audio CD database.  Error code " +
                          std::to_string(kStoreDamaged));
            EXPECT_EQ(ReadBytes(libraryPath + ".DAT"), data) << "a refused library is not written";
            continue;
        }
        EXPECT_EQ(opened.outcome, LibraryOpenOutcome::opened);
        EXPECT_EQ(opened.recordCount, 2);
        DiscRecord mended;
        ASSERT_TRUE(LibraryReadDisc(n, mended));
        // The mended note reads "Shop" rather than 31 characters taken from the record's bytes.
        EXPECT_EQ(mended.purchaseNote, "Shop");
        LibraryClose();
        EXPECT_EQ(LibraryOpenOrCreate(libraryPath).outcome, LibraryOpenOutcome::opened);
        EXPECT_EQ(messages.asked.size(), 1U) << "the mended library opens without a question";
    }
}

}  // namespace

namespace {

// A disk that fills up at any write of a repair (its copies, the rebuilt files, the indexes) is
// told as a full disk, never as another failure, and the repair made once room is found again
// brings back every disc.
TEST_F(LibraryRepairing, ADiskFullAtAnyWriteOfARepairIsToldAsAFullDisk) {
    // A clean repair of 30 discs counts the file writes a repair makes; each of those writes is
    // then failed in turn.
    FillAndClose(30);
    const std::int64_t before = FileFaultInjection::WriteCount();
    ASSERT_TRUE(LibraryRepair(libraryPath).repaired);
    const std::int64_t writes = FileFaultInjection::WriteCount() - before;
    LibraryClose();
    ASSERT_GT(writes, 4);
    for (std::int64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        // The folder is emptied, copies included, and the clean files rewritten, so every run
        // starts from the same bytes and makes .BAK copies.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            fs::remove_all(entry.path());
        }
        WriteBytes(libraryPath + ".DAT", data_);
        WriteBytes(libraryPath + ".IXC", index_);
        {
            ScopedFileFaults full;
            // Write n fails with ENOSPC; the repair may still succeed, but when it fails its code
            // must be kStoreDiskFull.
            FileFaultInjection::FailNthWrite(n, ENOSPC);
            const LibraryRepairReport report = LibraryRepair(libraryPath);
            if (!report.repaired) {
                EXPECT_EQ(report.errorCode, kStoreDiskFull);
            }
            LibraryClose();
        }
        // After the fault's scope, a second repair over whatever the failed one left must bring
        // back every disc.
        const LibraryRepairReport again = LibraryRepair(libraryPath);
        ASSERT_TRUE(again.repaired) << again.errorCode;
        EXPECT_EQ(Discs(), discs_);
        LibraryClose();
    }
    expectSoundLibrary = false;  // closed
}

}  // namespace
