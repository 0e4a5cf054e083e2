// The MCI cdaudio device on a virtual drive whose clock the test moves.
#include <gtest/gtest.h>

#include "device/cd_audio.h"
#include "device/mci.h"
#include "disc/disc_time.h"
#include "support/virtual_drive_for_tests.h"

namespace {

// Opens the cdaudio device through mciSendCommand on a VirtualDriveForTests and sets MSF time, so
// every position below is a packed minutes:seconds:frames value. The drive's clock moves only when
// a test advances it.
class CdAudioDeviceOnVirtualDrive : public ::testing::Test {
  protected:
    // Tracks of 20 s, 35 s and 12.40 s: track 1 at 00:02:00, track 2 at 00:22:00, track 3 at
    // 00:57:00, lead-out at 01:09:40.
    CdAudioDeviceOnVirtualDrive() : drive("0:20.00,0:35.00,0:12.40") {
        MCI_OPEN_PARMS open{};
        open.deviceType = MCI_DEVTYPE_CD_AUDIO;
        EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, &open), 0u);
        id = open.deviceId;
        MCI_SET_PARMS msf{};
        msf.timeFormat = MCI_FORMAT_MSF;
        EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, &msf), 0u);
    }

    // Adds MCI_TRACK only for a nonzero track. With an error pointer, the result is handed back
    // unchecked so a test can expect a failure; without one, any failure fails the test. Either
    // way it returns returnValue.
    uint32_t Status(uint32_t item, uint32_t track = 0, MCIERROR* error = nullptr) {
        MCI_STATUS_PARMS status{};
        status.item = item;
        status.track = track;
        const MCIERROR result =
            mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | (track != 0 ? MCI_TRACK : 0), &status);
        if (error != nullptr) {
            *error = result;
        } else {
            EXPECT_EQ(result, 0u) << "item " << item;
        }
        return status.returnValue;
    }

    MCIERROR Play(uint32_t flags, uint32_t from, uint32_t to = 0) {
        MCI_PLAY_PARMS play{};
        play.from = from;
        play.to = to;
        return mciSendCommand(id, MCI_PLAY, flags, &play);
    }

    VirtualDriveForTests drive;
    MCIDEVICEID id = 0;
};

TEST_F(CdAudioDeviceOnVirtualDrive, ReportsTheTableWithTheLeadIn) {
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 1u);
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    // Track 1 at 0:02:00 is the 2 s lead-in before the image's first frame.
    EXPECT_EQ(Status(MCI_STATUS_POSITION, 1), PackMsf(0, 2, 0));
    EXPECT_EQ(Status(MCI_STATUS_POSITION, 2), PackMsf(0, 22, 0));
    EXPECT_EQ(Status(MCI_STATUS_POSITION, 3), PackMsf(0, 57, 0));
    EXPECT_EQ(Status(MCI_STATUS_LENGTH, 2), PackMsf(0, 35, 0));
    EXPECT_EQ(Status(MCI_STATUS_LENGTH, 3), PackMsf(0, 12, 40));
    MCIERROR error = 0;
    // A three-track disc has no track 4.
    Status(MCI_STATUS_POSITION, 4, &error);
    EXPECT_EQ(error, MCIERR_OUTOFRANGE);
}

TEST_F(CdAudioDeviceOnVirtualDrive, PositionModeAndTrackFollowTheClock) {
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
    ASSERT_EQ(Play(MCI_FROM, PackMsf(0, 2, 0)), 0u);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_EQ(Status(MCI_STATUS_POSITION), PackMsf(0, 2, 0));
    // 20 s and 30 frames after 0:02:00 is 0:22:30, which is 30 frames into track 2.
    drive.clock().AdvanceFrames(20 * 75 + 30);
    EXPECT_EQ(Status(MCI_STATUS_POSITION), PackMsf(0, 22, 30));
    EXPECT_EQ(Status(MCI_STATUS_CURRENT_TRACK), 2u);
}

TEST_F(CdAudioDeviceOnVirtualDrive, PlayToTheEndOfTheDiscStopsByItself) {
    ASSERT_EQ(Play(MCI_FROM, PackMsf(0, 57, 0)), 0u);
    // Track 3 lasts 12 s 40 frames, or 940 frames. After 939 frames the device still plays, the
    // 940th reaches the lead-out and it stops, and later time does not move the position past
    // 01:09:40.
    drive.clock().AdvanceFrames(12 * 75 + 39);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    drive.clock().AdvanceFrames(1);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
    drive.clock().AdvanceFrames(500);
    EXPECT_EQ(Status(MCI_STATUS_POSITION), PackMsf(1, 9, 40));
}

TEST_F(CdAudioDeviceOnVirtualDrive, RangePlayStopsAtItsEndPoint) {
    ASSERT_EQ(Play(MCI_FROM | MCI_TO, PackMsf(0, 23, 50), PackMsf(0, 24, 10)), 0u);
    // From 0:23:50 to 0:24:10 is 25 + 10 = 35 frames, so the range has just ended and the position
    // rests on its end point.
    drive.clock().AdvanceFrames(35);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(Status(MCI_STATUS_POSITION), PackMsf(0, 24, 10));
}

TEST_F(CdAudioDeviceOnVirtualDrive, PauseHoldsThePositionAndPlayFromResumes) {
    ASSERT_EQ(Play(MCI_FROM, PackMsf(0, 22, 0)), 0u);
    // 100 frames after 0:22:00 is 0:23:25. The 1000 frames that pass while paused must not count.
    drive.clock().AdvanceFrames(100);
    ASSERT_EQ(mciSendCommand(id, MCI_PAUSE, 0, nullptr), 0u);
    drive.clock().AdvanceFrames(1000);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_PAUSE);
    const uint32_t paused = Status(MCI_STATUS_POSITION);
    EXPECT_EQ(paused, PackMsf(0, 23, 25));
    ASSERT_EQ(Play(MCI_FROM, paused), 0u);
    // Playing from the paused position continues there, so ten frames later is 0:23:35.
    drive.clock().AdvanceFrames(10);
    EXPECT_EQ(Status(MCI_STATUS_POSITION), PackMsf(0, 23, 35));
    ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), 0u);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
}

TEST_F(CdAudioDeviceOnVirtualDrive, PlayOutsideTheDiscOrWithABadTimeIsOutOfRange) {
    // The lead-out itself is not a playable start, 60 seconds and 75 frames are not valid MSF
    // fields, and a from after its to is refused. None of these starts playback.
    EXPECT_EQ(Play(MCI_FROM, PackMsf(1, 9, 40)), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play(MCI_FROM, PackMsf(0, 60, 0)), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play(MCI_FROM, PackMsf(0, 2, 75)), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play(MCI_FROM | MCI_TO, PackMsf(0, 30, 0), PackMsf(0, 20, 0)), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
}

TEST_F(CdAudioDeviceOnVirtualDrive, DoorOpenTakesTheDiscOut) {
    ASSERT_EQ(Play(MCI_FROM, PackMsf(0, 2, 0)), 0u);
    // Opening the door removes the disc: the device then reports no media and refuses track
    // queries and play as not ready.
    ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_DOOR_OPEN, nullptr), 0u);
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 0u);
    MCIERROR error = 0;
    Status(MCI_STATUS_NUMBER_OF_TRACKS, 0, &error);
    EXPECT_EQ(error, MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(Play(MCI_FROM, PackMsf(0, 2, 0)), MCIERR_DEVICE_NOT_READY);
}

TEST_F(CdAudioDeviceOnVirtualDrive, ADiscInsertedFromOutsideIsSeenAtTheNextQuery) {
    drive.Eject();
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 0u);
    // The change is noticed at the next status query, with no command sent to the device.
    drive.Insert(drive.MakeImage("OTHER.cue", "0:05.00,0:05.00,0:05.00,0:05.00"));
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 1u);
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 4u);
}

// A drive holds one disc: an image put in over another is the old one taken out and the new one
// put in, and a poller that only asks whether a disc is there must see the old one go.
TEST_F(CdAudioDeviceOnVirtualDrive, ADiscPutInOverAnotherIsReportedGoneOnce) {
    ASSERT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 1u);
    ASSERT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    drive.Insert(drive.MakeImage("OTHER.cue", "0:05.00,0:05.00"));
    // The first query after the swap reports no disc, once, so a poller that only checks presence
    // sees the old disc leave. Later queries report the new disc.
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 0u);
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 1u);
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 2u);
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 1u);
    // Seen empty in between, the change shows by itself: no extra report.
    drive.Eject();
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 0u);
    // A query has already seen the drive empty, so putting the disc back is reported at once, with
    // no extra empty report.
    drive.Insert(drive.image());
    EXPECT_EQ(Status(MCI_STATUS_MEDIA_PRESENT), 1u);
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
}

TEST_F(CdAudioDeviceOnVirtualDrive, ANewDiscStopsWhatWasPlaying) {
    ASSERT_EQ(Play(MCI_FROM, PackMsf(0, 2, 0)), 0u);
    // Inserting a disc during play leaves the device stopped, with the new disc's table.
    drive.Insert(drive.MakeImage("OTHER.cue", "0:30.00"));
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 1u);
}

TEST_F(CdAudioDeviceOnVirtualDrive, ASecondOpenIsRefusedAsAlreadyOpen) {
    MCI_OPEN_PARMS open{};
    open.deviceType = MCI_DEVTYPE_CD_AUDIO;
    // The fixture already opened the device, so a second open is refused. An unknown id, and the
    // id after close, both give an invalid device id.
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, &open),
              MCIERR_DEVICE_OPEN);
    EXPECT_EQ(mciSendCommand(id + 1, MCI_STOP, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
    EXPECT_EQ(mciSendCommand(id, MCI_STOP, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(CdAudioDeviceOnVirtualDrive, TrackTimeFormatCountsFromTheTrackStart) {
    MCI_SET_PARMS tmsf{};
    tmsf.timeFormat = MCI_FORMAT_TMSF;
    ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, &tmsf), 0u);
    // In TMSF the track is the lowest byte, with minutes, seconds and frames in the bytes above.
    // Five frames later, 5 appears in the top byte.
    ASSERT_EQ(Play(MCI_FROM, 2u | 1u << 16), 0u);  // track 2, 0:01:00
    drive.clock().AdvanceFrames(5);
    EXPECT_EQ(Status(MCI_STATUS_POSITION), 2u | 1u << 16 | 5u << 24);
    // An unknown format number is refused as a bad time format.
    tmsf.timeFormat = 77;
    EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, &tmsf), MCIERR_BAD_TIME_FORMAT);
}

TEST(CdAudioDeviceDataTrack, RefusesToPlayDataAndStopsWhereDataBegins) {
    VirtualDriveForTests drive("");
    const auto bin = drive.windowsDirectory() / "MIXED.bin";
    {
        // 300 frames of zeroed bytes back the cue sheet.
        std::string bytes(size_t{300} * kBytesPerFrame, '\0');
        FILE* f = std::fopen(bin.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const auto cue = drive.windowsDirectory() / "MIXED.cue";
    {
        FILE* f = std::fopen(cue.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Track 2 is a data track from 00:01:00 to 00:02:00 of the image. With the 2 s lead-in,
        // that is 0:03:00 to 0:04:00 on the device clock.
        std::fputs(
            "FILE \"MIXED.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
            " TRACK 02 MODE1/2352\n  INDEX 01 00:01:00\n"
            " TRACK 03 AUDIO\n  INDEX 01 00:02:00\n",
            f);
        std::fclose(f);
    }
    drive.Insert(cue);
    CdAudioState state;
    CdAudio::Open(state, 0);
    ASSERT_TRUE(state.deviceOpen);
    MCI_PLAY_PARMS play{};
    play.from = PackMsf(0, 3, 10);  // inside track 2
    // A start inside the data track is refused with MCIERR_HARDWARE.
    EXPECT_EQ(mciSendCommand(state.deviceId, MCI_PLAY, MCI_FROM, &play), MCIERR_HARDWARE);
    play.from = PackMsf(0, 2, 0);
    ASSERT_EQ(mciSendCommand(state.deviceId, MCI_PLAY, MCI_FROM, &play), 0u);
    // 200 frames from 0:02:00 would pass 0:04:00, but playback stops at 0:03:00, where the data
    // track begins.
    drive.clock().AdvanceFrames(200);
    MCI_STATUS_PARMS status{};
    status.item = MCI_STATUS_POSITION;
    ASSERT_EQ(mciSendCommand(state.deviceId, MCI_STATUS, MCI_STATUS_ITEM, &status), 0u);
    EXPECT_EQ(status.returnValue, PackMsf(0, 3, 0));
}

}  // namespace
