// The boxes the CdAudio layer shows for failed requests.
#include <gtest/gtest.h>

#include <functional>

#include "device/cd_audio.h"
#include "fake_mci.h"

namespace {

// The code is right-aligned in five columns after "Return Code: ", followed by the caller's
// sentence and then the device's words for that code.
TEST(DeviceFailureText, RightAlignsTheCodeAndEndsWithTheDeviceWords) {
    EXPECT_EQ(DeviceFailureText(276, ". Failure to stop the CD. Error Message: "),
              std::string("Return Code:   276. Failure to stop the CD. Error Message: ") +
                  MciErrorText(276));
}

TEST(DeviceFailureText, CodesWithoutWordsSayNoMessageWasFound) {
    struct Case {
        uint32_t code;
        const char* expected;
    };
    // 272 and 7 have no words. 123456 is wider than five columns and is printed in full rather
    // than cut.
    const Case cases[] = {
        {MCIERR_DRIVER_INTERNAL,
         "Return Code:   272. Failure to close CD. Error Message: "
         "No Message was found."},
        {7, "Return Code:     7. Failure to close CD. Error Message: No Message was found."},
        {123456, "Return Code: 123456. Failure to close CD. Error Message: No Message was found."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceFailureText(c.code, ". Failure to close CD. Error Message: "), c.expected)
            << c.code;
    }
}

TEST(DeviceFailureText, IsCutTo255Characters) {
    // A 300-character sentence pushes the text past 255 characters. It is cut from the end, so the
    // code at the front survives.
    const std::string sentence(300, 'x');
    const std::string text = DeviceFailureText(MCIERR_HARDWARE, sentence.c_str());
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 18), "Return Code:   262");
}

TEST(MciErrorString, CopiesWithinTheBufferAndSaysWhenThereIsNoText) {
    char buffer[16];
    // A 16-byte buffer takes the first 15 characters and the terminator. A code without words
    // returns false and leaves an empty string.
    EXPECT_TRUE(mciGetErrorString(MCIERR_HARDWARE, buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), std::string(MciErrorText(MCIERR_HARDWARE)).substr(0, 15));
    EXPECT_FALSE(mciGetErrorString(MCIERR_DRIVER, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

// Each reporting operation, failing with a code that has words, shows its own sentence.
TEST(CdAudioReports, EachOperationShowsItsSentenceWithTheGeneralCaption) {
    struct Case {
        const char* sentence;
        uint32_t command;
        uint32_t item;  // for MCI_STATUS
        std::function<void(CdAudioState&)> run;
    };
    const Case cases[] = {
        {". Failure to close CD. Error Message: ", MCI_CLOSE, 0,
         [](CdAudioState& s) { CdAudio::Close(s); }},
        {". Failure to set MSF Format on the CD. Error Message: ", MCI_SET, 0,
         [](CdAudioState& s) { CdAudio::SetTimeFormatMsf(s); }},
        {". Failure to get current track number from the CD. Error Message: ", MCI_STATUS,
         MCI_STATUS_CURRENT_TRACK, [](CdAudioState& s) { CdAudio::QueryCurrentTrack(s); }},
        {". Failure to play the CD. Error Message: ", MCI_PLAY, 0,
         [](CdAudioState& s) { CdAudio::PlayTrack(s, 1); }},
        {". Failure to play the CD. Error Message: ", MCI_PLAY, 0,
         [](CdAudioState& s) { CdAudio::PlayRange(s, 0, 2, 0, 0, 4, 0); }},
        {". Failure to stop the CD. Error Message: ", MCI_STOP, 0,
         [](CdAudioState& s) { CdAudio::Stop(s); }},
        {". Failure to Retrieve Number of Tracks from CD. Error Message: ", MCI_STATUS,
         MCI_STATUS_NUMBER_OF_TRACKS, [](CdAudioState& s) { CdAudio::QueryTrackCount(s); }},
        {". Failure to get track length information from the CD. Error Message: ", MCI_STATUS,
         MCI_STATUS_LENGTH, [](CdAudioState& s) { CdAudio::ReadTrackLengths(s); }},
        {". Failure to Set Door Open (EJECT) for the CD. Error Message: ", MCI_SET, 0,
         [](CdAudioState& s) { CdAudio::OpenDoor(s); }},
        {". Failure to check for CD Player media present. Error Message: ", MCI_STATUS,
         MCI_STATUS_MEDIA_PRESENT, [](CdAudioState& s) { CdAudio::QueryMediaPresent(s); }},
    };
    for (const Case& c : cases) {
        // A fresh FakeMci and RecordedBoxes in each iteration keep one case's script and boxes
        // from reaching the next case.
        FakeMci mci;
        RecordedBoxes boxes;
        // Status requests are scripted by item and the rest by command. Each pair is the return
        // code, then the value given back.
        if (c.command == MCI_STATUS) {
            mci.ScriptStatus(c.item, {MCIERR_DEVICE_NOT_READY, 0});
        } else {
            mci.Script(c.command, {MCIERR_DEVICE_NOT_READY, 0});
        }
        CdAudioState state;
        state.deviceOpen = true;
        // With one track counted, PlayTrack(1) passes its range check and ReadTrackLengths asks
        // about a single track.
        state.tracksOnDisc = 1;
        c.run(state);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.sentence;
        EXPECT_EQ(boxes.boxes[0].caption, "General Information");
        // The box text is the same DeviceFailureText the device error yields, and it contains that
        // error's words.
        EXPECT_EQ(boxes.boxes[0].text, DeviceFailureText(MCIERR_DEVICE_NOT_READY, c.sentence));
        EXPECT_NE(boxes.boxes[0].text.find(MciErrorText(MCIERR_DEVICE_NOT_READY)),
                  std::string::npos);
    }
}

TEST(CdAudioReports, FailedMediaQueryCountsAsNoDisc) {
    FakeMci mci;
    RecordedBoxes boxes;
    // A failing query counts as no disc, even though the value given back says a disc is present.
    mci.ScriptStatus(MCI_STATUS_MEDIA_PRESENT, {MCIERR_HARDWARE, 1});
    CdAudioState state;
    state.deviceOpen = true;
    EXPECT_FALSE(CdAudio::QueryMediaPresent(state));
    mci.ScriptStatus(MCI_STATUS_MEDIA_PRESENT, {0, 1});
    EXPECT_TRUE(CdAudio::QueryMediaPresent(state));
}

}  // namespace
