// The rips of a collection scanned into a library: each disc under the identity the virtual drive
// gives it, with the texts its rip says, a person's texts never overwritten, nothing added twice.
#include "rip_scan/library_scan.h"

#include <gtest/gtest.h>

#include <map>

#include "library/library.h"
#include "library/library_disc_facts.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "rip_scan/library_rip_locations.h"
#include "rip_scan/rip_locations.h"
#include "support/rip_layouts.h"

namespace {

namespace fs = std::filesystem;
using rip_layouts::Layout;

// Test double for the rip locations: it stores nothing, only records each rip under its identity
// key with blanks trimmed, so that a lookup by the trimmed identity the drive gives finds it. It
// answers true for every rip.
class RecordedLocations : public RipLocations {
  public:
    bool KeepRipLocation(const std::string& identityKey, const fs::path& rip) override {
        kept[TrimBlanks(identityKey)].push_back(rip);
        return true;
    }
    // Holds the rips for each trimmed identity key in the order they were offered. One identity
    // can collect several rips, as the original rip and its copy share a disc.
    std::map<std::string, std::vector<fs::path>> kept;
};

// Each test starts with the layouts written under rips and aside, and a library newly created at
// PLAVONA. The asserts in SetUp stop a test whose library did not start or already existed, so
// every count in the tests below starts from an empty library.
class LibraryScan : public ::testing::Test {
  protected:
    void SetUp() override {
        layouts = rip_layouts::WriteLayouts(temp.path() / "rips", temp.path() / "aside");
        ASSERT_TRUE(LibraryStartup());
        const LibraryOpenOutcome outcome =
            LibraryOpenOrCreate((temp.path() / "PLAVONA").string()).outcome;
        ASSERT_EQ(outcome, LibraryOpenOutcome::created);
    }
    void TearDown() override { LibraryShutdown(); }

    // Finds the places under rips and scans them all, in one call, with no progress callback. A
    // problem while finding places fails the test, but the scan still runs. With no locations
    // given, no rip location is recorded.
    ScanReport Scan(RipLocations* locations = nullptr) {
        const RipPlaces found = FindRipPlaces({temp.path() / "rips"});
        EXPECT_TRUE(found.problems.empty());
        return ScanRipsIntoLibrary(found.places, locations, nullptr);
    }
    // A layout's rip is the entry named after it directly under rips, which is the path
    // FindRipPlaces reports for it.
    fs::path Rip(const Layout& layout) const { return temp.path() / "rips" / layout.name; }

    // The stored disc that the player finds for the same disc in the drive, as it finds it.
    DiscRecord Stored(const rip_layouts::DriveDisc& drive) {
        // Looks the disc up by the drive's track table and track count, the way the player does.
        // The stored identity key is compared after TrimBlanks, because the key can be returned
        // with blanks.
        const LibraryFindResult found = LibraryFindDisc(drive.table, drive.tracks);
        EXPECT_TRUE(found.found) << drive.identity;
        EXPECT_EQ(TrimBlanks(found.identityKey), drive.identity);
        DiscRecord record;
        // The record is returned even when reading fails, so the later checks fail on its default
        // fields instead of stopping the test.
        EXPECT_TRUE(LibraryReadDisc(found.recordNumber, record));
        return record;
    }

    ScopedWindowsDirectory temp;
    // The layouts in the order WriteLayouts returns them. The tests rely on index 0 being the own
    // rip, 1 its copy "2-copy", 2 a disc they edit and 3 "4-tags".
    std::vector<Layout> layouts;
};

TEST_F(LibraryScan, StoresEachLayoutUnderTheDrivesIdentityWithItsTexts) {
    RecordedLocations locations;
    const ScanReport report = Scan(&locations);
    // Together these cover every read rip: 4 discs added, plus 1 known for the copy, which is
    // found after its original. The 2 unread rips are checked below.
    EXPECT_EQ(report.added, 4);  // the copy of our own rip is the same disc
    EXPECT_EQ(report.known, 1);
    EXPECT_EQ(report.stoppedBy, 0);
    EXPECT_EQ(LibraryRecordCount(), 4);
    // Keyed by path, so that each unread layout can be looked up by its rip. A rip reported twice
    // would collapse into one entry and fail the size check.
    std::map<fs::path, std::string> unread;
    for (const UnreadRip& rip : report.unread) {
        unread[rip.rip] = rip.reason;
    }
    EXPECT_EQ(unread.size(), 2u);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        if (!layout.read) {
            ASSERT_EQ(unread.count(Rip(layout)), 1u);
            // The reason only has to contain the layout's why text, not match it exactly.
            EXPECT_NE(unread[Rip(layout)].find(layout.why), std::string::npos)
                << unread[Rip(layout)];
            continue;
        }
        // A read layout must carry the identity the drive gives. An empty one would make the
        // lookups below meaningless.
        ASSERT_FALSE(layout.drive.identity.empty());
        const DiscRecord record = Stored(layout.drive);
        EXPECT_EQ(ShownText(record, kArtistField), layout.artist);
        EXPECT_EQ(ShownText(record, kTitleField), layout.title);
        EXPECT_EQ(ShownText(record, kCategoryField), layout.category);
        ASSERT_EQ(record.songCount, layout.songs.size());
        // The table is 1-based, so entries 1 to songCount are compared. The times are compared as
        // TimesText, so a mismatch prints readable times.
        for (int k = 1; k <= record.songCount; ++k) {
            EXPECT_EQ(rip_layouts::TimesText(TrackTableOf(record)[k]),
                      rip_layouts::TimesText(layout.drive.table[k]))
                << "song " << k;
        }
        // Song fields are numbered from 1, while layout.songs is 0-based, hence k - 1.
        for (size_t k = 1; k <= layout.songs.size(); ++k) {
            EXPECT_EQ(ShownText(record, SongField(static_cast<int>(k))), layout.songs[k - 1]);
        }
        // If the identity was never kept, operator[] makes an empty list here, so the find fails
        // as an expectation instead of crashing. The copy's rip lands in the same list as its
        // original.
        const std::vector<fs::path>& kept = locations.kept[layout.drive.identity];
        EXPECT_NE(std::find(kept.begin(), kept.end(), Rip(layout)), kept.end());
    }
}

// Scans, edits one disc as a person would, then scans again. Texts typed by the person stay,
// emptied texts are filled again from the rip, and the second scan adds no record.
TEST_F(LibraryScan, KeepsTypedTextsFillsOnlyEmptyOnesAndAddsNothingTheSecondTime) {
    Scan();
    const Layout& other = layouts[2];
    const LibraryFindResult found = LibraryFindIdentity(other.drive.identity);
    ASSERT_TRUE(found.found);
    DiscRecord old;
    ASSERT_TRUE(LibraryReadDisc(found.recordNumber, old));
    DiscRecord typed = old;
    SetRecordText(typed, kArtistField, "Виктор Цой");
    SetRecordText(typed, kTitleField, "");
    SetRecordText(typed, SongField(2), "My own title");
    SetRecordText(typed, SongField(3), "");
    // The update must be stored, or the second scan would only see the untouched record.
    ASSERT_TRUE(LibraryUpdateDisc(typed, old, found.recordNumber).stored);

    const ScanReport again = Scan();
    EXPECT_EQ(again.added, 0);
    // All five read rips, the copy included, are already in the library, so none is added and the
    // record count stays 4.
    EXPECT_EQ(again.known, 5);
    EXPECT_EQ(LibraryRecordCount(), 4);
    const DiscRecord now = Stored(other.drive);
    EXPECT_EQ(ShownText(now, kArtistField), "Виктор Цой");
    EXPECT_EQ(ShownText(now, kTitleField), other.title);  // emptied: filled again
    EXPECT_EQ(ShownText(now, SongField(2)), "My own title");
    EXPECT_EQ(ShownText(now, SongField(3)), other.songs[2]);
    int filled = 0;
    for (const ScannedDisc& disc : again.discs) {
        EXPECT_EQ(disc.as, ScannedAs::Known);
        filled += disc.filled ? 1 : 0;
    }
    // Only the edited disc had emptied texts to fill, namely its title and song 3, so exactly one
    // scanned disc reports filled.
    EXPECT_EQ(filled, 1);
}

// Each disc's facts hold its rip; the same disc found twice keeps the first rip while it is on
// disk; a rip moved since is followed to its new place, and the verdict of the old place dropped.
TEST_F(LibraryScan, KeepsWhereEachDiscsRipIsAndFollowsARipThatMoved) {
    // Unlike RecordedLocations, this is the library's own store of locations, kept in each disc's
    // facts.
    LibraryRipLocations locations;
    Scan(&locations);
    const Layout& own = layouts[0];
    // The loop below maps the copy to the own rip's path, so the copy must sit at index 1.
    ASSERT_EQ(layouts[1].name, "2-copy");
    for (const Layout& layout : layouts) {
        if (!layout.read) {
            continue;
        }
        SCOPED_TRACE(layout.name);
        DiscFacts facts;
        ASSERT_TRUE(LibraryDiscFactsOfIdentity(layout.drive.identity, facts));
        // The copy is the same disc, and the disc keeps the rip found first, so its sheet is the
        // own rip's path.
        EXPECT_EQ(facts.ripSheet, Rip(layout.name == "2-copy" ? own : layout).string());
        // Scanning alone records no verdict.
        EXPECT_EQ(facts.ripVerdict, "");
    }

    const Layout& tags = layouts[3];
    ASSERT_EQ(tags.name, "4-tags");
    // Both discs are given a verdict, so that the rescan shows whose verdict is dropped and whose
    // is kept.
    for (const Layout* layout : {&own, &tags}) {
        DiscFacts facts;
        ASSERT_TRUE(LibraryDiscFactsOfIdentity(layout->drive.identity, facts));
        facts.ripVerdict = "accurate";
        ASSERT_TRUE(LibraryKeepDiscFactsOfIdentity(layout->drive.identity, facts));
    }
    // After the rename the old place of the tags rip no longer exists on disk.
    fs::rename(Rip(tags), temp.path() / "rips" / "4-moved");
    const ScanReport again = Scan(&locations);
    EXPECT_EQ(again.added, 0);

    DiscFacts moved;
    ASSERT_TRUE(LibraryDiscFactsOfIdentity(tags.drive.identity, moved));
    // The disc follows its rip to the new place, and the verdict, which judged the old place, is
    // cleared.
    EXPECT_EQ(moved.ripSheet, (temp.path() / "rips" / "4-moved").string());
    EXPECT_EQ(moved.ripVerdict, "");
    DiscFacts stayed;
    ASSERT_TRUE(LibraryDiscFactsOfIdentity(own.drive.identity, stayed));
    // The own rip is still on disk, so finding its copy again replaces neither its place nor its
    // verdict.
    EXPECT_EQ(stayed.ripSheet, Rip(own).string());
    EXPECT_EQ(stayed.ripVerdict, "accurate");
}

// The callback runs once for each place found, always with the total number of places, and its
// last call reports done equal to total.
TEST_F(LibraryScan, TellsProgressOncePerRip) {
    const RipPlaces found = FindRipPlaces({temp.path() / "rips"});
    ASSERT_EQ(found.places.size(), layouts.size());
    std::vector<size_t> seen;
    ScanRipsIntoLibrary(found.places, nullptr, [&](size_t done, size_t total) {
        EXPECT_EQ(total, layouts.size());
        seen.push_back(done);
    });
    ASSERT_EQ(seen.size(), layouts.size());
    EXPECT_EQ(seen.back(), layouts.size());
}

}  // namespace
