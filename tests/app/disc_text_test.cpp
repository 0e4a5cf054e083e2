// A disc's own CD-Text in the title pane and the song list when the library does not know it.
#include "player_fixture.h"

namespace {

class DiscText : public PlayerScenario {
  protected:
    // An empty drive, then a disc whose sheet names it (UTF-8, as rippers write it).
    void InsertTextDisc() {
        StartWithFields("");
        drive().Insert(drive().MakeImageWithText("TEXT.cue", "0:20.00,0:20.00,0:10.00",
                                                 "Ærø Quartet", "Live in Köln €",
                                                 {"Première", "Zweite ✓"}));
        Poll();
        ASSERT_TRUE(pane_->exists);
    }
};

TEST_F(DiscText, ADiscNotInTheLibraryShowsItsCdTextAsItIs) {
    InsertTextDisc();
    EXPECT_EQ(pane_->artist, "Ærø Quartet");
    EXPECT_EQ(pane_->title, "Live in Köln €");
    EXPECT_EQ(songs_->titles[0], "Première");
    EXPECT_EQ(songs_->titles[1], "Zweite ✓");  // no Windows-1252 byte, shown all the same
    EXPECT_EQ(songs_->titles[2], "");
    // Shown, not saved: the library has nothing and the record is empty.
    EXPECT_EQ(state().libraryRecordCount, 0);
    EXPECT_EQ(window().Record().artist, "");
}

TEST_F(DiscText, SaveDiskInfoPutsTheTextsInTheLibraryAndTheyComeBackFromIt) {
    InsertTextDisc();
    window().RunCommand(kSaveDiskInfoItem);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(state().libraryRecordCount, 1);
    EXPECT_EQ(window().Record().artist, "\xC6r\xF8 Quartet");
    EXPECT_EQ(window().Record().songTable[0].songTitle, "Premi\xE8re");
    // The record's field holds the check mark's name; the library keeps the original.
    EXPECT_EQ(window().Record().songTable[1].songTitle, "Zweite Check Mark");

    // Back again, the disc is the library's: nothing left to offer for saving.
    drive().Eject();
    Poll();
    pane_->artist = songs_->titles[0] = "";
    drive().Insert(drive().windowsDirectory() / "TEXT.cue");
    Poll();
    EXPECT_EQ(pane_->artist, "Ærø Quartet");
    EXPECT_EQ(songs_->titles[0], "Première");
    EXPECT_EQ(songs_->titles[1], "Zweite ✓");
    EXPECT_TRUE(window().CanClose());  // nothing changed against the library
}

TEST_F(DiscText, TheLibrarysTextsWinOverTheDiscsOwn) {
    InsertTextDisc();
    pane_->artist = "My Name For Them";
    songs_->titles[0] = "First";
    window().RunCommand(kSaveDiskInfoItem);
    drive().Eject();
    Poll();
    drive().Insert(drive().windowsDirectory() / "TEXT.cue");
    Poll();
    EXPECT_EQ(pane_->artist, "My Name For Them");
    EXPECT_EQ(pane_->title, "Live in Köln €");
    EXPECT_EQ(songs_->titles[0], "First");
    EXPECT_EQ(songs_->titles[1], "Zweite ✓");
}

TEST_F(DiscText, EjectOffersTheTextsForSavingAndNoSavesNothing) {
    InsertTextDisc();
    boxes_.answer = [](const RecordedMessageBox&) { return IDNO; };
    window().RunCommand(kEjectButton);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(state().libraryRecordCount, 0);
}

TEST_F(DiscText, ADiscWithoutCdTextShowsEmptyFields) {
    StartWithFields("0:20.00,0:20.00");
    Poll();
    ASSERT_TRUE(pane_->exists);
    EXPECT_EQ(pane_->artist, "");
    EXPECT_EQ(pane_->title, "");
    EXPECT_EQ(songs_->titles[0], "");
    EXPECT_TRUE(window().CanClose());
}

}  // namespace
