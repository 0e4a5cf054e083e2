// A damaged or not properly closed library is refused without being written, and a repair brings
// back every disc its data file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "library_fixture.h"
#include "store/library/disc_keys.h"
#include "store/library/library.h"
#include "store/library/library_check.h"
#include "store/library/library_store_calls.h"
#include "store/little_endian.h"
#include "store/record_store.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

constexpr std::size_t kRow = 15896;  // the library's index row: pages of 2114, 4284, 4284, 5214

struct Damage {
    const char* what;
    std::function<void(Bytes& data, Bytes& index)> apply;
    int32_t code;
};

class LibraryRepairing : public LibraryTest {
  protected:
    // A library of `count` discs with every seventh removed again; closed.
    void FillAndClose(int count) {
        LibraryCommitsHeld fast;  // a commit per disc is not what these tests are about
        for (int i = 1; i <= count; ++i) {
            MustAdd(MakeDisc("Artist " + std::to_string(i % 40), "Title " + std::to_string(i),
                             1 + i % 12, i));
        }
        for (int i = 7; i <= count; i += 7) {
            DiscRecord record;
            ASSERT_TRUE(LibraryReadDisc(i, record));
            ASSERT_TRUE(LibraryDeleteDisc(record, i));
        }
        discs_ = Discs();
        LibraryClose();
        data_ = ReadBytes(libraryPath + ".DAT");
        index_ = ReadBytes(libraryPath + ".IXC");
    }

    // Every disc reachable through the artist index, as its record bytes.
    std::multiset<std::string> Discs() {
        std::multiset<std::string> discs;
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
        Bytes data = data_;
        Bytes index = index_;
        damage.apply(data, index);
        WriteBytes(libraryPath + ".DAT", data);
        if (index.empty()) {
            fs::remove(libraryPath + ".IXC");
        } else {
            WriteBytes(libraryPath + ".IXC", index);
        }
        messages.shown.clear();
        EXPECT_FALSE(LibraryOpen(libraryPath));
        EXPECT_EQ(LibraryLastErrorCode(), damage.code);
        EXPECT_TRUE(LibraryCanRepair(damage.code));
        ASSERT_EQ(messages.shown.size(), 1U);
        EXPECT_EQ(messages.shown[0].text,
                  "Unable to Open Plavona's audio CD database.  Error code " +
                      std::to_string(damage.code));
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
    for (const Damage& damage : damages) {
        ExpectRefusedThenRepaired(damage);
    }
}

TEST_F(LibraryRepairing, DiscsKeepTheirIdentityFormulaInRecordOrder) {
    // Two discs of one table of contents: the first is filed under formula 2, the second under 3.
    const int32_t first = MustAdd(MakeDisc("First", "Same tracks", 4, 5));
    const int32_t second = MustAdd(MakeDisc("Second", "Same tracks", 4, 5));
    const auto before = Entries(kIdentityIndex);
    LibraryClose();
    fs::remove(libraryPath + ".IXC");
    ASSERT_TRUE(LibraryRepair(libraryPath).repaired);
    EXPECT_EQ(Entries(kIdentityIndex), before);
    const LibraryFindResult found = LibraryFindDisc(TrackTableOf(MakeDisc("", "", 4, 5)), 4);
    EXPECT_EQ(found.recordNumber, first);
    EXPECT_NE(first, second);
}

TEST_F(LibraryRepairing, ADiscThatCannotBeIndexedIsKeptAndNamed) {
    // Four discs take the four identities of one table; a fifth record of that table can only have
    // come from elsewhere (another program, an old copy), and must still not be lost.
    for (int i = 1; i <= 4; ++i) {
        MustAdd(MakeDisc("Copy " + std::to_string(i), "Same", 2, 3));
    }
    const DiscRecordBytes fifth = SerializeDiscRecord(MakeDisc("Copy 5", "Same", 2, 3));
    const int32_t n = StoreInsertRecord(LibraryStore(), fifth);
    ASSERT_EQ(n, 5);
    LibraryClose();
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(report.unindexed, std::vector<int32_t>{5});
    EXPECT_EQ(report.recordCount, 5);
    DiscRecord kept;
    ASSERT_TRUE(LibraryReadDisc(5, kept));
    EXPECT_EQ(kept.artist, "Copy 5");
    expectSoundLibrary = false;  // the fifth record is in no index, and check says so
}

TEST_F(LibraryRepairing, ACopyDoesNotReplaceAnEarlierOne) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    LibraryClose();
    WriteBytes(libraryPath + ".DAT.BAK", {1, 2, 3});
    const LibraryRepairReport report = LibraryRepair(libraryPath);
    ASSERT_TRUE(report.repaired);
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK"), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadBytes(libraryPath + ".DAT.BAK2").size(), 2 * kDiscRecordSize);
    EXPECT_EQ(report.backups.size(), 2U);
}

TEST_F(LibraryRepairing, AFailedRepairLeavesTheMarkForTheNextOpen) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    MustAdd(MakeDisc("Two", "Disc", 2, 2));
    LibraryClose();
    {
        ScopedLibraryStoreFaults faults;
        PlanLibraryStoreFault(LibraryStoreCall::insertEntry, 3, 2, kStoreDiskFull);
        const LibraryRepairReport report = LibraryRepair(libraryPath);
        EXPECT_FALSE(report.repaired);
        EXPECT_EQ(report.errorCode, kStoreDiskFull);
        EXPECT_FALSE(LibraryIsOpen());
    }
    EXPECT_FALSE(LibraryOpen(libraryPath));
    EXPECT_EQ(LibraryLastErrorCode(), kStoreNotClosedProperly);
    ASSERT_TRUE(LibraryRepair(libraryPath).repaired);
    EXPECT_EQ(LibraryRecordCount(), 2);
}

TEST_F(LibraryRepairing, EachChangeIsCommittedAsItIsMade) {
    MustAdd(MakeDisc("One", "Disc", 2, 1));
    // Without a close: the files already say what a crash now would leave.
    Bytes data = ReadBytes(libraryPath + ".DAT");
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
            LibraryCommitsHeld asBeforeCommitsAfterEachChange;
            for (int i = 1; i <= 80; ++i) {
                MustAdd(MakeDisc("Artist", "Title " + std::to_string(i), 3, i));
            }
            discs_ = Discs();
        }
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
