// Each rip read as the disc the virtual drive makes of the same sheet: the same track table,
// track for track, whether the rip has a sheet or only its per-track files.
#include "rip_scan/rip_disc.h"

#include <gtest/gtest.h>

#include "support/rip_layouts.h"

namespace {

namespace fs = std::filesystem;

// Reads each layout's place as a disc and compares it with what the drive reads for the same
// sheet. For per-track files, the sheet made for them is also written out and read in the drive,
// and it must give the same table.
TEST(RipDisc, EachLayoutHasTheTrackTableTheDriveReads) {
    ScopedWindowsDirectory temp;
    const std::vector<rip_layouts::Layout> layouts =
        rip_layouts::WriteLayouts(temp.path() / "rips", temp.path() / "aside");
    const RipPlaces found = FindRipPlaces({temp.path() / "rips"});
    ASSERT_EQ(found.places.size(), layouts.size());
    for (size_t i = 0; i < layouts.size(); ++i) {
        const rip_layouts::Layout& layout = layouts[i];
        SCOPED_TRACE(layout.name);
        // Places come in the layouts' order and are named after them, which is why the loop pairs
        // them by index.
        ASSERT_EQ(found.places[i].path, temp.path() / "rips" / layout.name);
        const RipDiscResult read = ReadRipDisc(found.places[i]);
        if (!layout.read) {
            EXPECT_FALSE(read.disc);
            // An unread layout gives no disc, and the error need only contain the layout's why
            // text.
            EXPECT_NE(read.error.find(layout.why), std::string::npos) << read.error;
            continue;
        }
        ASSERT_TRUE(read.disc) << read.error;
        ASSERT_EQ(TrackCountOfToc(read.disc->toc), layout.drive.tracks);
        const TrackTable table = TrackTableOfToc(read.disc->toc);
        for (int k = 1; k <= layout.drive.tracks; ++k) {
            EXPECT_EQ(rip_layouts::TimesText(table[k]),
                      rip_layouts::TimesText(layout.drive.table[k]))
                << "track " << k;
        }
        // Files without a sheet go into the drive through the sheet made for them.
        const std::string sheet = TrackFilesSheet(*read.disc);
        // A made sheet exists exactly for rips without their own sheet, that is for the track
        // files kind.
        EXPECT_EQ(sheet.empty(), found.places[i].kind == RipKind::Sheet);
        if (!sheet.empty()) {
            // Named by index, so each made sheet gets a file of its own.
            const fs::path made = temp.path() / "made" / (std::to_string(i) + ".cue");
            rip_layouts::WriteBytes(made, sheet);
            const rip_layouts::DriveDisc drive = rip_layouts::ReadInDrive(made);
            ASSERT_EQ(drive.tracks, layout.drive.tracks) << sheet;
            for (int k = 1; k <= drive.tracks; ++k) {
                EXPECT_EQ(rip_layouts::TimesText(drive.table[k]),
                          rip_layouts::TimesText(layout.drive.table[k]))
                    << "track " << k << " of the made sheet";
            }
        }
    }
}

// One file has no TRACKNUMBER, so the two files are ordered by name: 1.flac comes first even
// though 2.flac says it is track 1.
TEST(RipDisc, PerTrackFilesWithoutNumbersGoByName) {
    ScopedWindowsDirectory temp;
    const fs::path folder = temp.path() / "rip";
    // At 588 samples per CD frame this is 10 frames. The file written next is 20 frames.
    rip_layouts::WriteFlac(folder / "2.flac", 588 * 10, {"TITLE=two", "TRACKNUMBER=1"});
    rip_layouts::WriteFlac(folder / "1.flac", 588 * 20, {"TITLE=one"});  // no number
    const RipDiscResult read =
        ReadRipDisc({RipKind::TrackFiles, folder, {folder / "1.flac", folder / "2.flac"}});
    ASSERT_TRUE(read.disc) << read.error;
    EXPECT_EQ(read.disc->songs, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(read.disc->toc.tracks.size(), 2u);
    // The trace: track 1 starts at frame 150 and lasts 20 frames, track 2 starts at 150 + 20 =
    // 170, and the lead-out is at 170 + 10 = 180.
    EXPECT_EQ(read.disc->toc.tracks[0].start, 150);
    EXPECT_EQ(read.disc->toc.tracks[0].length, 20);
    EXPECT_EQ(read.disc->toc.tracks[1].start, 170);
    EXPECT_EQ(read.disc->toc.leadOut, 180);
}

// "1/2" and "01" both count as disc 1, so a and b form one disc. Adding c, which is disc 2, makes
// the read fail and name both numbers.
TEST(RipDisc, RefusesAFolderHoldingSeveralDiscsOfASet) {
    ScopedWindowsDirectory temp;
    const fs::path folder = temp.path() / "set";
    rip_layouts::WriteFlac(folder / "a.flac", 588 * 10, {"TRACKNUMBER=1", "DISCNUMBER=1/2"});
    rip_layouts::WriteFlac(folder / "b.flac", 588 * 10, {"TRACKNUMBER=2", "DISCNUMBER=01"});
    rip_layouts::WriteFlac(folder / "c.flac", 588 * 10, {"TRACKNUMBER=1", "DISCNUMBER=2/2"});
    RipPlace place{RipKind::TrackFiles, folder, {folder / "a.flac", folder / "b.flac"}};
    EXPECT_TRUE(ReadRipDisc(place).disc);  // one disc, however its number is written
    place.files.push_back(folder / "c.flac");
    const RipDiscResult read = ReadRipDisc(place);
    EXPECT_FALSE(read.disc);
    EXPECT_NE(read.error.find("more than one disc (DISCNUMBER 1 and 2)"), std::string::npos)
        << read.error;
}

}  // namespace
