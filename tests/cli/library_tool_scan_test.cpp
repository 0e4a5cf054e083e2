// scan as a person at a terminal uses it: a collection of rips in several layouts put into the
// library, one line for each rip not read, the closing count, and a second scan that adds nothing.
#include "library/record_texts.h"
#include "library_tool_fixture.h"
#include "support/rip_layouts.h"

namespace {

using LibraryToolScan = LibraryTool;

TEST_F(LibraryToolScan, AddsTheCollectionNamesWhatItCouldNotReadAndAddsNothingTheSecondTime) {
    const std::vector<rip_layouts::Layout> layouts =
        rip_layouts::WriteLayouts(root / "rips", root / "aside");
    const ToolRun first = RunOnLibrary({"scan", (root / "rips").string()});
    EXPECT_EQ(first.exitCode, 1) << first.err;
    EXPECT_EQ(first.out, "added 4, known 1, not read 2\n");
    for (const rip_layouts::Layout& layout : layouts) {
        if (!layout.read) {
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
        const LibraryFindResult found = LibraryFindIdentity(layouts[2].drive.identity);
        ASSERT_TRUE(found.found);
        DiscRecord old;
        ASSERT_TRUE(LibraryReadDisc(found.recordNumber, old));
        EXPECT_EQ(ShownText(old, kArtistField), layouts[2].artist);
        DiscRecord typed = old;
        SetRecordText(typed, kArtistField, "Typed Artist");
        ASSERT_TRUE(LibraryUpdateDisc(typed, old, found.recordNumber).stored);
    });
    const ToolRun second =
        RunOnLibrary({"scan", (root / "rips").string(), (root / "rips" / "3-other").string()});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(second.out, "added 0, known 5, not read 2\n");
    const ToolRun list = RunOnLibrary({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("Typed Artist\tГруппа крови\tPost-punk\t3\t"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("Café “Noir”\tPrix € 5\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Ærø Quartet\tMúsica nocturna\tJazz\t3\t"), std::string::npos)
        << list.out;
    EXPECT_EQ(list.out.find("Кино\t"), std::string::npos) << list.out;
}

TEST_F(LibraryToolScan, ExitsZeroWhenEveryRipWasReadAndRefusesMissingFolders) {
    rip_layouts::WriteFlac(root / "rips" / "a" / "01.flac", 588 * 300,
                           {"ALBUM=One", "TRACKNUMBER=1"});
    const ToolRun scan = RunOnLibrary({"scan", (root / "rips").string()});
    EXPECT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_EQ(scan.out, "added 1, known 0, not read 0\n");

    const ToolRun missing = RunOnLibrary({"scan", (root / "nowhere").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find((root / "nowhere").string() + ": does not exist"), std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.out, "added 0, known 0, not read 0\n");

    const ToolRun usage = RunOnLibrary({"scan"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("scan needs at least one DIR"), std::string::npos) << usage.err;
}

}  // namespace
