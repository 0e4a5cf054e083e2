// The disc's CD-Text and MusicBrainz id, asked of the cdaudio device as the player asks.
#include "device/cd_audio_info.h"

#include <gtest/gtest.h>

#include "device/cd_audio.h"
#include "disc/disc_ids.h"
#include "fake_mci.h"
#include "support/virtual_drive_for_tests.h"

namespace {

class CdAudioInfo : public ::testing::Test {
  protected:
    // Opens the device, requires a disc, and stores the track count in state. The per-track lists
    // checked below have one entry for each counted track.
    void OpenAndCount() {
        CdAudio::Open(state, 0);
        ASSERT_TRUE(state.deviceOpen);
        ASSERT_TRUE(CdAudio::QueryMediaPresent(state));
        state.tracksOnDisc = CdAudio::QueryTrackCount(state);
    }

    VirtualDriveForTests drive{"0:20.00,0:35.00,0:12.40"};
    RecordedBoxes boxes;
    CdAudioState state;
};

TEST_F(CdAudioInfo, ReadsTheSheetsCdTextOfDiscAndTracks) {
    // Text with non-ASCII characters must come back unchanged. Track 3 has no title in the sheet,
    // so it gets an empty string.
    drive.Insert(drive.MakeImageWithText("TEXT.cue", "0:20.00,0:35.00,0:12.40", "Ærø Band",
                                         "Songs €", {"One", "Two"}));
    OpenAndCount();
    const CdText text = CdAudio::ReadDiscText(state);
    EXPECT_EQ(text.discPerformer, "Ærø Band");
    EXPECT_EQ(text.discTitle, "Songs €");
    EXPECT_EQ(text.trackTitles, (std::vector<std::string>{"One", "Two", ""}));
    EXPECT_EQ(text.trackPerformers, (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioInfo, ADiscWithoutTextOrNoDiscGivesEmptyTextsSilently) {
    OpenAndCount();
    CdText text = CdAudio::ReadDiscText(state);
    EXPECT_EQ(text.discTitle, "");
    EXPECT_EQ(text.trackTitles, (std::vector<std::string>{"", "", ""}));
    // With no disc, the texts and the identity are empty and no box is shown.
    drive.Eject();
    text = CdAudio::ReadDiscText(state);
    EXPECT_EQ(text.discPerformer, "");
    EXPECT_EQ(CdAudio::QueryDiscIdentity(state), "");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioInfo, IdentityIsTheMusicBrainzIdOfTheTable) {
    OpenAndCount();
    // Tracks at 150, 1650 and 4275, lead-out at 5215.
    const auto ids = ComputeDiscIds(1, 3, {150, 1650, 4275}, 5215);
    ASSERT_TRUE(ids);
    EXPECT_EQ(CdAudio::QueryDiscIdentity(state), ids->musicBrainz);
    EXPECT_EQ(ids->musicBrainz.size(), 28u);
}

TEST_F(CdAudioInfo, TheDeviceRefusesBadRequestsAndCutsAtACharactersEdge) {
    drive.Insert(drive.MakeImageWithText("TEXT.cue", "0:20.00", "ééé", "x", {}));
    OpenAndCount();
    // Each é is two bytes in UTF-8. Six bytes leave five before the terminator, so only two whole
    // é characters fit.
    char buffer[6];
    MCI_INFO_PARMS params;
    params.returnBuffer = buffer;
    params.returnSize = sizeof buffer;
    EXPECT_EQ(mciSendCommand(state.deviceId, MCI_INFO, MCI_INFO_CDTEXT_PERFORMER, &params), 0u);
    EXPECT_STREQ(buffer, "éé");  // five bytes would split the third é
    // This image has one track, so track 2 is out of range.
    params.track = 2;
    EXPECT_EQ(mciSendCommand(state.deviceId, MCI_INFO, MCI_INFO_CDTEXT_TITLE | MCI_TRACK, &params),
              MCIERR_OUTOFRANGE);
    EXPECT_EQ(mciSendCommand(state.deviceId, MCI_INFO, 0, &params), MCIERR_MISSING_PARAMETER);
    EXPECT_EQ(mciSendCommand(state.deviceId, MCI_INFO, MCI_INFO_CDTEXT_TITLE, nullptr),
              MCIERR_NULL_PARAMETER_BLOCK);
    // A zero returnSize is refused in the same way as a null block.
    params.returnSize = 0;
    EXPECT_EQ(mciSendCommand(state.deviceId, MCI_INFO, MCI_INFO_CDTEXT_TITLE, &params),
              MCIERR_NULL_PARAMETER_BLOCK);
}

}  // namespace
