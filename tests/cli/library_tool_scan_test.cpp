// scan as a person at a terminal uses it: a collection of rips in several layouts put into the
// library, one line for each rip not read, the closing count, and a second scan that adds nothing.
#include "library/library_disc_facts.h"
#include "library/record_texts.h"

#include <map>
#include "library_tool_fixture.h"
#include "support/rip_layouts.h"

namespace {

using LibraryToolScan = LibraryTool;

TEST_F(LibraryToolScan, AddsTheCollectionNamesWhatItCouldNotReadAndAddsNothingTheSecondTime) {
    // WriteLayouts returns, for each rip, its folder name, whether scan should read it, the reason
    // when it should not, and the identity and artist it carries.
    const std::vector<rip_layouts::Layout> layouts =
        rip_layouts::WriteLayouts(root / "rips", root / "aside");
    const ToolRun first = RunOnLibrary({"scan", (root / "rips").string()});
    // Exit 1 because two rips were not read. The counts 4 added, 1 known and 2 not read add up to
    // the 7 rips the closing line reports.
    EXPECT_EQ(first.exitCode, 1) << first.err;
    EXPECT_EQ(first.out, "added 4, known 1, not read 2\n");
    for (const rip_layouts::Layout& layout : layouts) {
        if (!layout.read) {
            // Each unread rip must have its own line beginning with its path and a colon, and the
            // reason must sit within that line, not anywhere in the error text. substr stops at
            // the next newline, or takes the rest when none follows.
            const std::string line = (root / "rips" / layout.name).string() + ": ";
            const size_t at = first.err.find(line);
            ASSERT_NE(at, std::string::npos) << first.err;
            EXPECT_NE(first.err.substr(at, first.err.find('\n', at) - at).find(layout.why),
                      std::string::npos)
                << first.err;
        }
    }
    EXPECT_NE(first.err.find("read 7 of 7 rips"), std::string::npos) << first.err;

    // What a person typed since stays; the second scan finds every disc known.
    WithOpenLibrary([&] {
        // The rip at index 2 is found by identity and its scanned artist confirmed. The artist is
        // then replaced with a typed one, which the second scan must not overwrite.
        const LibraryFindResult found = LibraryFindIdentity(layouts[2].drive.identity);
        ASSERT_TRUE(found.found);
        DiscRecord old;
        ASSERT_TRUE(LibraryReadDisc(found.recordNumber, old));
        EXPECT_EQ(ShownText(old, kArtistField), layouts[2].artist);
        DiscRecord typed = old;
        SetRecordText(typed, kArtistField, "Typed Artist");
        ASSERT_TRUE(LibraryUpdateDisc(typed, old, found.recordNumber).stored);
    });
    // The second scan also names a folder inside the first. The counts still sum to 7, so a rip
    // reached twice is counted once, and all five read discs are now known.
    const ToolRun second =
        RunOnLibrary({"scan", (root / "rips").string(), (root / "rips" / "3-other").string()});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(second.out, "added 0, known 5, not read 2\n");
    const ToolRun list = RunOnLibrary({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The typed artist stands beside that disc's scanned title and category, and Кино appears
    // nowhere as a tab-ended field.
    EXPECT_NE(list.out.find("Typed Artist\tГруппа крови\tPost-punk\t3\t"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("Café “Noir”\tPrix € 5\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Ærø Quartet\tMúsica nocturna\tJazz\t3\t"), std::string::npos)
        << list.out;
    EXPECT_EQ(list.out.find("Кино\t"), std::string::npos) << list.out;
}

// Where each disc's rip is goes with the disc through an export and an import into a new library.
TEST_F(LibraryToolScan, ScannedDiscsCarryTheirRipThroughExportAndImport) {
    const std::vector<rip_layouts::Layout> layouts =
        rip_layouts::WriteLayouts(root / "rips", root / "aside");
    // Exit 1 is expected here too, since some of the layouts cannot be read.
    ASSERT_EQ(RunOnLibrary({"scan", (root / "rips").string()}).exitCode, 1);
    const ToolRun before = RunOnLibrary({"rips"});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const ToolRun exported = RunOnLibrary({"export", (root / "out.txt").string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Pointing library at a new name makes the import create a second library.
    library = (root / "OTHER").string();
    const ToolRun imported = RunOnLibrary({"import", (root / "out.txt").string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    WithOpenLibrary([&] {
        for (const rip_layouts::Layout& layout : layouts) {
            if (!layout.read || layout.name == "2-copy") {  // the copy is the first one's disc
                continue;
            }
            DiscFacts facts;
            ASSERT_TRUE(LibraryDiscFactsOfIdentity(layout.drive.identity, facts)) << layout.name;
            // The rip sheet must still be the absolute rip folder recorded by the first library,
            // carried through the text file.
            EXPECT_EQ(facts.ripSheet, (root / "rips" / layout.name).string());
        }
    });
    const ToolRun after = RunOnLibrary({"rips"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
}

// One line a disc that has a rip, in artist order, with the word for its verdict; a disc without a
// rip is not listed.
TEST_F(LibraryToolScan, RipsListsEachDiscWithARipAndItsVerdict) {
    // This disc is filled without scanning, so it has no rip and must not appear in the rips
    // output.
    Fill({Disc("Zed", "No rip", "Rock", 3, 7)});
    // Four one-track rips of different lengths sit in folders b, a, c and d. Each is a separate
    // disc, and folder order differs from artist order.
    rip_layouts::WriteFlac(root / "rips" / "b" / "01.flac", 588 * 300,
                           {"ALBUMARTIST=Beta", "ALBUM=Second", "TRACKNUMBER=1"});
    rip_layouts::WriteFlac(root / "rips" / "a" / "01.flac", 588 * 400,
                           {"ALBUMARTIST=Alpha", "ALBUM=First", "TRACKNUMBER=1"});
    rip_layouts::WriteFlac(root / "rips" / "c" / "01.flac", 588 * 500,
                           {"ALBUMARTIST=Gamma", "ALBUM=Third", "TRACKNUMBER=1"});
    rip_layouts::WriteFlac(root / "rips" / "d" / "01.flac", 588 * 600,
                           {"ALBUMARTIST=Delta", "ALBUM=Fourth", "TRACKNUMBER=1"});
    ASSERT_EQ(RunOnLibrary({"scan", (root / "rips").string()}).exitCode, 0);
    const std::map<std::string, std::string> kept = {
        {"Alpha", "accurate (confidence 4)"},
        {"Beta", "not accurate (1 of 2 tracks accurate)"},
        {"Gamma", "not in the database"},
    };
    WithOpenLibrary([&] {
        // Record numbers are gathered first and updated only after the walk ends, so no facts are
        // written while the walk is under way.
        std::vector<int32_t> records;
        ASSERT_TRUE(LibraryWalkIndex(kIdentityIndex, [&](const std::string&, int32_t n) {
            records.push_back(n);
            return true;
        }));
        for (const int32_t n : records) {
            DiscRecord record;
            ASSERT_TRUE(LibraryReadDisc(n, record));
            const auto verdict = kept.find(ShownText(record, kArtistField));
            if (verdict != kept.end()) {
                // Only the verdict changes; the other facts are copied from the record as read.
                DiscFacts facts = record.facts;
                facts.ripVerdict = verdict->second;
                EXPECT_TRUE(LibraryKeepDiscFacts(n, facts));
            }
        }
    });
    const ToolRun rips = RunOnLibrary({"rips"});
    EXPECT_EQ(rips.exitCode, 0) << rips.err;
    const std::string at = (root / "rips").string();
    // Only a verdict's leading words are shown: "accurate (confidence 4)" prints as accurate.
    // Delta, given no verdict, prints not verified. Lines follow artist order Alpha, Beta, Delta,
    // Gamma, and Zed is absent.
    EXPECT_EQ(rips.out, "Alpha\tFirst\t" + at + "/a\taccurate\n" +          //
                            "Beta\tSecond\t" + at + "/b\tnot accurate\n" +  //
                            "Delta\tFourth\t" + at + "/d\tnot verified\n" + "Gamma\tThird\t" + at +
                            "/c\tnot in the database\n");
    // An extra argument is a usage error, exit 2.
    EXPECT_EQ(RunOnLibrary({"rips", "extra"}).exitCode, 2);
}

TEST_F(LibraryToolScan, ExitsZeroWhenEveryRipWasReadAndRefusesMissingFolders) {
    rip_layouts::WriteFlac(root / "rips" / "a" / "01.flac", 588 * 300,
                           {"ALBUM=One", "TRACKNUMBER=1"});
    const ToolRun scan = RunOnLibrary({"scan", (root / "rips").string()});
    // With every rip read, the scan exits 0.
    EXPECT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_EQ(scan.out, "added 1, known 0, not read 0\n");

    const ToolRun missing = RunOnLibrary({"scan", (root / "nowhere").string()});
    // A missing folder fails with exit 1 and a line naming it, yet the closing count is still
    // printed, all zero.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find((root / "nowhere").string() + ": does not exist"), std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.out, "added 0, known 0, not read 0\n");

    const ToolRun usage = RunOnLibrary({"scan"});
    // Giving no folder at all is a usage error, exit 2.
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("scan needs at least one DIR"), std::string::npos) << usage.err;
}

}  // namespace
