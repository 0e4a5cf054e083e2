// A disc that leaves without the player's Eject, by the tray's own button or by another disc put in
// over it: what the person typed about it is kept and offered for saving at the next quiet tick,
// with the question Eject asks, naming the disc.
#include "library/library.h"
#include "player_fixture.h"

namespace {

constexpr const char* kThreeTracks = "0:20.00,0:35.00,0:12.40";
constexpr const char* kTwoTracks = "0:25.00,0:30.00";

class DiscLeftByHand : public PlayerScenario {
  protected:
    void SetUp() override {
        StartWithFields(kThreeTracks);
        Poll();
        ASSERT_EQ(state().tracksOnDisc, 3);
        secondDisc_ = drive().MakeImage("SECOND.cue", kTwoTracks);
    }

    // The boxes shown since the test began, by text.
    std::vector<QString> Asked() const {
        std::vector<QString> texts;
        for (const RecordedMessageBox& box : boxes_.shown) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // Puts the first disc back and returns what the library knows of it.
    DiscRecord FirstDiscAgain() {
        drive().Eject();
        Poll();
        drive().Insert(drive().image());
        Poll();
        return window().Record();
    }

    std::filesystem::path secondDisc_;
};

struct HandCase {
    const char* name;
    bool putInOver;  // the second disc put in over the first rather than the tray emptied
    int answer;
};

TEST_F(DiscLeftByHand, TheTypedTextsAreAskedAboutAtTheNextQuietTickAndYesStoresThem) {
    const HandCase cases[] = {
        {"tray emptied, Yes", false, IDYES},
        {"tray emptied, No", false, IDNO},
        {"another disc put in over it, Yes", true, IDYES},
        {"another disc put in over it, No", true, IDNO},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boxes_.shown.clear();
        boxes_.answer = [&c](const RecordedMessageBox&) { return c.answer; };
        pane_->artist = "Typed Artist";
        pane_->title = "Typed Title";
        songs_->titles[2] = "Typed Song";

        if (c.putInOver) {
            drive().Insert(secondDisc_);
        } else {
            drive().Eject();
        }
        Poll();
        EXPECT_EQ(Caption(), "Plavona - No Disk ");
        EXPECT_TRUE(boxes_.shown.empty()) << "not inside the poll";
        Ticks(1);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text,
                  "\"Typed Artist - Typed Title\" was taken out of the drive.\n\n"
                  "Save changed Artist, Title and Songs information?");
        EXPECT_EQ(boxes_.shown[0].caption, "Save CD Info");
        EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_YESNO | MB_ICONQUESTION});
        Ticks(kTicksPerPoll * 2);
        EXPECT_EQ(boxes_.shown.size(), 1u) << "asked once";
        EXPECT_EQ(state().libraryRecordCount, c.answer == IDYES ? 1 : 0);
        if (c.putInOver) {
            // The new disc was read as a disc of its own, with nothing of the old one.
            EXPECT_EQ(Caption(), "Plavona - Stopped ");
            EXPECT_EQ(state().tracksOnDisc, 2);
            EXPECT_EQ(pane_->artist, "");
            EXPECT_EQ(songs_->titles[2], "");
        }

        const DiscRecord first = FirstDiscAgain();
        EXPECT_EQ(state().tracksOnDisc, 3);
        if (c.answer == IDYES) {
            EXPECT_EQ(first.artist, "Typed Artist");
            EXPECT_EQ(first.title, "Typed Title");
            EXPECT_EQ(first.songTable[2].songTitle, "Typed Song");
            EXPECT_EQ(pane_->artist, "Typed Artist");
        } else {
            EXPECT_EQ(first.artist, "");
            EXPECT_EQ(pane_->artist, "");
        }
        EXPECT_EQ(boxes_.shown.size(), 1u);
    }
}

TEST_F(DiscLeftByHand, AKnownDiscIsChangedUnderItsIdentityAndNamedByWhatWasTyped) {
    pane_->artist = "Miles Davis";
    window().RunCommand(kSaveDiskInfoItem);
    ASSERT_EQ(state().libraryRecordCount, 1);
    songs_->titles[0] = "So What";
    drive().Eject();
    Poll();
    Ticks(1);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "\"Miles Davis\" was taken out of the drive.\n\n"
              "Save changed Song Titles information?");
    EXPECT_EQ(state().libraryRecordCount, 1);
    const DiscRecord first = FirstDiscAgain();
    EXPECT_EQ(first.artist, "Miles Davis");
    EXPECT_EQ(first.songTable[0].songTitle, "So What");
    EXPECT_EQ(LibraryRecordCount(), 1);
}

TEST_F(DiscLeftByHand, NothingTypedAsksNothing) {
    drive().Insert(secondDisc_);
    Poll();
    Poll();
    EXPECT_EQ(state().tracksOnDisc, 2);
    drive().Eject();
    Poll();
    Ticks(kTicksPerPoll);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_TRUE(window().CanClose());
}

// Closing before the quiet tick came still asks, with Cancel to stay; the disc stays offered.
TEST_F(DiscLeftByHand, ClosingAsksFirstAndCancelKeepsTheQuestionForLater) {
    pane_->artist = "Typed Artist";
    drive().Eject();
    Poll();
    boxes_.answer = [](const RecordedMessageBox&) { return IDCANCEL; };
    EXPECT_FALSE(window().CanClose());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_YESNOCANCEL | MB_ICONQUESTION});
    boxes_.answer = [](const RecordedMessageBox&) { return IDYES; };
    Ticks(1);
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[1].style, unsigned{MB_YESNO | MB_ICONQUESTION});
    EXPECT_EQ(state().libraryRecordCount, 1);
    EXPECT_TRUE(window().CanClose());
    EXPECT_EQ(boxes_.shown.size(), 2u);
}

// The player's own Eject asks before the disc goes; the poll that finds the drive empty then has
// nothing left to ask.
TEST_F(DiscLeftByHand, AfterThePlayersEjectNothingIsAskedTwice) {
    pane_->artist = "Typed Artist";
    boxes_.answer = [](const RecordedMessageBox&) { return IDNO; };
    window().RunCommand(kEjectButton);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    Poll();
    Ticks(kTicksPerPoll);
    EXPECT_EQ(boxes_.shown.size(), 1u);
}

}  // namespace

namespace {

// An image file cut while the disc plays (the disk it lies on failing, a copy still being written)
// is the disc taken out: the drive reports no disc, and texts nobody typed are not offered for
// saving: neither the sheet's CD-Text nor a disc the library already holds as shown.
TEST_F(DiscLeftByHand, AnImageCutWhileItPlaysIsTakenOutAndAsksNothingUntyped) {
    const struct {
        const char* name;
        bool withText;  // CD-Text in the sheet, else a disc saved in the library
        double kept;    // the part of the file left
    } cases[] = {{"a disc with CD-Text, cut in track 2", true, 1.0 / 3},
                 {"a disc the library holds, cut in track 2", false, 1.0 / 3},
                 {"a disc with CD-Text, cut in its last track", true, 0.95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::filesystem::path cue = drive().image();
        if (c.withText) {
            cue = drive().MakeImageWithText("TEXT.cue", kThreeTracks, "Sheet Artist", "Sheet Title",
                                            {"One", "Two", "Three"});
            drive().Insert(cue);
            Poll();
            Poll();
            ASSERT_EQ(pane_->artist, "Sheet Artist");
        } else {
            pane_->artist = "Saved Artist";
            window().RunCommand(kSaveDiskInfoItem);
            ASSERT_EQ(state().libraryRecordCount, 1);
        }
        boxes_.shown.clear();
        window().RunCommand(kPlayButton);
        Seconds(25);
        Poll();
        ASSERT_TRUE(state().playing);

        std::filesystem::path bin = cue;
        bin.replace_extension(".bin");
        std::filesystem::resize_file(
            bin,
            static_cast<std::uintmax_t>(std::filesystem::file_size(bin) * c.kept) / 2352 * 2352);
        Poll();
        EXPECT_EQ(Caption(), "Plavona - No Disk ");
        EXPECT_FALSE(state().playing);
        Ticks(kTicksPerPoll * 2);
        EXPECT_TRUE(boxes_.shown.empty()) << boxes_.shown[0].text.toStdString();
        EXPECT_TRUE(window().CanClose());
    }
}

}  // namespace
