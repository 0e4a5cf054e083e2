// Every reader holds each record to the rule check holds it to: a damaged record is named by
// number, left out of the answer, and the command exits 1 naming the repair; the other discs are
// still answered.
#include <functional>

#include "library/library_disc_walk.h"
#include "library/library_export.h"
#include "library/record_check.h"
#include "library_tool_fixture.h"
#include "store/little_endian.h"

namespace {

using LibraryToolRecordCheck = LibraryTool;

// Places in the record's bytes (disc_record.h).
constexpr std::size_t kArtistAt = 4;
// The first damage clears from kArtistAt up to kTitleAt + 31, which is bytes 4 through 65, 62
// bytes in all.
constexpr std::size_t kTitleAt = 35;
constexpr std::size_t kPurchaseNoteAt = 82;
// The sum is 167. The song-length damage writes two raw bytes here without parsing, so a change to
// the record layout must move this offset too.
constexpr std::size_t kFirstSongLengthMinutesAt = 110 + 51 + 6;

// Each damage pairs a name with a function that changes one record's raw bytes in place. The name
// feeds SCOPED_TRACE and picks out the zeroed-names case.
struct RecordDamage {
    const char* name;
    std::function<void(DiscRecordBytes&)> apply;
};

// Each entry either writes bytes straight into the record or parses it, changes one field and
// serializes it again. The round trip keeps every other byte well formed, so only the chosen field
// is at fault.
const RecordDamage kDamages[] = {
    {"artist and title zeroed",
     [](DiscRecordBytes& b) { std::fill(b.begin() + kArtistAt, b.begin() + kTitleAt + 31, 0); }},
    {"a song length of -17381 minutes",
     [](DiscRecordBytes& b) {
         // The cast stores -17381 as the unsigned 48155 (65536 - 17381).
         StoreUint16(b.data() + kFirstSongLengthMinutesAt, static_cast<std::uint16_t>(-17381));
     }},
    {"a purchase-note length byte of 31", [](DiscRecordBytes& b) { b[kPurchaseNoteAt] = 31; }},
    {"a cost of 1234567",
     [](DiscRecordBytes& b) {
         DiscRecord record = ParseDiscRecord(b);
         record.cost = 1234567;
         b = SerializeDiscRecord(record);
     }},
    {"an escape in the artist", [](DiscRecordBytes& b) { b[kArtistAt + 1] = 0x1B; }},
    {"a song of no length",
     [](DiscRecordBytes& b) {
         DiscRecord record = ParseDiscRecord(b);
         // Index 1 is the second song; setting all three parts to zero gives it no length at all.
         record.songTable[1].times.lengthMin = 0;
         record.songTable[1].times.lengthSec = 0;
         record.songTable[1].times.lengthFrame = 0;
         b = SerializeDiscRecord(record);
     }},
};

// True only when all three pieces appear: the record number with its colon, the note that it was
// left out, and the quoted repair command.
bool NamesRecordTwo(const std::string& err) {
    return err.find("record 2: ") != std::string::npos &&
           err.find("; left out") != std::string::npos &&
           err.find("\"plavona-library repair\"") != std::string::npos;
}

}  // namespace

TEST_F(LibraryToolRecordCheck, EachReaderLeavesOutAndNamesARecordThatFailsItsCheck) {
    for (const RecordDamage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from a fresh library, since the repair at the end of the loop changes
        // the previous one.
        fs::remove_all(root / "lib");
        fs::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        // Three discs of three songs each. Record 2 is Bravo's disc, the one every damage hits.
        Fill({Disc("Alpha", "First", "Pop", 3, 1), Disc("Bravo", "Second", "Rock", 3, 2),
              Disc("Charlie", "Third", "Jazz", 3, 3)});
        WithOpenLibrary([&] {
            DiscRecordBytes bytes{};
            // Record 2 is read, damaged and written back at the store level, below the disc
            // functions.
            StoreReadRecord(LibraryStore(), 2, bytes);
            damage.apply(bytes);
            StoreWriteRecord(LibraryStore(), 2, bytes);
            ASSERT_TRUE(LastStoreStatus().ok);
            // The zeroed names pass DiscRecordFaults, so only the other damages are asserted to
            // trip it. Without this check, a damage that changed nothing would let every later
            // expectation test a healthy record.
            if (std::string(damage.name) != "artist and title zeroed") {
                ASSERT_FALSE(DiscRecordFaults(bytes).empty());
            }
        });

        const ToolRun check = RunOnLibrary({"check"});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_NE(check.err.find("record 2"), std::string::npos) << check.err;

        // All three sort orders must leave record 2 out, not only the default one.
        for (const std::string sort : {"artist", "title", "category"}) {
            const ToolRun list = RunOnLibrary({"list", "--sort", sort});
            EXPECT_EQ(list.exitCode, 1) << sort;
            EXPECT_TRUE(NamesRecordTwo(list.err)) << sort << "\n" << list.err;
            // Two lines: Alpha and Charlie, with Bravo dropped.
            EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
            EXPECT_NE(list.out.find("Alpha\tFirst"), std::string::npos) << list.out;
            EXPECT_NE(list.out.find("Charlie\tThird"), std::string::npos) << list.out;
        }

        const fs::path file = root / "lib" / "out.txt";
        // Export still writes the sound discs and counts only them. It exits 1, yet reports 2
        // discs, and Bravo's title appears nowhere in the file.
        const ToolRun exported = RunOnLibrary({"export", file.string()});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_TRUE(NamesRecordTwo(exported.err)) << exported.err;
        EXPECT_NE(exported.out.find("exported 2 discs"), std::string::npos) << exported.out;
        const std::string text = ReadFile(file);
        EXPECT_NE(text.find("Alpha,First"), std::string::npos);
        EXPECT_NE(text.find("Charlie,Third"), std::string::npos);
        EXPECT_EQ(text.find("Second"), std::string::npos) << text;

        // Opened as it is: the player's open would refuse the damaged record (and offer the
        // repair) before the statistics ever read it.
        {
            ASSERT_TRUE(LibraryStartup());
            ASSERT_TRUE(LibraryOpen(library));
            LibraryStatistics statistics;
            std::vector<LeftOutRecord> leftOut;
            // leftOut collects what was skipped. With one record left out, the totals cover two
            // discs and 2 × 3 = 6 songs.
            ASSERT_TRUE(ComputeLibraryStatistics(statistics, &leftOut));
            // The zeroed names make no record fault of their own: only the entries show them.
            if (std::string(damage.name) != "artist and title zeroed") {
                ASSERT_EQ(leftOut.size(), 1U);
                EXPECT_EQ(leftOut[0].recordNumber, 2);
                EXPECT_EQ(statistics.totalDiscs, 2);
                EXPECT_EQ(statistics.totalSongs, 6);
            }
            LibraryShutdown();
        }

        // Repair mends the record or frees it, naming it; check then finds the library sound.
        const ToolRun repair = RunOnLibrary({"repair"});
        if (std::string(damage.name) != "artist and title zeroed") {
            EXPECT_NE(repair.err.find("record 2"), std::string::npos) << repair.err;
        }
        // After repair the library passes check and lists with exit 0, whether record 2 was mended
        // or freed.
        const ToolRun after = RunOnLibrary({"check"});
        EXPECT_EQ(after.exitCode, 0) << after.err;
        const ToolRun listed = RunOnLibrary({"list"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
    }
}

// Each case spoils one field of a sound export. Import must skip the disc and add nothing, so text
// the readers would refuse never enters the library.
TEST_F(LibraryToolRecordCheck, ImportRefusesWhatTheReadersWouldLeaveOut) {
    const DiscRecord disc = Disc("Alpha", "First", "Pop", 2, 1);
    const std::string sound = ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), 2, 2), disc);
    struct Case {
        const char* name;
        std::string from, to;
    };
    const Case cases[] = {
        {"a cost of seven digits", ",10.99", ",1234567"},
        {"a cost with an exponent", ",10.99", ",1e308"},
        {"a hexadecimal cost", ",10.99", ",0x10"},
        {"a cost of three decimals", ",10.99", ",10.995"},
        {"an escape in the artist", "Alpha", "Al\x1b[2Jpha"},
        {"a DEL in the category", "Pop", "P\x7fop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "lib");
        fs::create_directories(root / "lib");
        library = (root / "lib" / "PLAVONA").string();
        std::string text = sound;
        // This guards the replace below: a find returning npos would make replace throw
        // std::out_of_range instead of failing the case.
        ASSERT_NE(text.find(c.from), std::string::npos);
        // Only the first occurrence is replaced; for example, ",10.99" becomes ",1234567" in the
        // cost line.
        text.replace(text.find(c.from), c.from.size(), c.to);
        const fs::path file = root / "lib" / "in.txt";
        WriteFile(file, text);
        const ToolRun run = RunOnLibrary({"import", file.string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "added 0, updated 0, skipped 1\n") << run.err;
    }
}
