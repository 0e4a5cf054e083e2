// The middle area shows one window at a time: the song list, the disks window or one of the three
// displays, with its Window item the only one checked and the Library popup usable exactly while
// the disks window shows.
#include "routing_fixture.h"

namespace {

using MiddleArea = CommandRouting;

TEST_F(MiddleArea, EachWindowItemTakesTheAreaAndIsTheOnlyOneChecked) {
    StartReady();
    ShowDisksWindow();
    const struct {
        int command;
        bool songs, disks, lines, wave, star;
    } cases[] = {
        {kLinesItem, false, false, true, false, false},
        // Wave while the lines show: the lines close.
        {kWaveItem, false, false, false, true, false},
        {kSongListItem, true, false, false, false, false},
        {kStarItem, false, false, false, false, true},
        {kDiskLibraryItem, false, true, false, false, false},
        {kWaveItem, false, false, false, true, false},
        {kDiskLibraryItem, false, true, false, false, false},
        {kSongListItem, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        window().RunCommand(c.command);
        EXPECT_EQ(songs_->Showing(), c.songs) << c.command;
        EXPECT_EQ(state().songListHidden, !c.songs) << c.command;
        EXPECT_EQ(disks_->Showing(), c.disks) << c.command;
        EXPECT_EQ(DisplayShown(DisplayKind::lines), c.lines) << c.command;
        EXPECT_EQ(DisplayShown(DisplayKind::wave), c.wave) << c.command;
        EXPECT_EQ(DisplayShown(DisplayKind::star), c.star) << c.command;
        EXPECT_EQ(CheckedWindowItems(), std::vector<int>{c.command}) << c.command;
        EXPECT_EQ(LibraryPopupEnabled(), c.disks) << c.command;
    }
}

TEST_F(MiddleArea, ChoosingTheDisplayShownAgainKeepsIt) {
    StartReady();
    window().RunCommand(kStarItem);
    window().RunCommand(kStarItem);
    EXPECT_TRUE(DisplayShown(DisplayKind::star));
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kStarItem});
}

TEST_F(MiddleArea, DiskLibrayWithAnEmptyLibrarySaysSoAndChangesNothing) {
    StartReady();
    window().RunCommand(kWaveItem);
    calls_.clear();
    window().RunCommand(kDiskLibraryItem);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Sorry, there are no disks in the CD Library.");
    EXPECT_EQ(boxes_.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes_.shown[0].style & MB_ICONMASK, unsigned{MB_ICONEXCLAMATION});
    EXPECT_FALSE(boxes_.shown[0].hasOwner);
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(disks_->Exists());
    EXPECT_TRUE(DisplayShown(DisplayKind::wave));
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kWaveItem});
    EXPECT_FALSE(LibraryPopupEnabled());
}

TEST_F(MiddleArea, SongListOnlyWithADisc) {
    StartReady();
    ShowDisksWindow();
    drive().Eject();
    Poll();
    ASSERT_FALSE(state().deviceOpen);
    window().RunCommand(kSongListItem);
    EXPECT_TRUE(disks_->Showing());
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kDiskLibraryItem});
}

// A disc's arrival rebuilds the window showing under the new title pane, which stays the only
// one checked.
TEST_F(MiddleArea, ADiscArrivingRebuildsTheDisplayShown) {
    StartReady();
    window().RunCommand(kLinesItem);
    drive().Eject();
    Poll();
    drive().Insert(drive().image());
    Poll();
    EXPECT_TRUE(DisplayShown(DisplayKind::lines));
    EXPECT_FALSE(songs_->Showing());
    EXPECT_EQ(CheckedWindowItems(), std::vector<int>{kLinesItem});
}

// The last disc deleted from the library: the disks window closes at the next tick, its item
// unchecked and the Library popup grayed.
TEST_F(MiddleArea, TheLibrarysLastDiscGoneTakesTheDisksWindowAndItsPopup) {
    StartReady();
    ShowDisksWindow();
    ASSERT_TRUE(LibraryPopupEnabled());
    const LibraryFindResult found = LibraryFindDisc(state().trackTable, state().tracksOnDisc);
    ASSERT_TRUE(found.found);
    DiscRecord record;
    ASSERT_TRUE(LibraryReadDisc(found.recordNumber, record));
    ASSERT_TRUE(LibraryDeleteDisc(record, found.recordNumber));
    state().recountPending = true;
    Ticks(1);
    EXPECT_FALSE(disks_->Exists());
    EXPECT_FALSE(LibraryPopupEnabled());
    EXPECT_FALSE(Checked(kDiskLibraryItem));
}

}  // namespace
