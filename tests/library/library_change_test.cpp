/*
 * Tests of changing and deleting discs, each run on the fresh library that the LibraryTest fixture
 * opens. Each test stores discs with MustAdd and may plan a store fault on one call and one index
 * with PlanLibraryStoreFault. It then checks the result, the recorded messages, the entries of
 * indexes 1 to 4 through Entries, and CheckOpenLibrary. Index 1 holds disc identities built from
 * the track table, and the other indexes hold keys made by MakeSortKey. Tests that leave a
 * half-done change on purpose clear expectSoundLibrary, so the fixture's closing check is skipped.
 */
#include <gtest/gtest.h>

#include "library/library_check.h"
#include "library/library_store_calls.h"
#include "library_fixture.h"

namespace {

using LibraryUpdate = LibraryTest;
using LibraryDelete = LibraryTest;

TEST_F(LibraryUpdate, ChangedSortKeysMoveAndTheIdentityStays) {
    const DiscRecord old = MakeDisc("Abba", "Gold", 3);
    const int32_t n = MustAdd(old);
    MustAdd(MakeDisc("Beatles", "Help", 2, 1));
    DiscRecord changed = old;
    changed.artist = "Zappa";
    changed.purchaseNote = "Changed";
    // Only the artist and the note change and the track table stays the same, so the identity
    // entries in index 1 must come through the update untouched.
    const auto identitiesBefore = Entries(1);

    // The old record is passed beside the changed one, so the update can remove the entries made
    // from the old keys.
    const LibraryUpdateResult result = LibraryUpdateDisc(changed, old, n);
    ASSERT_TRUE(result.stored);
    EXPECT_EQ(result.recordCount, 2);
    EXPECT_EQ(Entries(1), identitiesBefore);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    EXPECT_EQ(read, changed);
    const auto byArtist = Entries(2);
    ASSERT_EQ(byArtist.size(), 2u);
    EXPECT_EQ(byArtist[1], std::make_pair(MakeSortKey(changed, 2), n));  // now after Beatles
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryUpdate, FailedInsertionPutsTheOldEntryBack) {
    const DiscRecord old = MakeDisc("Abba", "Gold", 3);
    const int32_t n = MustAdd(old);
    DiscRecord changed = old;
    changed.title = "Silver";
    // The insertion into index 3 fails with kStoreDiskFull, and the assertions below show the
    // update putting the old entry back there.
    PlanLibraryStoreFault(LibraryStoreCall::insertEntry, 3, 1, kStoreDiskFull);
    // Index 2 ends on the new key while indexes 3 and 4 hold the old ones, which the closing check
    // would report.
    expectSoundLibrary = false;

    EXPECT_FALSE(LibraryUpdateDisc(changed, old, n).stored);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Unable to modify this CD in Plavona's audio CD database.  Error code 10075");
    // The style is compared as the exact value the update passes to Show.
    EXPECT_EQ(messages.shown[0].style, 0x2030u);
    // Index 2 was changed before the failure, index 3 has its old entry again, index 4 was not
    // reached: the disc is still in every sort order.
    EXPECT_EQ(Entries(2), (std::vector{std::make_pair(MakeSortKey(changed, 2), n)}));
    EXPECT_EQ(Entries(3), (std::vector{std::make_pair(MakeSortKey(old, 3), n)}));
    EXPECT_EQ(Entries(4), (std::vector{std::make_pair(MakeSortKey(old, 4), n)}));
}

TEST_F(LibraryUpdate, FailedWriteChangesNothing) {
    const DiscRecord old = MakeDisc("Abba", "Gold", 3);
    const int32_t n = MustAdd(old);
    DiscRecord changed = old;
    changed.artist = "Other";
    // Record calls take 0 where entry calls take an index. A failed write must leave the stored
    // record as it was and the indexes consistent, so the closing check still runs.
    PlanLibraryStoreFault(LibraryStoreCall::writeRecord, 0, 1, kStoreDriveNotReady);
    EXPECT_FALSE(LibraryUpdateDisc(changed, old, n).stored);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Unable to modify this CD in Plavona's audio CD database.  Error code 10110");
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    EXPECT_EQ(read, old);
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryUpdate, FailedRemovalKeepsTheOldEntrySilently) {
    const DiscRecord old = MakeDisc("Abba", "Gold", 3);
    const int32_t n = MustAdd(old);
    DiscRecord changed = old;
    changed.artist = "Other";
    PlanLibraryStoreFault(LibraryStoreCall::removeEntry, 2, 1, kStoreDiskFull);
    expectSoundLibrary = false;  // index 2 keeps the old artist by design
    // A failed removal of an old entry does not fail the update: it still reports stored and shows
    // no message.
    EXPECT_TRUE(LibraryUpdateDisc(changed, old, n).stored);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Entries(2), (std::vector{std::make_pair(MakeSortKey(old, 2), n)}));
    EXPECT_EQ(Entries(3), (std::vector{std::make_pair(MakeSortKey(changed, 3), n)}));
}

TEST_F(LibraryDelete, RemovesTheRecordAndItsFourEntries) {
    const DiscRecord kept = MakeDisc("Kept", "Disc", 2, 5);
    const int32_t keptNumber = MustAdd(kept);
    const DiscRecord disc = MakeDisc("Gone", "Disc", 4);
    const int32_t n = MustAdd(disc);
    // Two discs are stored so the test can show that deleting one leaves the other's entry in all
    // four indexes.
    EXPECT_TRUE(LibraryDeleteDisc(disc, n));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LibraryRecordCount(), 1);
    // The deleted disc is looked up by its track table and song count and must no longer be found.
    EXPECT_FALSE(LibraryFindDisc(TrackTableOf(disc), 4).found);
    for (int k = 1; k <= 4; ++k) {
        const auto entries = Entries(k);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].second, keptNumber);
    }
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryDelete, RecordMarkedAsRemovedIsRefusedQuietly) {
    DiscRecord disc = MakeDisc("Abba", "Gold", 2);
    const int32_t n = MustAdd(disc);
    // The mark is set only on the caller's copy, and the stored record keeps a zero mark. The
    // delete still refuses without a message, and the disc stays findable.
    disc.deletedMark = 0x00000100;
    EXPECT_FALSE(LibraryDeleteDisc(disc, n));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LibraryRecordCount(), 1);
    EXPECT_TRUE(LibraryFindDisc(TrackTableOf(disc), 2).found);
}

TEST_F(LibraryDelete, DiscUnderALaterFormulaCanBeDeleted) {
    const DiscRecord first = MakeDisc("First", "Pressing", 3);
    DiscRecord second = first;
    second.artist = "Second";
    const int32_t firstNumber = MustAdd(first);
    // Both discs share one track table. Deleting the second must remove only its own entry,
    // leaving index 1 with the first disc's identity.
    const int32_t secondNumber = MustAdd(second);
    EXPECT_TRUE(LibraryDeleteDisc(second, secondNumber));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(
        Entries(1),
        (std::vector{std::make_pair(MakeDiscIdentity(TrackTableOf(first), 3, 2), firstNumber)}));
    EXPECT_TRUE(CheckOpenLibrary().empty());
}

TEST_F(LibraryDelete, DiscNotInTheLibraryShowsTheDeleteMessage) {
    const DiscRecord stored = MakeDisc("Stored", "Disc", 2);
    const int32_t n = MustAdd(stored);
    const DiscRecord stranger = MakeDisc("Stranger", "Disc", 3, 2);
    // The stranger's fields do not match record n, so the delete is refused with a message and the
    // stored disc stays.
    EXPECT_FALSE(LibraryDeleteDisc(stranger, n));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Unable to delete this CD from Plavona's audio CD database.  Error code 10200");
    EXPECT_EQ(LibraryRecordCount(), 1);
}

TEST_F(LibraryDelete, FailedEntryRemovalShowsTheDeleteMessageWithItsCode) {
    for (int index = 1; index <= 4; ++index) {
        // Cleared so that each round counts only the message of its own delete.
        messages.shown.clear();
        // Using the index as the seed gives every round a disc with its own tracks, stored as a
        // new record beside those of earlier rounds.
        const DiscRecord disc = MakeDisc("Disc", std::to_string(index), 2, index);
        const int32_t n = MustAdd(disc);
        // Fails the removal from index `index`, so each of the four indexes gets its turn as the
        // one that fails.
        PlanLibraryStoreFault(LibraryStoreCall::removeEntry, index, 1, kStoreDiskFull);
        EXPECT_FALSE(LibraryDeleteDisc(disc, n));
        ASSERT_EQ(messages.shown.size(), 1u) << index;
        EXPECT_EQ(messages.shown[0].text,
                  "Unable to delete this CD from Plavona's audio CD database.  Error code 10075");
        DiscRecord read;
        EXPECT_TRUE(LibraryReadDisc(n, read));
        EXPECT_EQ(read.deletedMark, 0u);  // the record itself stays
    }
    expectSoundLibrary = false;  // entries removed before each failure stay removed
}

TEST_F(LibraryDelete, FailedRecordRemovalIsFalseWithoutAMessage) {
    const DiscRecord disc = MakeDisc("Abba", "Gold", 2);
    const int32_t n = MustAdd(disc);
    // The record removal is the call that fails, so the delete returns false with no message and
    // the count still reads 1.
    PlanLibraryStoreFault(LibraryStoreCall::removeRecord, 0, 1, kStoreDiskFull);
    EXPECT_FALSE(LibraryDeleteDisc(disc, n));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LibraryRecordCount(), 1);
    expectSoundLibrary = false;  // the record outlives its entries; check reports it
}

using LibraryStatisticsOfStore = LibraryTest;

TEST_F(LibraryStatisticsOfStore, CountsEveryLiveDisc) {
    const DiscRecord a = MakeDisc("A", "One", 2, 1);
    const DiscRecord b = MakeDisc("B", "Two", 3, 2);
    MustAdd(a);
    const int32_t gone = MustAdd(MakeDisc("C", "Gone", 4, 3));
    MustAdd(b);
    // MakeDisc with the same arguments builds an equal record, so a fresh one can be passed to the
    // delete.
    ASSERT_TRUE(LibraryDeleteDisc(MakeDisc("C", "Gone", 4, 3), gone));
    LibraryStatistics statistics;
    ASSERT_TRUE(ComputeLibraryStatistics(statistics));
    // The builder is fed only the two live discs. Finish gets their count, 2, and gives the values
    // the store's computation must match.
    LibraryStatisticsBuilder expected;
    expected.Add(a);
    expected.Add(b);
    const LibraryStatistics want = expected.Finish(2);
    EXPECT_EQ(statistics.totalDiscs, 2);
    // The two live discs have 2 and 3 songs: 2 + 3 = 5.
    EXPECT_EQ(statistics.totalSongs, 5.0);
    EXPECT_DOUBLE_EQ(statistics.totalCost, a.cost + b.cost);
    EXPECT_EQ(statistics.averageDiscLength, want.averageDiscLength);
    EXPECT_EQ(statistics.longestSong, want.longestSong);
    EXPECT_NE(statistics.longestSong, "00:00");
}

}  // namespace

namespace {

using LibraryAtScale = LibraryTest;

TEST_F(LibraryAtScale, ManyAddsChangesAndDeletesKeepTheLibrarySound) {
    std::vector<std::pair<DiscRecord, int32_t>> stored;
    for (int i = 0; i < 400; ++i) {
        const DiscRecord disc = MakeDisc("Artist " + std::to_string(i % 37),
                                         "Title " + std::to_string(i), 1 + i % 20, i);
        stored.emplace_back(disc, MustAdd(disc));
    }
    for (std::size_t i = 0; i < stored.size(); i += 3) {
        DiscRecord changed = stored[i].first;
        changed.category = "Changed " + std::to_string(i % 5);
        // Every third disc, starting at 0, gets a new category. Each update must pass the record
        // as it is currently stored.
        ASSERT_TRUE(LibraryUpdateDisc(changed, stored[i].first, stored[i].second).stored);
        // Kept in step because a later delete of an odd position, such as 3, must pass the changed
        // record or be refused.
        stored[i].first = changed;
    }
    for (std::size_t i = 1; i < stored.size(); i += 2) {
        // Odd positions 1, 3, …, 399 are deleted: 200 deletes, leaving 200 records.
        ASSERT_TRUE(LibraryDeleteDisc(stored[i].first, stored[i].second)) << i;
    }
    EXPECT_EQ(LibraryRecordCount(), 200);
    // The lookups below run on the library as read back from its files.
    Reopen();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const DiscRecord& disc = stored[i].first;
        const LibraryFindResult found = LibraryFindDisc(TrackTableOf(disc), disc.songCount);
        // Even positions must still be found, and odd ones must not.
        EXPECT_EQ(found.found, i % 2 == 0) << i;
    }
    // Index 4 must hold exactly one entry for each remaining disc.
    EXPECT_EQ(Entries(4).size(), 200u);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace

// A window that keeps a list drawn from the library draws it again when the count has moved.
TEST_F(LibraryUpdate, EveryChangeMovesTheChangeCountAndReadsDoNot) {
    const int32_t n = MustAdd(MakeDisc("Miles", "Blue", 3));
    // Taken after the add; the read and the walk below must leave it unchanged.
    uint64_t count = LibraryChangeCount();
    DiscRecord record;
    ASSERT_TRUE(LibraryReadDisc(n, record));
    LibraryWalkIndex(kArtistIndex, [](const std::string&, int32_t) { return true; });
    EXPECT_EQ(LibraryChangeCount(), count);

    DiscRecord renamed = record;
    renamed.artist = "Miles Davis";
    ASSERT_TRUE(LibraryUpdateDisc(renamed, record, n).stored);
    // The update, the add, the delete and the reopen must each move the count past its last
    // reading.
    EXPECT_GT(LibraryChangeCount(), count);
    count = LibraryChangeCount();
    MustAdd(MakeDisc("Nina", "Wild", 4, 1));
    EXPECT_GT(LibraryChangeCount(), count);
    count = LibraryChangeCount();
    ASSERT_TRUE(LibraryDeleteDisc(renamed, n));
    EXPECT_GT(LibraryChangeCount(), count);
    count = LibraryChangeCount();
    Reopen();
    EXPECT_GT(LibraryChangeCount(), count);
}
