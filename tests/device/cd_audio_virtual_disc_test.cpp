// The CdAudio layer over a real cdaudio device and virtual drive, asked as the player's poll asks.
#include <gtest/gtest.h>

#include "device/cd_audio.h"
#include "fake_mci.h"
#include "support/virtual_drive_for_tests.h"

namespace {

// Each test gets a fresh virtual drive holding a three-track image of 20 s, 35 s and 12 s 40
// frames. With the two-second lead-in, the tracks start at 0:02, 0:22 and 0:57, and the disc ends
// at 1:09:40. boxes collects the message boxes shown, so an empty list means no failure was
// reported.
class CdAudioOnVirtualDisc : public ::testing::Test {
  protected:
    // Reads the disc as the poll does when a disc has arrived.
    void OpenAndReadDisc() {
        // A failed ASSERT here leaves only this helper, not the calling test, which then goes on
        // with a half-read state.
        CdAudio::Open(state, 0);
        ASSERT_TRUE(state.deviceOpen);
        ASSERT_TRUE(CdAudio::QueryMediaPresent(state));
        CdAudio::QueryMode(state);
        // The track count goes into state, and the time format is set to minutes, seconds and
        // frames, before either table read.
        state.tracksOnDisc = CdAudio::QueryTrackCount(state);
        CdAudio::SetTimeFormatMsf(state);
        CdAudio::ReadTrackStarts(state);
        CdAudio::ReadTrackLengths(state);
    }

    VirtualDriveForTests drive{"0:20.00,0:35.00,0:12.40"};
    RecordedBoxes boxes;
    CdAudioState state;
};

TEST_F(CdAudioOnVirtualDisc, ReadsTheTrackTableOfTheImage) {
    OpenAndReadDisc();
    EXPECT_EQ(state.tracksOnDisc, 3);
    // Track 3 starts at 0:02 + 0:20 + 0:35 = 0:57:00 and keeps its image length of 12 s 40 frames.
    const TrackTimes& third = state.trackTable[3];
    EXPECT_EQ(third.startMin, 0);
    EXPECT_EQ(third.startSec, 57);
    EXPECT_EQ(third.startFrame, 0);
    EXPECT_EQ(third.lengthSec, 12);
    EXPECT_EQ(third.lengthFrame, 40);
    int16_t m = 0, s = 0, f = 0;
    // TrackEnd adds start and length: 0:57:00 plus 0:12:40 gives 1:09:40.
    TrackEnd(state, 3, m, s, f);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(f, 40);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioOnVirtualDisc, PlaysToTheEndOfTheDiscAndIsStoppedAgain) {
    OpenAndReadDisc();
    ASSERT_TRUE(CdAudio::PlayTrack(state, 2));
    // 750 frames are 10 s at 75 frames a second, so play that began at track 2's start of 0:22 is
    // now at 0:32:00. The position is disc time, not time within the track.
    drive.clock().AdvanceFrames(75 * 10);
    CdAudio::QueryMode(state);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.currentTrack, 2);
    DiscPosition at;
    CdAudio::QueryPosition(state, at);
    EXPECT_EQ(at.track, 2);
    EXPECT_EQ(at.minutes, 0);
    EXPECT_EQ(at.seconds, 32);
    EXPECT_EQ(at.frames, 0);
    // 50 s after 0:22 is past the disc's end at 1:09:40, which comes 47 s 40 frames after the
    // start, so the next mode query finds play over.
    drive.clock().AdvanceFrames(75 * 40);
    CdAudio::QueryMode(state);
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.stopped);
}

TEST_F(CdAudioOnVirtualDisc, PauseAndResumeContinueFromTheSameFrame) {
    OpenAndReadDisc();
    ASSERT_TRUE(CdAudio::PlayFrom(state, 0, 10, 0));
    // Play began at 0:10:00 inside track 1. Pausing after 37 frames keeps 0:10:37, and the 750
    // frames that pass while paused don't move it.
    drive.clock().AdvanceFrames(37);
    CdAudio::PauseOrResume(state);
    ASSERT_TRUE(state.paused);
    drive.clock().AdvanceFrames(750);
    CdAudio::QueryMode(state);
    EXPECT_TRUE(state.paused);
    EXPECT_EQ(state.pausePosition.seconds, 10);
    EXPECT_EQ(state.pausePosition.frames, 37);
    CdAudio::PauseOrResume(state);
    CdAudio::QueryMode(state);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.paused);
    // One frame after resuming, the position is 0:10:38, so resume carries on from the paused
    // frame.
    drive.clock().AdvanceFrames(1);
    DiscPosition at;
    CdAudio::QueryPosition(state, at);
    EXPECT_EQ(at.seconds, 10);
    EXPECT_EQ(at.frames, 38);
}

TEST_F(CdAudioOnVirtualDisc, EjectLeavesNoDiscAndTheNextOpenKeepsTheDevice) {
    OpenAndReadDisc();
    const uint16_t id = state.deviceId;
    CdAudio::OpenDoor(state);
    EXPECT_FALSE(CdAudio::QueryMediaPresent(state));
    // The poll forgets the open device when it finds no disc, and opens it again later.
    state.deviceOpen = false;
    // The same image goes back in, so the reopened device should find media and keep the id saved
    // before the eject.
    drive.Insert(drive.image());
    CdAudio::Open(state, 0);
    EXPECT_TRUE(state.deviceOpen);
    EXPECT_EQ(state.deviceId, id);
    EXPECT_TRUE(CdAudio::QueryMediaPresent(state));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioOnVirtualDisc, PlayWithoutADiscIsReportedAsNotReady) {
    OpenAndReadDisc();
    drive.Eject();
    // The disc is ejected after the table was read, so play fails and exactly one box is shown.
    // Its text is built by DeviceFailureText from the not-ready error and the play-failure
    // wording.
    EXPECT_FALSE(CdAudio::PlayTrack(state, 1));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, DeviceFailureText(MCIERR_DEVICE_NOT_READY,
                                                     ". Failure to play the CD. Error Message: "));
}

TEST_F(CdAudioOnVirtualDisc, WithoutADriverEntryTheDeviceDoesNotOpen) {
    // Open goes through OpenConfiguredCdAudioDevice here. With an empty CDAudio entry under MCI
    // the device stays closed, and with the entry Virtual it opens.
    ScopedCdAudioDeviceFactory systemIni(OpenConfiguredCdAudioDevice);
    ASSERT_TRUE(WritePrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"));
    CdAudio::Open(state, 0);
    EXPECT_FALSE(state.deviceOpen);
    ASSERT_TRUE(WritePrivateProfileString("MCI", "CDAudio", "Virtual", "SYSTEM.INI"));
    CdAudio::Open(state, 0);
    EXPECT_TRUE(state.deviceOpen);
    EXPECT_TRUE(CdAudio::QueryMediaPresent(state));
    CdAudio::Close(state);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace

namespace {

TEST(CdAudioOnFullDisc, NinetyNineTracksBecomeTheFiftyOfTheTable) {
    std::string lengths = "0:00.10";
    for (int k = 2; k <= 99; ++k) {
        lengths += ",0:00.10";
    }
    VirtualDriveForTests drive(lengths);
    CdAudioState state;
    CdAudio::Open(state, 0);
    ASSERT_TRUE(state.deviceOpen);
    state.tracksOnDisc = CdAudio::QueryTrackCount(state);
    // The layer reports 50 of the 99 tracks, so only 50 entries are read into the table.
    EXPECT_EQ(state.tracksOnDisc, 50);
    CdAudio::SetTimeFormatMsf(state);
    CdAudio::ReadTrackStarts(state);
    CdAudio::ReadTrackLengths(state);
    // Track 50 starts 49 tracks of 10 frames after 00:02:00.
    EXPECT_EQ(state.trackTable[50].startSec, 2 + 490 / 75);
    // 490 frames are 6 s 40 frames, so track 50 starts at 0:08:40.
    EXPECT_EQ(state.trackTable[50].startFrame, 490 % 75);
    EXPECT_EQ(state.trackTable[50].lengthFrame, 10);
}

}  // namespace
