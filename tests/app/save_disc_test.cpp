// Saving what the user typed about the disc: from Save Disk Info and from the question at Eject.
#include "library/library.h"
#include "player_fixture.h"

namespace {

// StartWithFields here hides the base version that takes times, starting every test with two
// 20-second tracks and editable fields. The Poll lets the player read the disc before a test edits
// the fields.
class SaveDisc : public PlayerScenario {
  protected:
    void StartWithFields() {
        PlayerScenario::StartWithFields("0:20.00,0:20.00");
        Poll();
    }
};

TEST_F(SaveDisc, SaveDiskInfoWithAnEmptyArtistSaysSoAndSavesNothing) {
    StartWithFields();
    // An artist of spaces only counts as empty.
    pane_->artist = "   ";
    pane_->title = "Kind of Blue";
    window().RunCommand(kSaveDiskInfoItem);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "You need to enter at least the Artist's name to save the disk");
    EXPECT_EQ(boxes_.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_OK | MB_ICONINFORMATION});
    EXPECT_EQ(state().libraryRecordCount, 0);
}

TEST_F(SaveDisc, SaveDiskInfoStoresTheDiscAndItIsFoundWhenItComesBack) {
    StartWithFields();
    pane_->artist = "Miles Davis";
    pane_->title = "Kind of Blue";
    songs_->titles[0] = "So What";
    window().RunCommand(kSaveDiskInfoItem);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(state().libraryRecordCount, 1);

    // Ejecting clears the record, and reinserting the same image looks the disc up again. The
    // second track starts at 22 seconds: 2 seconds of lead plus the first track's 20.
    drive().Eject();
    Poll();
    EXPECT_EQ(window().Record().artist, "");
    drive().Insert(drive().image());
    Poll();
    EXPECT_EQ(window().Record().artist, "Miles Davis");
    EXPECT_EQ(window().Record().songTable[0].songTitle, "So What");
    EXPECT_EQ(window().Record().songTable[1].times.startSec, 22);

    window().RunCommand(kPlayButton);
    Poll();
    EXPECT_EQ(Caption(), "Plavona Playing Miles Davis");
}

// A start after a session that saved discs does not read every record of the library again: the
// player's own sound saves keep the data file known clean.
TEST_F(SaveDisc, AStartAfterSavingDoesNotReadTheWholeLibraryAgain) {
    StartWithFields();
    pane_->artist = "Miles Davis";
    window().RunCommand(kSaveDiskInfoItem);
    uint64_t scans = LibraryRecordScans();
    Restart(EditableFields());
    Poll();
    // The first restart reads the library that the first start made once; after the second save, a
    // restart reads no records at all.
    EXPECT_EQ(LibraryRecordScans() - scans, 1U)
        << "the library made at the first start is read once";
    ASSERT_EQ(pane_->artist, "Miles Davis");
    pane_->title = "Kind of Blue";
    window().RunCommand(kSaveDiskInfoItem);
    EXPECT_TRUE(boxes_.shown.empty());

    scans = LibraryRecordScans();
    Restart(EditableFields());
    Poll();
    EXPECT_EQ(LibraryRecordScans(), scans);
    EXPECT_EQ(state().libraryRecordCount, 1);
    EXPECT_EQ(pane_->title, "Kind of Blue");
}

TEST_F(SaveDisc, EjectWithAChangedSongAndNoNeitherSavesNorStays) {
    StartWithFields();
    songs_->titles[0] = "So What";
    // Answering No neither saves nor keeps the disc: the eject still goes ahead.
    boxes_.answer = [](const RecordedMessageBox&) { return IDNO; };
    window().RunCommand(kEjectButton);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Save changed Song Titles information?");
    EXPECT_EQ(state().libraryRecordCount, 0);
    EXPECT_FALSE(state().deviceOpen);
    Poll();
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
}

TEST_F(SaveDisc, AThirtyCharacterArtistShownCutTo29IsNoChange) {
    StartWithFields();
    pane_->artist = "The Thirty Character Artist Nm";
    ASSERT_EQ(pane_->artist.size(), 30u);
    window().RunCommand(kSaveDiskInfoItem);
    drive().Eject();
    Poll();
    drive().Insert(drive().image());
    Poll();
    // The 30-character artist comes back cut to 29. The field then matches the saved record, so
    // CanClose asks nothing.
    EXPECT_EQ(pane_->artist, "The Thirty Character Artist N");
    EXPECT_TRUE(window().CanClose());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SaveDisc, EjectWithUnchangedFieldsAsksNothing) {
    StartWithFields();
    // The fields were never edited, so the eject asks no question.
    window().RunCommand(kEjectButton);
    EXPECT_TRUE(boxes_.shown.empty());
    Poll();
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
}

}  // namespace
