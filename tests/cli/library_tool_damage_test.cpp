// list and export never answer from a damaged library: they stop, say that the library is damaged
// and that repair mends it, and exit 1; or, where the damage is one record's (its entries are not
// made from it), they answer with the other discs, name that record and exit 1. An export never
// claims more discs than it wrote.
#include <functional>
#include <random>
#include <sstream>

#include "library_tool_fixture.h"

namespace {

using LibraryToolDamage = LibraryTool;

// One way of breaking a library filled with two discs: apply gets the open store and both discs,
// so it can remove, add or rewrite an entry or a record that belongs to either disc.
struct Damage {
    const char* name;
    std::function<void(RecordStore*, const DiscRecord& first, const DiscRecord& second)> apply;
};

// "exported N discs to FILE": N, or -1.
int ExportedCount(const std::string& out) {
    // The prefix is matched only at position 0, so "exported 2 discs to X" gives 2 and any other
    // output gives -1; std::stoi stops at the first non-digit, so the text after the number is
    // ignored.
    const std::string prefix = "exported ";
    if (out.rfind(prefix, 0) != 0) {
        return -1;
    }
    return std::stoi(out.substr(prefix.size()));
}

// The records a command named as left out.
int LeftOutNamed(const std::string& err) {
    int named = 0;
    // Each named record is taken to end one such line, so an error naming two records gives 2 and
    // a plain refusal gives 0; restarting the search at at + 1 counts every match once.
    for (std::size_t at = err.find("; left out\n"); at != std::string::npos;
         at = err.find("; left out\n", at + 1)) {
        ++named;
    }
    return named;
}

int DiscsInExport(const std::string& text) {
    // Each disc in an export is followed by one CRLF CRLF separator (the 200-disc export below
    // must give exactly 200), and stepping past all four bytes keeps matches from overlapping.
    int discs = 0;
    for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos;
         at = text.find("\r\n\r\n", at + 4)) {
        ++discs;
    }
    return discs;
}

}  // namespace

// Every damage goes into a fresh two-disc library, and each run must do one of three things:
// answer in full, answer partly while naming every record it left out, or refuse with nothing on
// standard output.
TEST_F(LibraryToolDamage, ListAndExportRefuseEachDamageOfTheIndexes) {
    const Damage damages[] = {
        {"sort entry missing",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             StoreRemoveEntry(store, 3, 1, MakeSortKey(first, 3));
         }},
        {"identity entry missing",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             StoreRemoveEntry(store, 1, 1, MakeDiscIdentity(TrackTableOf(first), 2, 2));
         }},
        {"entry of a removed record", [](RecordStore* store, const DiscRecord&,
                                         const DiscRecord&) { StoreRemoveRecord(store, 2); }},
        {"record changed without its keys",
         [](RecordStore* store, const DiscRecord& first, const DiscRecord&) {
             DiscRecord changed = first;
             changed.artist = "Renamed";
             StoreWriteRecord(store, 1, SerializeDiscRecord(changed));
         }},
        {"a second identity for one record",
         [](RecordStore* store, const DiscRecord&, const DiscRecord& second) {
             StoreInsertEntry(store, 1, 2, MakeDiscIdentity(TrackTableOf(second), 2, 3));
         }},
        {"a second sort entry",
         [](RecordStore* store, const DiscRecord&, const DiscRecord& second) {
             StoreInsertEntry(store, 4, 1, MakeSortKey(second, 4));
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Starting each damage from an empty folder keeps one damage's leftovers out of the next
        // case; library is pointed into that folder.
        fs::remove_all(root / "lib");
        fs::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        const DiscRecord first = Disc("A", "One", "Pop", 2, 1);
        const DiscRecord second = Disc("B", "Two", "Rock", 2, 2);
        Fill({first, second});
        // The damage is written through the store's own calls, so only the named entry or record
        // is wrong and the rest keeps the store's format; the status check makes sure the damage
        // was really written.
        WithOpenLibrary([&] {
            damage.apply(LibraryStore(), first, second);
            ASSERT_TRUE(LastStoreStatus().ok);
        });
        // Every sort order is tried because a damaged entry of one index may only show when that
        // index is read.
        for (const std::string sort : {"artist", "title", "category"}) {
            const ToolRun list = RunOnLibrary({"list", "--sort", sort});
            // An index the damage did not touch still lists well, and then completely.
            if (list.exitCode == 0) {
                EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << sort;
                continue;
            }
            EXPECT_EQ(list.exitCode, 1) << sort;
            EXPECT_NE(list.err.find("\"plavona-library repair\" mends it"), std::string::npos);
            // A partial answer must still hold every record it did not name: with one named, 2 - 1
            // = 1 line.
            if (LeftOutNamed(list.err) > 0) {
                EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'),
                          2 - LeftOutNamed(list.err))
                    << sort << list.err;
                continue;
            }
            // With no record named, the refusal is whole: nothing listed, only the damaged
            // message.
            EXPECT_EQ(list.out, "") << sort;
            EXPECT_NE(list.err.find("the library is damaged ("), std::string::npos) << list.err;
        }
        const fs::path file = root / "lib" / "out.txt";
        const ToolRun exported = RunOnLibrary({"export", file.string()});
        if (exported.exitCode == 0) {
            EXPECT_EQ(ExportedCount(exported.out), DiscsInExport(ReadFile(file)));
            EXPECT_EQ(ExportedCount(exported.out), 2);
        } else if (LeftOutNamed(exported.err) > 0) {
            // A partial export's claim must match what the file holds and equal 2 minus the named
            // records, so it never claims a disc it did not write.
            EXPECT_EQ(ExportedCount(exported.out), DiscsInExport(ReadFile(file)));
            EXPECT_EQ(ExportedCount(exported.out), 2 - LeftOutNamed(exported.err));
        } else {
            // A refused export must leave no file behind.
            EXPECT_EQ(exported.out, "");
            EXPECT_FALSE(fs::exists(file));
            EXPECT_NE(exported.err.find("the library is damaged ("), std::string::npos)
                << exported.err;
        }
        // Each damage must be seen by at least one command; if every list order and the export
        // answered in full, the damage went unnoticed.
        const bool anyRefused = RunOnLibrary({"list"}).exitCode != 0 ||
                                RunOnLibrary({"list", "--sort", "title"}).exitCode != 0 ||
                                RunOnLibrary({"list", "--sort", "category"}).exitCode != 0 ||
                                exported.exitCode != 0;
        EXPECT_TRUE(anyRefused) << "no command saw the damage";
    }
}

// Fills 200 discs, takes the undamaged list and export as references, then for 30 rounds zeroes up
// to 512 bytes of the index file at a random offset and requires every answer to be the reference,
// a subset with the rest named, or a refusal.
TEST_F(LibraryToolDamage, ZeroedBlocksOfTheIndexFileNeverGiveAWrongAnswer) {
    std::vector<DiscRecord> discs;
    for (int i = 0; i < 200; ++i) {
        discs.push_back(Disc("Artist " + std::to_string(i % 37), "Title " + std::to_string(i),
                             i % 3 == 0 ? "Rock" : "Pop", 1 + i % 4, i + 1));
    }
    WithOpenLibrary([&] {
        // batched stays alive for the whole loop, so all 200 additions happen while it is held.
        LibraryCommitsHeld batched;
        for (const DiscRecord& disc : discs) {
            ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
        }
    });
    // Taken before any damage, these outputs are what every damaged run is measured against.
    const std::string soundList = RunOnLibrary({"list"}).out;
    const fs::path soundFile = root / "sound.txt";
    ASSERT_EQ(RunOnLibrary({"export", soundFile.string()}).exitCode, 0);
    const std::string soundExport = ReadFile(soundFile);
    ASSERT_EQ(DiscsInExport(soundExport), 200);

    const std::string indexPath = library + ".IXC";
    const std::string index = ReadFile(indexPath);
    // A fixed seed gives the same 30 offsets on every run, so a failing round repeats.
    std::mt19937 random(33);
    for (int round = 0; round < 30; ++round) {
        // at is below the file size, and std::min clamps the end, so a block starting 100 bytes
        // before the end zeroes only those 100 bytes.
        const std::size_t at = random() % index.size();
        SCOPED_TRACE("512 zeroed bytes at " + std::to_string(at));
        // Each round damages a fresh copy of the untouched index, so damage never piles up across
        // rounds.
        std::string damaged = index;
        std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                  damaged.begin() + static_cast<std::ptrdiff_t>(std::min(at + 512, index.size())),
                  '\0');
        WriteFile(indexPath, damaged);
        const ToolRun list = RunOnLibrary({"list"});
        if (list.exitCode == 0) {
            EXPECT_EQ(list.out, soundList);
        } else if (LeftOutNamed(list.err) > 0) {
            // Every line shown is a line of the sound list, and the missing ones are named.
            std::istringstream lines(list.out);
            int shown = 0;
            for (std::string line; std::getline(lines, line); ++shown) {
                EXPECT_NE(soundList.find(line + "\n"), std::string::npos) << line;
            }
            // Shown and named lines must together cover all 200 discs, e.g. 190 shown and 10
            // named.
            EXPECT_EQ(shown + LeftOutNamed(list.err), 200) << list.err;
        } else {
            EXPECT_EQ(list.out, "");
        }
        const fs::path file = root / "out.txt";
        // Removing last round's file lets the refused branch's exists check see only this round's
        // output.
        fs::remove(file);
        const ToolRun exported = RunOnLibrary({"export", file.string()});
        if (exported.exitCode == 0) {
            EXPECT_EQ(ReadFile(file), soundExport);
            EXPECT_EQ(ExportedCount(exported.out), 200);
        } else if (LeftOutNamed(exported.err) > 0) {
            EXPECT_EQ(DiscsInExport(ReadFile(file)), ExportedCount(exported.out));
            EXPECT_EQ(ExportedCount(exported.out) + LeftOutNamed(exported.err), 200);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
    WriteFile(indexPath, index);
}

// A journal beside the records is named by the reading commands that cannot take it in.
TEST_F(LibraryTool, AJournalLeftBesideTheRecordsIsNamedByTheReadingCommands) {
    Fill({Disc("A", "One", "Pop", 2, 1)});
    // A one-byte journal beside the records; both list and check must exit 1 and name its path.
    WriteFile(library + ".DIA", std::string(1, '\0'));
    for (const char* command : {"list", "check"}) {
        const ToolRun run = RunOnLibrary({command});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_NE(run.err.find("its journal " + library + ".DIA holds a change"), std::string::npos)
            << command << ": " << run.err;
    }
}
