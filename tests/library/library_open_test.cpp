/*
 * Drives the library's open paths against a temporary folder, with every message box recorded by
 * RecordingMessages instead of shown. LibraryOpen on absent files reports success yet leaves the
 * library closed. LibraryOpenOrCreate makes the .DAT and .IXC pair, reopens an existing pair with
 * its record count, refuses a pair it cannot open and reports files it cannot make. Each refusal
 * or failure shows exactly one box. The message sink is registered before LibraryStartup and
 * cleared only after LibraryShutdown, so no box raised in either goes to a sink that is gone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "library/library.h"
#include "library_fixture.h"
#include "store/record_store.h"

namespace {

// PathIn names a file inside the fixture's own temporary folder, so each test starts with no
// library files at all.
class LibraryOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        LibrarySetMessages(&messages);
        ASSERT_TRUE(LibraryStartup());
    }
    void TearDown() override {
        LibraryShutdown();
        LibrarySetMessages(nullptr);
    }
    std::string PathIn(const std::string& name) { return (folder.path() / name).string(); }

    TemporaryFolder folder;
    RecordingMessages messages;
};

TEST_F(LibraryOpening, MissingFilesAreNoFailureAndShowNothing) {
    // Missing files count as success for LibraryOpen: the call returns true, but the library stays
    // closed and the cause survives only as the last error code.
    EXPECT_TRUE(LibraryOpen(PathIn("PLAVONA")));
    EXPECT_FALSE(LibraryIsOpen());
    EXPECT_EQ(LibraryLastErrorCode(), kStoreFileNotFound);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LibraryOpening, StartUpCreatesMissingFilesAndOpensThem) {
    const LibraryOpenResult result = LibraryOpenOrCreate(PathIn("PLAVONA"));
    EXPECT_EQ(result.outcome, LibraryOpenOutcome::created);
    EXPECT_EQ(result.recordCount, 0);
    EXPECT_TRUE(LibraryIsOpen());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "PLAVONA.DAT"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "PLAVONA.IXC"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LibraryOpening, ExistingLibraryOpensWithItsRecordCount) {
    ASSERT_EQ(LibraryOpenOrCreate(PathIn("PLAVONA")).outcome, LibraryOpenOutcome::created);
    const DiscRecord disc = MakeDisc("Abba", "Gold", 3);
    ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
    LibraryClose();
    const LibraryOpenResult again = LibraryOpenOrCreate(PathIn("PLAVONA"));
    EXPECT_EQ(again.outcome, LibraryOpenOutcome::opened);
    EXPECT_EQ(again.recordCount, 1);
}

// Removing just the index file after a clean close is enough for a refusal with
// kStoreNotClosedProperly; the last check shows the refusal made no new index in its place.
TEST_F(LibraryOpening, OtherFailuresAreShownOnceAndRefuseTheLibrary) {
    // A data file without its index file cannot be opened.
    ASSERT_EQ(LibraryOpenOrCreate(PathIn("PLAVONA")).outcome, LibraryOpenOutcome::created);
    LibraryClose();
    std::filesystem::remove(folder.path() / "PLAVONA.IXC");
    const LibraryOpenResult result = LibraryOpenOrCreate(PathIn("PLAVONA"));
    EXPECT_EQ(result.outcome, LibraryOpenOutcome::refused);
    EXPECT_EQ(result.errorCode, kStoreNotClosedProperly);
    EXPECT_FALSE(LibraryIsOpen());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Unable to Open Plavona's audio CD database.  Error code 10010");
    EXPECT_EQ(messages.shown[0].caption, "Plavona Message");
    EXPECT_EQ(messages.shown[0].style, 0x2030u);
    // The data file was not replaced by a new library.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "PLAVONA.IXC"));
}

// The parent folder is never made, so creating the files fails; the box repeats whichever nonzero
// code the result carries.
TEST_F(LibraryOpening, FilesThatCannotBeMadeEndStartUpWithTheStopIcon) {
    const LibraryOpenResult result = LibraryOpenOrCreate(PathIn("missing-folder/PLAVONA"));
    EXPECT_EQ(result.outcome, LibraryOpenOutcome::creationFailed);
    EXPECT_FALSE(LibraryIsOpen());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Unable to create Plavona's audio CD database.  Error code " +
                                          std::to_string(result.errorCode));
    EXPECT_NE(result.errorCode, 0);
    EXPECT_EQ(messages.shown[0].style, 0x2010u);
}

// Nothing is opened in this test, so every call below sees a closed library; totalDiscs is preset
// to 77 to show that a refused computation writes nothing into its argument.
TEST_F(LibraryOpening, ClosedLibraryRefusesEveryOperationQuietly) {
    const DiscRecord disc = MakeDisc("Abba", "Gold", 2);
    EXPECT_FALSE(LibraryFindDisc(TrackTableOf(disc), 2).found);
    DiscRecord read;
    EXPECT_FALSE(LibraryReadDisc(1, read));
    LibraryStatistics statistics;
    statistics.totalDiscs = 77;
    EXPECT_FALSE(ComputeLibraryStatistics(statistics));
    EXPECT_EQ(statistics.totalDiscs, 77);  // left untouched
    EXPECT_EQ(LibraryRecordCount(), 0);
}

// Uses no fixture so that it owns both starts: a second LibraryStartup while the first is active
// is refused, and the one LibraryShutdown then ends the first.
TEST(LibraryStartup, SecondStartIsRefusedWithTheStopIcon) {
    RecordingMessages messages;
    LibrarySetMessages(&messages);
    ASSERT_TRUE(LibraryStartup());
    EXPECT_FALSE(LibraryStartup());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Not enough Heap space to open CD Database!  Free some memory and try again.");
    EXPECT_EQ(messages.shown[0].style, 0x2010u);
    LibraryShutdown();
    LibrarySetMessages(nullptr);
}

}  // namespace
