#include <gtest/gtest.h>

#include <fstream>

#include "library_fixture.h"
#include "store/library/library_export.h"
#include "store/library/library_import.h"

namespace {

using ImportIntoLibrary = LibraryTest;

TEST_F(ImportIntoLibrary, DiscFoldingLikeAStoredOneIsAddedNotWrittenOverIt) {
    DiscRecord stored;
    stored.artist = "Stored";
    stored.songCount = 1;
    stored.songTable[0].times = {0, 2, 0, 9, 52, 29};
    const int32_t n = MustAdd(stored);
    DiscRecord incoming = stored;
    incoming.artist = "Incoming";
    incoming.songTable[0].times = {0, 2, 0, 10, 1, 29};  // same formula-2 identity
    const std::filesystem::path file = folder.path() / "in.txt";
    std::ofstream(file, std::ios::binary)
        << ExportDiscText(MakeDiscIdentity(TrackTableOf(incoming), 1, 2), incoming);

    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.updated, 0);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    EXPECT_EQ(read, stored);
    EXPECT_EQ(LibraryRecordCount(), 2);
}

TEST_F(ImportIntoLibrary, UnreadableFileIsAnErrorAndChangesNothing) {
    ImportSummary summary;
    std::string error;
    EXPECT_FALSE(ImportLibraryText(folder.path() / "missing.txt", summary, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    EXPECT_EQ(LibraryRecordCount(), 0);
}

TEST_F(ImportIntoLibrary, ExportToAnUnwritablePlaceFailsAndKeepsNothingHalfWritten) {
    MustAdd(MakeDisc("Abba", "Gold", 2));
    std::string error;
    EXPECT_FALSE(ExportLibraryText(folder.path() / "no-such-folder" / "out.txt", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no-such-folder"));
}

TEST_F(ImportIntoLibrary, ExportOfAnEmptyLibraryIsAnEmptyFile) {
    const std::filesystem::path file = folder.path() / "empty.txt";
    std::ofstream(file) << "old contents";
    std::string error;
    ASSERT_TRUE(ExportLibraryText(file, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

}  // namespace
