// Where the rips are: sheets, and folders of FLAC files without a sheet; folders that cannot be
// read are named.
#include "rip_scan/rip_places.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_windows_directory.h"

namespace {

namespace fs = std::filesystem;

// Makes any missing parent folders and writes a single byte. The byte is not valid audio, and
// FindRipPlaces finds the places anyway.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// In a, the FLAC beside the sheet belongs to that sheet and is no disc of its own. In b, each
// sheet is a disc. In c, a folder without a sheet becomes a track files place, its FLAC files in
// name order whatever the case of their extension, with the jpg left out. In d, there is nothing
// to find.
TEST(RipPlaces, SheetsTakeTheirFolderAndFlacFoldersWithoutOneAreDiscs) {
    ScopedWindowsDirectory temp;
    const fs::path root = temp.path();
    Touch(root / "a" / "disc.CUE");
    Touch(root / "a" / "01.flac");  // the sheet's
    Touch(root / "b" / "cd1.cue");
    Touch(root / "b" / "cd2.cue");
    Touch(root / "c" / "02 two.FLAC");
    Touch(root / "c" / "01 one.flac");
    Touch(root / "c" / "cover.jpg");
    Touch(root / "d" / "notes.txt");
    // Folder c is reached both through root and directly, yet it yields one place, which gives 4
    // in all. The missing folder becomes the only problem.
    const RipPlaces found = FindRipPlaces({root, root / "c", root / "missing"});
    ASSERT_EQ(found.places.size(), 4u);
    EXPECT_EQ(found.places[0].kind, RipKind::Sheet);
    EXPECT_EQ(found.places[0].path, root / "a" / "disc.CUE");
    EXPECT_EQ(found.places[1].path, root / "b" / "cd1.cue");
    EXPECT_EQ(found.places[2].path, root / "b" / "cd2.cue");
    EXPECT_EQ(found.places[3].kind, RipKind::TrackFiles);
    EXPECT_EQ(found.places[3].path, root / "c");
    EXPECT_EQ(found.places[3].files,
              (std::vector<fs::path>{root / "c" / "01 one.flac", root / "c" / "02 two.FLAC"}));
    ASSERT_EQ(found.problems.size(), 1u);
    EXPECT_EQ(found.problems[0].path, root / "missing");
}

}  // namespace
