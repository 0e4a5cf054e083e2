// What the CdAudio layer asks the device and how it updates the player's state from the answers.
#include <gtest/gtest.h>

#include "device/cd_audio.h"
#include "fake_mci.h"

namespace {

// Each test starts with the device open as id 7, over a FakeMci that records requests and a
// RecordedBoxes that records the boxes shown.
class CdAudioRequests : public ::testing::Test {
  protected:
    CdAudioRequests() {
        state.deviceOpen = true;
        state.deviceId = 7;
    }
    FakeMci mci;
    RecordedBoxes boxes;
    CdAudioState state;
};

TEST_F(CdAudioRequests, OpenAsksForTheCdAudioTypeAndTakesTheNewId) {
    state.deviceOpen = false;
    // Open succeeds with id 12, which replaces 7, and the callback handle is passed through in the
    // request.
    mci.Script(MCI_OPEN, {0, 12});
    CdAudio::Open(state, 0x4242);
    ASSERT_EQ(mci.requests().size(), 1u);
    const MciRequest& open = mci.requests()[0];
    EXPECT_EQ(open.command, MCI_OPEN);
    EXPECT_EQ(open.flags, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID);
    EXPECT_EQ(open.openType, MCI_DEVTYPE_CD_AUDIO);
    EXPECT_EQ(open.callback, 0x4242u);
    EXPECT_EQ(state.deviceId, 12);
    EXPECT_TRUE(state.deviceOpen);
}

TEST_F(CdAudioRequests, OpenOfADeviceAlreadyOpenKeepsTheOldIdAndCountsAsOpen) {
    state.deviceOpen = false;
    // MCIERR_DEVICE_OPEN means the device is already open. The returned 99 is ignored, the known
    // id 7 is kept, and no box is shown.
    mci.Script(MCI_OPEN, {MCIERR_DEVICE_OPEN, 99});
    CdAudio::Open(state, 0);
    EXPECT_EQ(state.deviceId, 7);
    EXPECT_TRUE(state.deviceOpen);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioRequests, OpenThatFailsOtherwiseLeavesTheDeviceClosedSilently) {
    // Any other open failure leaves the device closed, with no box.
    mci.Script(MCI_OPEN, {MCIERR_CANNOT_LOAD_DRIVER, 3});
    CdAudio::Open(state, 0);
    EXPECT_FALSE(state.deviceOpen);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioRequests, NothingIsSentWhileTheDeviceIsClosed) {
    state.deviceOpen = false;
    // While deviceOpen is false, every call returns or does nothing without a request, even with
    // tracks counted.
    state.tracksOnDisc = 3;
    CdAudio::Close(state);
    CdAudio::SetTimeFormatMsf(state);
    EXPECT_FALSE(CdAudio::PlayTrack(state, 1));
    EXPECT_FALSE(CdAudio::PlayFrom(state, 0, 2, 0));
    EXPECT_FALSE(CdAudio::PlayRange(state, 0, 2, 0, 0, 3, 0));
    EXPECT_FALSE(CdAudio::PlayFromIfPlaying(state, 0, 2, 0));
    CdAudio::Stop(state);
    CdAudio::PauseOrResume(state);
    CdAudio::OpenDoor(state);
    CdAudio::ReadTrackStarts(state);
    CdAudio::ReadTrackLengths(state);
    EXPECT_TRUE(mci.requests().empty());
}

TEST_F(CdAudioRequests, TrackCountIsCutToTheFiftyEntriesOfTheTable) {
    // 99 tracks are cut to 50, while 12 passes through unchanged.
    mci.ScriptStatus(MCI_STATUS_NUMBER_OF_TRACKS, {0, 99});
    EXPECT_EQ(CdAudio::QueryTrackCount(state), 50);
    mci.ScriptStatus(MCI_STATUS_NUMBER_OF_TRACKS, {0, 12});
    EXPECT_EQ(CdAudio::QueryTrackCount(state), 12);
}

TEST_F(CdAudioRequests, ModeNotReadyClosesTheDeviceForTheNextPoll) {
    // A not-ready mode marks the device closed, for the next poll.
    mci.ScriptStatus(MCI_STATUS_MODE, {0, MCI_MODE_NOT_READY});
    CdAudio::QueryMode(state);
    EXPECT_FALSE(state.deviceOpen);
}

TEST_F(CdAudioRequests, PauseSurvivesAStopReportAndResumesFromThePausePosition) {
    state.playing = true;
    state.stopped = false;
    // Pausing asks for the current track and position and saves them as pausePosition: track 4 at
    // 12:34:56.
    mci.ScriptStatus(MCI_STATUS_CURRENT_TRACK, {0, 4});
    mci.ScriptStatus(MCI_STATUS_POSITION, {0, PackMsf(12, 34, 56)});
    CdAudio::PauseOrResume(state);
    ASSERT_TRUE(state.paused);
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(state.pausePosition.track, 4);
    EXPECT_EQ(state.pausePosition.minutes, 12);
    EXPECT_EQ(state.pausePosition.seconds, 34);
    EXPECT_EQ(state.pausePosition.frames, 56);

    // A stop report during a pause keeps the pause and does not mark the player stopped.
    mci.ScriptStatus(MCI_STATUS_MODE, {0, MCI_MODE_STOP});
    CdAudio::QueryMode(state);
    EXPECT_TRUE(state.paused);
    EXPECT_FALSE(state.stopped);

    mci.ScriptStatus(MCI_STATUS_POSITION, {0, PackMsf(40, 0, 0)});  // must not be asked again
    // The second PauseOrResume resumes with one PLAY using MCI_FROM at the saved 12:34:56, not at
    // the newly scripted position.
    CdAudio::PauseOrResume(state);
    EXPECT_FALSE(state.paused);
    const std::vector<MciRequest> plays = mci.RequestsOf(MCI_PLAY);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].flags, MCI_FROM);
    EXPECT_EQ(plays[0].from, PackMsf(12, 34, 56));
}

TEST_F(CdAudioRequests, StopReportWithoutPauseStopsThePlayer) {
    state.playing = true;
    state.stopped = false;
    mci.ScriptStatus(MCI_STATUS_MODE, {0, MCI_MODE_STOP});
    CdAudio::QueryMode(state);
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.stopped);
}

// A play report updates playing, stopped and currentTrack, but leaves a pause as it was.
TEST_F(CdAudioRequests, PlayReportSetsPlayingAndTheCurrentTrackButLeavesPause) {
    state.paused = true;
    mci.ScriptStatus(MCI_STATUS_MODE, {0, MCI_MODE_PLAY});
    mci.ScriptStatus(MCI_STATUS_CURRENT_TRACK, {0, 6});
    CdAudio::QueryMode(state);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.stopped);
    EXPECT_TRUE(state.paused);
    EXPECT_EQ(state.currentTrack, 6);
}

TEST_F(CdAudioRequests, AFailedModeQueryChangesNothing) {
    state.playing = true;
    state.stopped = false;
    // A failed mode query changes no flag, keeps the device open and shows nothing.
    mci.ScriptStatus(MCI_STATUS_MODE, {MCIERR_HARDWARE, 0});
    CdAudio::QueryMode(state);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.stopped);
    EXPECT_TRUE(state.deviceOpen);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioRequests, TableReadersAskEveryTrackAndUnpackTheBytes) {
    state.tracksOnDisc = 2;
    // The last argument scripts one track. Positions and lengths come back packed and are unpacked
    // into trackTable, which is indexed from 1.
    mci.ScriptStatus(MCI_STATUS_POSITION, {0, PackMsf(0, 2, 0)}, 1);
    mci.ScriptStatus(MCI_STATUS_POSITION, {0, PackMsf(3, 41, 70)}, 2);
    mci.ScriptStatus(MCI_STATUS_LENGTH, {0, PackMsf(3, 39, 70)}, 1);
    mci.ScriptStatus(MCI_STATUS_LENGTH, {0, PackMsf(4, 5, 6)}, 2);
    CdAudio::ReadTrackStarts(state);
    CdAudio::ReadTrackLengths(state);
    for (const MciRequest& r : mci.requests()) {
        // Every request asks for one item for one track, so two tracks make four requests.
        EXPECT_EQ(r.flags, MCI_STATUS_ITEM | MCI_TRACK);
    }
    EXPECT_EQ(mci.requests().size(), 4u);
    const TrackTimes& second = state.trackTable[2];
    EXPECT_EQ(second.startMin, 3);
    EXPECT_EQ(second.startSec, 41);
    EXPECT_EQ(second.startFrame, 70);
    EXPECT_EQ(second.lengthMin, 4);
    EXPECT_EQ(second.lengthSec, 5);
    EXPECT_EQ(second.lengthFrame, 6);
    EXPECT_EQ(state.trackTable[1].lengthSec, 39);
}

TEST_F(CdAudioRequests, TableReaderStopsAtTheFirstFailureAndReportsItOnce) {
    state.tracksOnDisc = 3;
    state.trackTable[3].startMin = 9;
    mci.ScriptStatus(MCI_STATUS_POSITION, {0, PackMsf(0, 2, 0)}, 1);
    // Track 2 fails, so track 3 is never asked, its old startMin of 9 survives, and one box names
    // the track-information failure.
    mci.ScriptStatus(MCI_STATUS_POSITION, {MCIERR_HARDWARE, 0}, 2);
    mci.ScriptStatus(MCI_STATUS_POSITION, {0, PackMsf(5, 0, 0)}, 3);
    CdAudio::ReadTrackStarts(state);
    EXPECT_EQ(mci.requests().size(), 2u);
    EXPECT_EQ(state.trackTable[3].startMin, 9);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "General Information");
    EXPECT_NE(
        boxes.boxes[0].text.find(". Failure to get track information from the CD. Error Message: "),
        std::string::npos);
}

TEST_F(CdAudioRequests, PlayTrackStartsAtTheTableStartAndMarksPlaying) {
    state.tracksOnDisc = 3;
    // The first three fields are the start, 4:05:06, which PlayTrack sends as the MCI_FROM point
    // before marking the player as playing.
    state.trackTable[3] = {4, 5, 6, 1, 0, 0};
    ASSERT_TRUE(CdAudio::PlayTrack(state, 3));
    const std::vector<MciRequest> plays = mci.RequestsOf(MCI_PLAY);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].flags, MCI_FROM);
    EXPECT_EQ(plays[0].from, PackMsf(4, 5, 6));
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.stopped);
    EXPECT_FALSE(state.paused);
}

TEST_F(CdAudioRequests, PlayTrackOffTheDiscIsRefusedInTheDevicesWordsWithoutASend) {
    state.tracksOnDisc = 2;
    state.trackTable[3] = {4, 5, 6, 1, 0, 0};  // left from a longer disc
    // The track numbers tried are 0, 3 (past tracksOnDisc despite the left-over entry), 51 (past
    // the 50-entry table) and -1. Each is refused with the out-of-range text before anything is
    // sent, and track 2 then plays.
    for (int16_t track : {0, 3, 51, -1}) {
        SCOPED_TRACE(track);
        boxes.boxes.clear();
        EXPECT_FALSE(CdAudio::PlayTrack(state, track));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(
            boxes.boxes[0].text,
            DeviceFailureText(MCIERR_OUTOFRANGE, ". Failure to play the CD. Error Message: "));
        EXPECT_EQ(boxes.boxes[0].caption, "General Information");
    }
    EXPECT_TRUE(mci.RequestsOf(MCI_PLAY).empty());
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(CdAudio::PlayTrack(state, 2));
}

TEST_F(CdAudioRequests, PlayRangeSendsBothEndsAndLeavesTheFlagsToThePoll) {
    // Both ends go out packed, with MCI_FROM | MCI_TO. playing and stopped stay as they were until
    // a mode query sees the device play.
    ASSERT_TRUE(CdAudio::PlayRange(state, 1, 2, 3, 4, 5, 6));
    const std::vector<MciRequest> plays = mci.RequestsOf(MCI_PLAY);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].flags, MCI_FROM | MCI_TO);
    EXPECT_EQ(plays[0].from, PackMsf(1, 2, 3));
    EXPECT_EQ(plays[0].to, PackMsf(4, 5, 6));
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.stopped);
}

TEST_F(CdAudioRequests, PlayOfADataTrackSaysNonAudioAndChangesNoFlag) {
    // MCIERR_HARDWARE from PLAY is shown as the non-audio box with its own caption, not as the
    // general failure text, and no flag changes.
    mci.Script(MCI_PLAY, {MCIERR_HARDWARE, 0});
    EXPECT_FALSE(CdAudio::PlayFrom(state, 0, 2, 0));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Non-Audio Compact Disk");
    EXPECT_EQ(boxes.boxes[0].caption, "Try one more time...");
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.stopped);
}

TEST_F(CdAudioRequests, PlayFromIfPlayingIsSentOnlyWhilePlayingAndNeverReports) {
    // When not playing, nothing is sent. When playing, the PLAY is sent and fails, the call
    // returns false, and no box is shown.
    mci.Script(MCI_PLAY, {MCIERR_OUTOFRANGE, 0});
    EXPECT_FALSE(CdAudio::PlayFromIfPlaying(state, 1, 0, 0));
    EXPECT_TRUE(mci.requests().empty());
    state.playing = true;
    EXPECT_FALSE(CdAudio::PlayFromIfPlaying(state, 1, 0, 0));
    EXPECT_EQ(mci.RequestsOf(MCI_PLAY).size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioRequests, FailedPauseIsReportedAndKeepsTheFlags) {
    state.playing = true;
    state.stopped = false;
    // A failed pause shows its stop/resume box, and the player stays playing and not paused.
    mci.Script(MCI_PAUSE, {MCIERR_DEVICE_NOT_READY, 0});
    CdAudio::PauseOrResume(state);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.paused);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find(". Failure to stop/resume the CD. Error Message: "),
              std::string::npos);
}

TEST_F(CdAudioRequests, FailedCurrentTrackQueryGivesTheLastKnownTrack) {
    state.currentTrack = 5;
    // The failed query's value of 9 is ignored. The last known track, 5, is returned and the
    // failure is reported.
    mci.ScriptStatus(MCI_STATUS_CURRENT_TRACK, {MCIERR_HARDWARE, 9});
    EXPECT_EQ(CdAudio::QueryCurrentTrack(state), 5);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(CdAudioRequests, FailedPositionQueryKeepsTheTrackAndZeroTime) {
    DiscPosition position{9, 9, 9, 9};
    mci.ScriptStatus(MCI_STATUS_CURRENT_TRACK, {0, 3});
    // The track comes from its own query. A failed position query zeroes the time, ignores 7:07:07
    // and shows no box.
    mci.ScriptStatus(MCI_STATUS_POSITION, {MCIERR_HARDWARE, PackMsf(7, 7, 7)});
    CdAudio::QueryPosition(state, position);
    EXPECT_EQ(position.track, 3);
    EXPECT_EQ(position.minutes, 0);
    EXPECT_EQ(position.seconds, 0);
    EXPECT_EQ(position.frames, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CdAudioRequests, DoorAndTimeFormatSendTheirSetFlags) {
    // The time format is sent first, then door open, each as its own MCI_SET.
    CdAudio::SetTimeFormatMsf(state);
    CdAudio::OpenDoor(state);
    const std::vector<MciRequest> sets = mci.RequestsOf(MCI_SET);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].flags, MCI_SET_TIME_FORMAT);
    EXPECT_EQ(sets[0].timeFormat, MCI_FORMAT_MSF);
    EXPECT_EQ(sets[1].flags, MCI_SET_DOOR_OPEN);
}

TEST_F(CdAudioRequests, StopSetsStoppedOnlyWhenTheDeviceAgrees) {
    state.playing = true;
    state.stopped = false;
    // A failed stop leaves playing set. A successful stop sets stopped and clears both playing and
    // paused.
    mci.Script(MCI_STOP, {MCIERR_HARDWARE, 0});
    CdAudio::Stop(state);
    EXPECT_TRUE(state.playing);
    mci.Script(MCI_STOP, {0, 0});
    state.paused = true;
    CdAudio::Stop(state);
    EXPECT_TRUE(state.stopped);
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(state.paused);
}

}  // namespace
