#include <gtest/gtest.h>

#include <fstream>

#include "library_fixture.h"
#include "store/library/library_export.h"
#include "store/library/library_import.h"
#include "store/library/library_store_calls.h"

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

TEST_F(ImportIntoLibrary, SameTracksUnderAnotherIdentityFormulaUpdateTheStoredDisc) {
    DiscRecord first;
    first.artist = "First";
    first.songCount = 1;
    first.songTable[0].times = {0, 2, 0, 9, 52, 29};
    DiscRecord second = first;
    second.artist = "Second";
    second.songTable[0].times = {0, 2, 0, 10, 1, 29};  // folds to the first's formula-2 key
    MustAdd(first);
    const int32_t n = MustAdd(second);  // filed under formula 3
    DiscRecord renamed = second;
    renamed.category = "Renamed";
    const std::filesystem::path file = folder.path() / "in.txt";
    // Another program wrote the disc under formula 2.
    std::ofstream(file, std::ios::binary)
        << ExportDiscText(MakeDiscIdentity(TrackTableOf(renamed), 1, 2), renamed);

    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 0);
    EXPECT_EQ(summary.updated, 1);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    EXPECT_EQ(read.category, "Renamed");
    EXPECT_EQ(LibraryRecordCount(), 2);
}

TEST_F(ImportIntoLibrary, FullDiskStopsTheImportOnceAndWhatWasStoredIsCommitted) {
    const std::filesystem::path file = folder.path() / "in.txt";
    {
        std::ofstream text(file, std::ios::binary);
        for (int i = 1; i <= 150; ++i) {
            const DiscRecord disc = MakeDisc("Artist", "Disc " + std::to_string(i), 3, i);
            text << ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), 3, 2), disc);
        }
    }
    ScopedLibraryStoreFaults faults;
    PlanLibraryStoreFault(LibraryStoreCall::insertRecord, 0, 130, kStoreDiskFull);
    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 129);
    EXPECT_EQ(summary.stoppedBy, kStoreDiskFull);
    EXPECT_GT(summary.stoppedAtLine, 1);
    EXPECT_TRUE(summary.problems.empty());
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(LibraryRecordCount(), 129);
    // Committed: the files say so without a close.
    std::ifstream data(libraryPath + ".DAT", std::ios::binary);
    char header[21] = {};
    data.read(header, sizeof header);
    EXPECT_EQ(header[20], 0) << "the not-closed mark is cleared by the commit";
    EXPECT_EQ(static_cast<unsigned char>(header[8]), 129);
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
