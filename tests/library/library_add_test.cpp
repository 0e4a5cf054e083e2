/*
 * Checks that adding a disc stores the record with one entry in each of four indexes: index 1
 * holds the identity key, and indexes 2 to 4 hold the sort keys. The disc must then be found by
 * its track table, both at once and after reopening. A refused add, or an add whose store step
 * fails, must leave the record count, every index and CheckOpenLibrary's findings as they were,
 * with one message shown. Faults are set up with PlanLibraryStoreFault or, for writes to the file,
 * with ScopedFileFaults.
 */
#include <gtest/gtest.h>

#include "library/library_check.h"
#include "library/library_store_calls.h"
#include "library_fixture.h"
#include "store/file_fault_injection.h"

namespace {

using LibraryAdd = LibraryTest;

TEST_F(LibraryAdd, StoredDiscIsFoundByItsTracksWithAllFourEntries) {
    const DiscRecord disc = MakeDisc("Abba", "Gold", 4);
    const LibraryAddResult added = LibraryAddDisc(disc, TrackTableOf(disc));
    ASSERT_TRUE(added.stored);
    EXPECT_EQ(added.recordCount, 1);

    const LibraryFindResult found = LibraryFindDisc(TrackTableOf(disc), 4);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.recordNumber, added.recordNumber);
    EXPECT_EQ(found.identityKey, MakeDiscIdentity(TrackTableOf(disc), 4, 2));
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(added.recordNumber, read));
    EXPECT_EQ(read, disc);
    // Indexes 2 to 4 each hold exactly the key MakeSortKey gives for that index, pointing at the
    // new record number.
    for (int k = 2; k <= 4; ++k) {
        const auto entries = Entries(k);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].first, MakeSortKey(disc, k));
        EXPECT_EQ(entries[0].second, added.recordNumber);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryAdd, UnknownDiscIsNotFound) {
    MustAdd(MakeDisc("Abba", "Gold", 4));
    const DiscRecord other = MakeDisc("Other", "Disc", 4, 1);
    const LibraryFindResult found = LibraryFindDisc(TrackTableOf(other), 4);
    // A disc that is not found gives record number -1 and an empty identity key.
    EXPECT_FALSE(found.found);
    EXPECT_EQ(found.recordNumber, -1);
    EXPECT_EQ(found.identityKey, "");
}

TEST_F(LibraryAdd, DiscIsFoundAgainAfterARestart) {
    const DiscRecord disc = MakeDisc("Abba", "Gold", 12, 3);
    const int32_t n = MustAdd(disc);
    // Reopening makes the find rely on what was written to the file, not on state held while the
    // library was open.
    Reopen();
    const LibraryFindResult found = LibraryFindDisc(TrackTableOf(disc), 12);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.recordNumber, n);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    EXPECT_EQ(read, disc);
}

TEST_F(LibraryAdd, TakenIdentityMovesToTheNextFormula) {
    const DiscRecord first = MakeDisc("First", "Pressing", 3);
    DiscRecord second = first;
    second.artist = "Second";
    MustAdd(first);
    const int32_t n = MustAdd(second);
    const auto identities = Entries(1);
    ASSERT_EQ(identities.size(), 2u);
    // The second disc has the same tracks as the first, so its formula-2 key is taken, and the
    // second identity entry is its formula-3 key.
    EXPECT_EQ(identities[1].first, MakeDiscIdentity(TrackTableOf(second), 3, 3));
    EXPECT_EQ(identities[1].second, n);
}

// Two different one-track discs whose times fold to the same formula-2 identity.
DiscRecord OneTrackDisc(const std::string& artist, TrackTimes times) {
    DiscRecord record;
    record.artist = artist;
    record.songCount = 1;
    record.songTable[0].times = times;
    return record;
}

TEST_F(LibraryAdd, DifferentDiscsFoldingAlikeGetDifferentFormulas) {
    // These times are chosen so that both discs fold to one formula-2 key, which the assertion
    // confirms before the adds.
    const DiscRecord first = OneTrackDisc("First", {0, 2, 0, 9, 52, 29});
    const DiscRecord second = OneTrackDisc("Second", {0, 2, 0, 10, 1, 29});
    ASSERT_EQ(MakeDiscIdentity(TrackTableOf(first), 1, 2),
              MakeDiscIdentity(TrackTableOf(second), 1, 2));
    const int32_t firstNumber = MustAdd(first);
    const int32_t secondNumber = MustAdd(second);
    EXPECT_EQ(
        Entries(1),
        (std::vector{std::make_pair(MakeDiscIdentity(TrackTableOf(first), 1, 2), firstNumber),
                     std::make_pair(MakeDiscIdentity(TrackTableOf(second), 1, 3), secondNumber)}));
    // Both can be deleted again, the second although its first key belongs to the other disc.
    EXPECT_TRUE(LibraryDeleteDisc(second, secondNumber));
    EXPECT_TRUE(LibraryDeleteDisc(first, firstNumber));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LibraryRecordCount(), 0);
}

TEST_F(LibraryAdd, FifthDiscWithTheSameTracksIsRefusedWithoutTrace) {
    const DiscRecord disc = MakeDisc("Same", "Tracks", 2);
    for (int i = 0; i < 4; ++i) {
        MustAdd(disc);
    }
    // After four copies with the same tracks, a fifth add is refused with one message, and the
    // count stays at 4.
    const LibraryAddResult fifth = LibraryAddDisc(disc, TrackTableOf(disc));
    EXPECT_FALSE(fifth.stored);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Plavona is unable to add this CD to it's audio CD database.");
    EXPECT_EQ(LibraryRecordCount(), 4);
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryAdd, FailedStepLeavesNoTraceOfTheDisc) {
    const struct {
        LibraryStoreCall call;
        int index;
        const char* message;
    } cases[] = {
        {LibraryStoreCall::insertRecord, 0,
         "Unable to add this CD to Plavona's audio CD database.  Error code 10075"},
        {LibraryStoreCall::insertEntry, 1,
         "Plavona is unable to add this CD to it's audio CD database."},
        {LibraryStoreCall::insertEntry, 2,
         "Plavona is unable to add this CD to it's audio CD database."},
        {LibraryStoreCall::insertEntry, 3,
         "Plavona is unable to add this CD to it's audio CD database."},
        {LibraryStoreCall::insertEntry, 4,
         "Plavona is unable to add this CD to it's audio CD database."},
    };
    const int32_t kept = MustAdd(MakeDisc("Kept", "Disc", 2, 9));
    for (const auto& c : cases) {
        messages.shown.clear();
        // Plans a disk-full failure for the given store call at the given index. A failure while
        // inserting the record shows the error code; a failure in any of the four entry inserts
        // shows the general message.
        PlanLibraryStoreFault(c.call, c.index, 1, kStoreDiskFull);
        const DiscRecord disc = MakeDisc("Lost", "Disc", 5, c.index + 1);
        EXPECT_FALSE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
        ASSERT_EQ(messages.shown.size(), 1u) << c.index;
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(messages.shown[0].caption, "Plavona Message");
        // Every failure shows the same caption and style, whichever step failed.
        EXPECT_EQ(messages.shown[0].style, 0x2030u);
        EXPECT_FALSE(LibraryFindDisc(TrackTableOf(disc), 5).found);
        EXPECT_EQ(LibraryRecordCount(), 1) << c.index;
        // Each index still holds just the kept disc's entry, so any entry written before the
        // failing step was taken back.
        for (int k = 1; k <= 4; ++k) {
            const auto entries = Entries(k);
            ASSERT_EQ(entries.size(), 1u) << "index " << k << " after fault in " << c.index;
            EXPECT_EQ(entries[0].second, kept);
        }
        EXPECT_TRUE(CheckOpenLibrary().empty());
    }
}

TEST_F(LibraryAdd, FullDiskReportsItsCodeAndLosesNothing) {
    const DiscRecord kept = MakeDisc("Kept", "Disc", 2, 9);
    MustAdd(kept);
    // Reopening afterwards means the failing writes can only touch the new disc's add.
    LibraryClose();  // make the kept disc durable before the disk fills
    ASSERT_TRUE(LibraryOpen(libraryPath));
    {
        ScopedFileFaults faults;
        FileFaultInjection::FailEveryWrite();
        const DiscRecord disc = MakeDisc("Lost", "Disc", 3, 4);
        EXPECT_FALSE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
    }
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].text,
              "Unable to add this CD to Plavona's audio CD database.  Error code 10075");
    // The kept disc is still there and still found by its tracks.
    EXPECT_EQ(LibraryRecordCount(), 1);
    EXPECT_TRUE(LibraryFindDisc(TrackTableOf(kept), 2).found);
}

}  // namespace
