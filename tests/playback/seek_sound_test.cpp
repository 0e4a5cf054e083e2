// What is heard from the seek windows: a drive over a disc image whose every sample carries its
// own number, playing into a WAV file on a manual clock, so the recording says exactly which
// samples were heard and in what order.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/cd_audio_player_device.h"
#include "app/player_seek_host.h"
#include "device/audio/audio_transport.h"
#include "device/audio/wav_file_sink.h"
#include "device/audio_test_disc.h"
#include "device/audio_wav_reader.h"
#include "device/cd_audio.h"
#include "device/cd_audio_device.h"
#include "device/cd_audio_driver.h"
#include "device/image_files.h"
#include "device/mci.h"
#include "device/virtual/drive_state_file.h"
#include "device/virtual/virtual_drive.h"
#include "playback/fast_forward_window.h"
#include "playback/seek_bar.h"
#include "playback/segment_play_dialog.h"

using namespace audio_test;

namespace {

// Sample n of the image (from 0:02:00 on the disc) carries the number n.
std::string NumberedSeconds(int seconds) {
    std::string bytes(size_t(seconds) * kSamplesPerSecond * 4, '\0');
    for (int64_t n = 0; n < seconds * kSamplesPerSecond; ++n) {
        PutSample(n, reinterpret_cast<uint8_t*>(bytes.data()) + n * 4);
    }
    return bytes;
}

// The number of the sample at an offset of `seconds` into the image.
int64_t SampleAt(int seconds) {
    return seconds * kSamplesPerSecond;
}

class SeekSound : public ::testing::Test {
  protected:
    // Tracks of 4, 12 and 3 seconds: track 2 runs from 0:06:00 to 0:18:00 on the disc.
    void SetUp() override {
        folder_.Write("disc.bin", NumberedSeconds(19));
        const auto cue = folder_.Write("disc.cue",
                                       "FILE \"disc.bin\" BINARY\n"
                                       " TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                       " TRACK 02 AUDIO\n  INDEX 01 00:04:00\n"
                                       " TRACK 03 AUDIO\n  INDEX 01 00:16:00\n");
        tray_ = folder_.path() / "TRAY";
        ASSERT_TRUE(DriveStateFile(tray_).Insert(cue));
        recording_ = folder_.path() / "heard.wav";
        factory_ = std::make_unique<ScopedCdAudioDeviceFactory>([this](MCIERROR& error) {
            error = 0;
            auto sink = std::make_unique<WavFileSink>(recording_.string(), 2646);
            sink_ = sink.get();
            return std::make_unique<CdAudioDevice>(
                std::make_unique<VirtualDrive>(tray_),
                std::make_unique<AudioTransport>(std::move(sink)));
        });
        device_ = MakeCdAudioPlayerDevice(state_);
        device_->Open();
        ASSERT_TRUE(state_.deviceOpen);
        device_->SetTimeFormatMsf();
        state_.tracksOnDisc = device_->QueryTrackCount();
        ASSERT_EQ(state_.tracksOnDisc, 3);
        device_->ReadTrackStarts();
        device_->ReadTrackLengths();
        ASSERT_EQ(state_.trackTable[2].startSec, 6);
        ASSERT_EQ(state_.trackTable[2].lengthSec, 12);
    }
    void TearDown() override {
        device_->Close();
        device_.reset();
        factory_.reset();
    }

    bool DrivePlaying() {
        CdAudioState probe = state_;
        probe.playing = probe.paused = probe.stopped = false;
        CdAudio::QueryMode(probe);
        return probe.playing;
    }
    // Lets the sound run until the drive stops by itself, then closes the device so that the
    // recording is complete.
    void PlayToTheEnd() {
        ASSERT_TRUE(Eventually([&] {
            sink_->Clock().Advance(4000);
            return !DrivePlaying();
        }));
        StopAndClose();
    }
    void StopAndClose() {
        device_->Stop();
        ASSERT_TRUE(Eventually([&] { return !sink_->Clock().IsOpen(); }));
    }
    std::vector<int64_t> Heard() {
        const std::vector<uint8_t> bytes = WavSamples(recording_);
        std::vector<int64_t> heard;
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            heard.push_back(IndexOf(bytes.data() + at));
        }
        return heard;
    }

    ImageFolder folder_;
    std::filesystem::path tray_, recording_;
    std::unique_ptr<ScopedCdAudioDeviceFactory> factory_;
    WavFileSink* sink_ = nullptr;
    PlayerState state_;
    DiscRecord record_;
    std::unique_ptr<PlayerDevice> device_;
};

TEST_F(SeekSound, TheSegmentHeardRunsExactlyFromItsStartToItsEnd) {
    PlayerSeekHost host(state_, *device_, record_);
    SegmentPlayDialog dialog(nullptr, host, state_.trackTable[2], "");
    for (const auto& [bar, value] : {std::pair{dialog.StartBar(), 3}, {dialog.EndBar(), 7}}) {
        bar->setSliderDown(true);
        bar->setSliderPosition(value);
        bar->setSliderDown(false);
    }
    ASSERT_EQ(dialog.findChild<QLabel*>("startOffsetText")->text(), "00:03");
    ASSERT_EQ(dialog.findChild<QLabel*>("endOffsetText")->text(), "00:07");
    dialog.findChild<QPushButton*>("goButton")->click();
    PlayToTheEnd();

    // 0:09:00 to 0:13:00 on the disc: seconds 7 to 11 of the image, nothing before or after.
    const std::vector<int64_t> heard = Heard();
    ASSERT_EQ(heard.size(), size_t(4 * kSamplesPerSecond));
    EXPECT_TRUE(heard == Samples(SampleAt(7), 4 * kSamplesPerSecond))
        << "first heard " << heard.front() << ", last " << heard.back();
}

TEST_F(SeekSound, AStepWhilePlayingIsTheNextThingHeard) {
    ASSERT_TRUE(device_->PlayTrack(2));
    PlayerSeekHost host(state_, *device_, record_);
    FastForwardWindow window(nullptr, host, state_.trackTable[2], "");
    ASSERT_EQ(PlayFor(sink_->Clock(), kSamplesPerSecond), kSamplesPerSecond);
    // The drive reports what the sink has played once its audio thread has looked.
    ASSERT_TRUE(Eventually([&] {
        DiscPosition position;
        device_->QueryPosition(position);
        return position.seconds == 7 && position.frames == 0;
    }));
    const int flushes = sink_->Clock().Flushes();

    window.Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window.findChild<QLabel*>("offsetText")->text(), "00:11");
    // What was queued from the old place is dropped; the very next sample is the new place's.
    ASSERT_TRUE(WaitForRefill(sink_->Clock(), flushes));
    ASSERT_EQ(PlayFor(sink_->Clock(), kSamplesPerSecond / 10), kSamplesPerSecond / 10);
    StopAndClose();

    // One second of track 2 from 0:06:00, then 0:17:00 on: image seconds 4 and 15.
    const std::vector<int64_t> expected = Join(Samples(SampleAt(4), kSamplesPerSecond),
                                               Samples(SampleAt(15), kSamplesPerSecond / 10));
    const std::vector<int64_t> heard = Heard();
    ASSERT_EQ(heard.size(), expected.size());
    EXPECT_TRUE(heard == expected);
}

}  // namespace
