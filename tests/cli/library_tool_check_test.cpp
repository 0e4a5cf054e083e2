/*
 * Checks the library tool's check and repair commands against libraries that the fixture fills and
 * then damages, either through the store calls while the library is open or by overwriting bytes
 * of the data and index files. Each case builds a fresh library under root/lib, runs the tool
 * through RunOnLibrary, and compares its exit code, standard output and error text. A sound
 * library prints its disc count and exits 0. A damaged one exits 1 with a fault line on standard
 * error. After repair, check must pass again.
 */
#include <functional>

#include "library/library_store_calls.h"
#include "library_tool_fixture.h"

namespace {

using LibraryToolCheck = LibraryTool;

// Records 1 and 2, then a damage done behind the library's back.
struct Damage {
    // Each damage is applied to records 1 and 2 as the loop fills them. apply gets the open store
    // and both records, so it can build the exact key that the library would have made.
    const char* name;
    std::function<void(RecordStore*, const DiscRecord& first, const DiscRecord& second)> apply;
    // Matched as a substring of the error text, so only the distinctive part of the fault line has
    // to be given.
    const char* reported;  // a part of the fault line that check must print
};

// Two well-formed discs: exit 0, only the count on standard output, and nothing on standard error.
TEST_F(LibraryToolCheck, SoundLibraryPasses) {
    Fill({Disc("A", "One", "Pop", 3, 1), Disc("B", "Two", "Rock", 0, 2)});
    const ToolRun run = RunOnLibrary({"check"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "sound: 2 discs\n");
    EXPECT_EQ(run.err, "");
}

// These damages go through the store's own calls, so the files stay well-formed. Only check's
// comparison of records against index entries can find them.
TEST_F(LibraryToolCheck, FindsEachDamageOfTheIndexes) {
    const Damage damages[] = {
        {"sort entry missing",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             // Removes record 1's entry from index 3, which the expected line names as the
             // title-then-artist index.
             StoreRemoveEntry(store, 3, 1, MakeSortKey(first, 3));
         },
         "record 1: 0 entries in index 3 (title, artist); expected 1"},
        {"identity entry missing",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             StoreRemoveEntry(store, 1, 1, MakeDiscIdentity(TrackTableOf(first), 2, 2));
         },
         "record 1: 0 entries in index 1 (identity)"},
        {"entry of a removed record",
         [](RecordStore* store, const DiscRecord&, const DiscRecord&) {
             // Removing record 2 leaves its index entries pointing at a slot that is no longer a
             // live record.
             StoreRemoveRecord(store, 2);
         },
         "which is not a live record"},
        {"record changed without its keys",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             // The record is rewritten with a new artist while its keys stay as they were. The
             // artist-and-title entry therefore still begins with the old artist "A".
             DiscRecord changed = first;
             changed.artist = "Renamed";
             StoreWriteRecord(store, 1, SerializeDiscRecord(changed));
         },
         "index 2 (artist, title): entry \"A"},
        {"identity that the songs do not give",
         [](RecordStore* store, const DiscRecord&, const DiscRecord&) {
             // An extra identity entry for record 2 gives it two entries in index 1 where one is
             // expected.
             StoreInsertEntry(store, 1, 2, PadWithBlanks("2123", 25));
         },
         "record 2: 2 entries in index 1 (identity)"},
        {"second sort entry",
         [](RecordStore* store, const DiscRecord&, const DiscRecord& second) {
             // A second index 4 entry for record 1, built from record 2's data, cannot equal the
             // key made from record 1.
             StoreInsertEntry(store, 4, 1, MakeSortKey(second, 4));
         },
         "is not the key made from the record"},
    };
    for (const Damage& damage : damages) {
        // A fresh directory and library path for every case keep one damage from carrying into the
        // next.
        std::filesystem::remove_all(root / "lib");
        std::filesystem::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        const DiscRecord first = Disc("A", "One", "Pop", 2, 1);
        const DiscRecord second = Disc("B", "Two", "Rock", 2, 2);
        Fill({first, second});
        WithOpenLibrary([&] {
            damage.apply(LibraryStore(), first, second);
            // The store call itself must succeed. Otherwise a later failure would mean the damage
            // was never applied, not that check missed it.
            ASSERT_TRUE(LastStoreStatus().ok) << damage.name;
        });
        const ToolRun run = RunOnLibrary({"check"});
        EXPECT_EQ(run.exitCode, 1) << damage.name;
        EXPECT_NE(run.err.find(damage.reported), std::string::npos) << damage.name << ":\n"
                                                                    << run.err;
    }
}

// Each case overwrites bytes at a fixed offset of the named file. check must then fail, write its
// reason to standard error, and print nothing on standard output.
TEST_F(LibraryToolCheck, FindsDamagedFiles) {
    const struct {
        const char* name;
        const char* file;
        std::size_t offset;
        std::string bytes;
    } damages[] = {
        {"left open", ".DAT", 20, std::string(1, '\x01')},
        {"bad page size", ".IXC", 0, std::string(4, '\x7F')},
        {"bad free list head", ".DAT", 0, std::string("\x05\x00\x00\x00\x03\x00\x00\x00", 8)},
    };
    for (const auto& damage : damages) {
        std::filesystem::remove_all(root / "lib");
        std::filesystem::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        Fill({Disc("A", "One", "Pop", 2, 1)});
        const std::string path = library + damage.file;
        std::string bytes = ReadFile(path);
        // Without this bound, replace would cut the string short and append the rest, so the file
        // would grow instead of being overwritten in place.
        ASSERT_GE(bytes.size(), damage.offset + damage.bytes.size());
        bytes.replace(damage.offset, damage.bytes.size(), damage.bytes);
        WriteFile(path, bytes);
        const ToolRun run = RunOnLibrary({"check"});
        EXPECT_EQ(run.exitCode, 1) << damage.name;
        EXPECT_FALSE(run.err.empty()) << damage.name;
        EXPECT_EQ(run.out, "") << damage.name;
    }
}

}  // namespace

namespace {

// With the index file deleted, list refuses and points to repair without recreating the file.
// repair rebuilds it and reports the .DAT.BAK copy and three discs. check then passes and list
// prints what it printed before the deletion.
TEST_F(LibraryToolCheck, RepairRebuildsADeletedIndexFileAndCheckThenPasses) {
    Fill({Disc("A", "One", "Pop", 2, 1), Disc("B", "Two", "Rock", 3, 2),
          Disc("C", "Three", "Jazz", 4, 3)});
    const std::string listed = RunOnLibrary({"list"}).out;
    std::filesystem::remove(library + ".IXC");

    const ToolRun refused = RunOnLibrary({"list"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("plavona-library repair"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(library + ".IXC")) << "nothing made by a refused list";

    const ToolRun repaired = RunOnLibrary({"repair"});
    EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
    EXPECT_NE(repaired.out.find("copies kept: " + library + ".DAT.BAK"), std::string::npos)
        << repaired.out;
    EXPECT_NE(repaired.out.find("repaired: 3 discs"), std::string::npos) << repaired.out;
    EXPECT_EQ(RunOnLibrary({"check"}).out, "sound: 3 discs\n");
    EXPECT_EQ(RunOnLibrary({"list"}).out, listed);
}

TEST_F(LibraryToolCheck, DamagedHeaderIsReportedAndNothingIsWritten) {
    Fill({Disc("A", "One", "Pop", 2, 1), Disc("B", "Two", "Rock", 3, 2)});
    std::string data = ReadFile(library + ".DAT");
    // Flipping one bit at byte 12 must make every command fail with the store error before it
    // writes anything.
    data[12] = static_cast<char>(data[12] ^ 0x04);  // one bit of the record length
    WriteFile(library + ".DAT", data);
    const std::string index = ReadFile(library + ".IXC");
    for (const char* command : {"list", "check", "export"}) {
        std::vector<std::string> arguments{command};
        // export alone takes a second argument, the file to write.
        if (std::string(command) == "export") {
            arguments.push_back((root / "out.txt").string());
        }
        const ToolRun run = RunOnLibrary(arguments);
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_NE(run.err.find("store error 10190"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << command;
        // Both files stay byte for byte as they were, so a failing command leaves nothing
        // half-written.
        EXPECT_EQ(ReadFile(library + ".DAT"), data) << command;
        EXPECT_EQ(ReadFile(library + ".IXC"), index) << command;
    }
    EXPECT_EQ(RunOnLibrary({"repair"}).exitCode, 0);
    EXPECT_EQ(RunOnLibrary({"check"}).out, "sound: 2 discs\n");
}

}  // namespace

// As a new user meets it: a 40-disc library whose data file was cut after record 25.
TEST_F(LibraryToolCheck, RepairOfACutDataFileNamesEachDiscItCouldNotKeepAndFails) {
    std::vector<DiscRecord> discs;
    for (int i = 1; i <= 40; ++i) {
        discs.push_back(
            Disc("Artist " + std::to_string(i), "Title " + std::to_string(i), "Pop", 2, i));
    }
    Fill(discs);
    const fs::path data = library + ".DAT";
    // 26 record-sized slots keep the header slot and records 1 to 25, so records 26 to 40 lie past
    // the end of the file.
    fs::resize_file(data, 26 * kDiscRecordSize);  // the header's slot and records 1..25

    const ToolRun run = RunOnLibrary({"repair"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.ends_with("\nrepaired: 25 discs, 15 lost\n")) << run.out << run.err;
    // Each record cut away is named by what the index still holds of it: its identity, and its
    // artist and title as the key keeps them (upper-case).
    for (int n = 26; n <= 40; ++n) {
        // Record numbers start at 1 and the vector at 0, so record n is discs[n - 1].
        const DiscRecord& disc = discs[static_cast<std::size_t>(n - 1)];
        // The identity is trimmed of its blank padding, as it appears inside the parentheses of
        // the error line.
        const std::string identity =
            TrimBlanks(MakeDiscIdentity(TrackTableOf(disc), disc.songCount, kFirstIdentityFormula));
        EXPECT_NE(run.err.find("record " + std::to_string(n) + " (" + identity + ", ARTIST " +
                               std::to_string(n) + " / TITLE " + std::to_string(n) +
                               ") could not be kept: the data file ends before it\n"),
                  std::string::npos)
            << n << "\n"
            << run.err;
    }
    EXPECT_NE(run.err.find("15 discs lost"), std::string::npos) << run.err;
    // Repair exits 1 because discs were lost, yet what it kept must pass check.
    EXPECT_EQ(RunOnLibrary({"check"}).exitCode, 0) << "what was kept is a sound library";
}
