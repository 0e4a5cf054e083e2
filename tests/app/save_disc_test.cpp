// Saving what the user typed about the disc: from Save Disk Info and from the question at Eject.
#include "player_fixture.h"

namespace {

// A disk title pane and song list that show what the player gives them and whose fields the
// test then edits as a user would.
class TypedFields : public LaterParts {
  public:
    void CreateTitlePane(const std::string& shownArtist, const std::string& shownTitle) override {
        LaterParts::CreateTitlePane(shownArtist, shownTitle);
        artist = shownArtist;
        title = shownTitle;
    }
    void CreateSongList(const SongTitles& titles) override {
        LaterParts::CreateSongList(titles);
        song1 = titles[0];
    }
    std::string PaneArtist() const override { return artist; }
    std::string PaneTitle() const override { return title; }
    std::string SongTitle(int track) const override { return track == 1 ? song1 : ""; }
    std::string artist, title, song1;
};

class SaveDisc : public PlayerScenario {
  protected:
    void StartWithFields() {
        auto fields = std::make_unique<TypedFields>();
        fields_ = fields.get();
        Start("0:20.00,0:20.00", std::move(fields));
        Poll();
    }
    TypedFields* fields_ = nullptr;
};

TEST_F(SaveDisc, SaveDiskInfoWithAnEmptyArtistSaysSoAndSavesNothing) {
    StartWithFields();
    fields_->artist = "   ";
    fields_->title = "Kind of Blue";
    window().RunCommand(kSaveDiskInfo);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "You need to enter at least the Artist's name to save the disk");
    EXPECT_EQ(boxes_.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_OK | MB_ICONINFORMATION});
    EXPECT_EQ(state().libraryRecordCount, 0);
}

TEST_F(SaveDisc, SaveDiskInfoStoresTheDiscAndItIsFoundWhenItComesBack) {
    StartWithFields();
    fields_->artist = "Miles Davis";
    fields_->title = "Kind of Blue";
    fields_->song1 = "So What";
    window().RunCommand(kSaveDiskInfo);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(state().libraryRecordCount, 1);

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

TEST_F(SaveDisc, EjectWithAChangedSongAndNoNeitherSavesNorStays) {
    StartWithFields();
    fields_->song1 = "So What";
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
    fields_->artist = "The Thirty Character Artist Nm";
    ASSERT_EQ(fields_->artist.size(), 30u);
    window().RunCommand(kSaveDiskInfo);
    drive().Eject();
    Poll();
    drive().Insert(drive().image());
    Poll();
    EXPECT_EQ(fields_->artist, "The Thirty Character Artist N");
    EXPECT_TRUE(window().CanClose());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SaveDisc, EjectWithUnchangedFieldsAsksNothing) {
    StartWithFields();
    window().RunCommand(kEjectButton);
    EXPECT_TRUE(boxes_.shown.empty());
    Poll();
    EXPECT_EQ(Caption(), "Plavona - No Disk ");
}

}  // namespace
