// The audio path end to end over a real disc image: the virtual drive reads the BIN of a
// generated tone image and the transport plays it into a WAV file, or silently on the clock when
// there is no sound device.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "device/audio/audio_transport.h"
#include "device/audio/wav_file_sink.h"
#include "device/audio_test_disc.h"
#include "device/audio_wav_reader.h"
#include "device/cd_audio.h"
#include "device/cd_audio_device.h"
#include "device/virtual/drive_state_file.h"
#include "device/virtual/tone_image.h"
#include "device/virtual/virtual_drive.h"
#include "disc/disc_time.h"
#include "support/test_images.h"

using namespace audio_test;

namespace {

// Each test gets its own temporary folder holding a three-track tone image and a TRAY state file
// with that image inserted, and every VirtualDrive here opens that tray.
class ToneImage : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plavona-sound-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the string's own buffer is handed over and
        // afterwards holds the new folder's name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Tracks of 20, 10 and 5 seconds; after the 2-second lead-in, track 2 starts at 0:22.00.
        MakeTestImage(dir / "DISC.cue", "0:20.00,0:10.00,0:05.00", ImageSound::Tones);
        ASSERT_TRUE(DriveStateFile(dir / "TRAY").Insert(dir / "DISC.cue"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(ToneImage, TrackTwoFromItsStartForThreeSecondsIsExactlyTheImagesSamples) {
    VirtualDrive drive(dir / "TRAY");
    ASSERT_EQ(drive.Status(), DriveStatus::Ready);
    const std::optional<DiscToc> toc = drive.Toc();
    ASSERT_TRUE(toc);
    ASSERT_EQ(toc->tracks.size(), 3u);
    {
        auto owned = std::make_unique<WavFileSink>((dir / "heard.wav").string(), 2646);
        // A raw pointer is kept because the transport takes ownership of the sink.
        WavFileSink* sink = owned.get();
        AudioTransport transport(std::move(owned));
        transport.Load(drive.OpenAudio());
        transport.Play(toc->tracks[1].start, toc->leadOut);
        // The sink's clock paces the play: 3 seconds are let through, which is 132300 sample
        // frames.
        ASSERT_EQ(PlayFor(sink->Clock(), 3 * kSamplesPerSecond), 3 * kSamplesPerSecond);
        transport.Stop();
        // Waits for the sink to close after Stop, so that the WAV file is complete before it is
        // read below.
        ASSERT_TRUE(Eventually([&] { return !sink->Clock().IsOpen(); }));
    }

    const std::vector<uint8_t> heard = WavSamples(dir / "heard.wav");
    // Four bytes per sample frame, two 16-bit little-endian channels: 3 × 44100 × 4 = 529200
    // bytes.
    ASSERT_EQ(heard.size(), size_t{3 * kSamplesPerSecond * 4});
    int64_t mismatches = 0;
    for (int64_t n = 0; n < 3 * kSamplesPerSecond; ++n) {
        const auto expected = static_cast<uint16_t>(ToneSample(2, n));
        for (int channel = 0; channel < 2; ++channel) {
            const size_t at = static_cast<size_t>(n * 4 + channel * 2);
            // Both channels must hold the tone's sample; mismatches are counted so that a failure
            // reports once rather than once per sample.
            mismatches += (heard[at] | (heard[at + 1] << 8)) != expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ToneImage, WithoutASoundDeviceTheMciDevicePlaysOnItsClockAndThePositionMoves) {
    // A sink that fails to open stands in for a machine without a sound device.
    auto failing = std::make_unique<NullSink>(2646);
    failing->FailOpen(true);
    std::mutex mutex;
    std::vector<std::string> warnings;
    AudioTransport::Options options;
    // The warning arrives from the transport's thread, hence the mutex.
    options.warn = [&](const std::string& text) {
        std::lock_guard lock(mutex);
        warnings.push_back(text);
    };
    CdAudioDevice device(std::make_unique<VirtualDrive>(dir / "TRAY"),
                         std::make_unique<AudioTransport>(std::move(failing), options));

    MCI_PLAY_PARMS play;
    // 0:02.00 is frame 150, the start of track 1.
    play.from = PackMsf(0, 2, 0);
    ASSERT_EQ(device.Command(MCI_PLAY, MCI_FROM, &play), 0u);
    MCI_STATUS_PARMS mode;
    mode.item = MCI_STATUS_MODE;
    ASSERT_EQ(device.Command(MCI_STATUS, MCI_STATUS_ITEM, &mode), 0u);
    EXPECT_EQ(mode.returnValue, MCI_MODE_PLAY);

    const auto position = [&] {
        MCI_STATUS_PARMS status;
        status.item = MCI_STATUS_POSITION;
        device.Command(MCI_STATUS, MCI_STATUS_ITEM, &status);
        const uint32_t msf = status.returnValue;
        // Packed MSF keeps minutes in the low byte, then seconds, then frames. For 0:02.00 this
        // gives (0 × 60 + 2) × 75 + 0 = 150.
        return ((msf & 0xff) * 60 + ((msf >> 8) & 0xff)) * 75 + ((msf >> 16) & 0xff);
    };
    // Passing frame 152 proves the position moved on the clock alone; the failed open must warn
    // exactly once.
    EXPECT_TRUE(Eventually([&] { return position() > 150 + 2; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(warnings.size(), 1u);
}

// What the MCI layer does for the pause button: save the position, pause, and later play from
// the saved position. The sound must go on exactly where it stopped.
TEST_F(ToneImage, MciPauseAndPlayFromTheSavedPositionContinueTheSoundExactly) {
    auto owned = std::make_unique<NullSink>(2646);
    NullSink* sink = owned.get();
    std::mutex mutex;
    std::vector<uint8_t> heard;
    // Every played byte is kept in order, to be compared with the disc afterwards.
    sink->SetPlayedObserver([&](const uint8_t* data, int frames) {
        std::lock_guard lock(mutex);
        heard.insert(heard.end(), data, data + frames * 4);
    });
    CdAudioDevice device(std::make_unique<VirtualDrive>(dir / "TRAY"),
                         std::make_unique<AudioTransport>(std::move(owned)));
    const auto status = [&](uint32_t item) {
        MCI_STATUS_PARMS parms;
        parms.item = item;
        EXPECT_EQ(device.Command(MCI_STATUS, MCI_STATUS_ITEM, &parms), 0u);
        return parms.returnValue;
    };

    MCI_PLAY_PARMS play;
    play.from = PackMsf(0, 22, 0);  // track 2
    ASSERT_EQ(device.Command(MCI_PLAY, MCI_FROM, &play), 0u);
    ASSERT_EQ(PlayFor(*sink, 30000), 30000);
    // 30000 sample frames at 588 per disc frame make 51 whole frames, so the position reads
    // 0:22.51.
    ASSERT_TRUE(Eventually([&] { return status(MCI_STATUS_POSITION) == PackMsf(0, 22, 51); }));
    const uint32_t saved = status(MCI_STATUS_POSITION);
    const int flushes = sink->Flushes();
    ASSERT_EQ(device.Command(MCI_PAUSE, 0, nullptr), 0u);
    // The pause flushes the sink, and after that nothing is queued, so advancing plays nothing.
    ASSERT_TRUE(sink->WaitUntil([&](int, int f) { return f > flushes; }, kWaitMs));
    EXPECT_EQ(sink->Advance(2646), 0);

    // The saved position holds whole frames only (51 × 588 = 29988 samples), yet the check below
    // expects sample 30000 next. The resume must therefore go on from the exact sample where the
    // pause stopped.
    play.from = saved;
    ASSERT_EQ(device.Command(MCI_PLAY, MCI_FROM, &play), 0u);
    ASSERT_EQ(PlayFor(*sink, 20000), 20000);

    VirtualDrive drive(dir / "TRAY");
    ASSERT_EQ(drive.Status(), DriveStatus::Ready);
    std::vector<uint8_t> expected(100 * kBytesPerFrame);
    // 100 disc frames from 0:22.00 hold 58800 samples, more than the 50000 played; the rest is cut
    // off.
    ASSERT_TRUE(drive.OpenAudio()->ReadFrames(MsfToFrame(0, 22, 0), 100, expected.data()));
    expected.resize(50000 * 4);
    std::lock_guard lock(mutex);
    EXPECT_TRUE(heard == expected) << "the sound after the pause is not the sound before it";
}

}  // namespace
