/*
 * Records AudioTransport playback through a WavFileSink into a temporary file, then checks the
 * file's samples byte for byte against the PatternDisc. Tests advance the sink's Clock() by hand,
 * stop, and wait for the clock to close before reading the file back with WavSamples, which also
 * checks the header.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "device/audio/audio_transport.h"
#include "device/audio/wav_file_sink.h"
#include "device/audio_test_disc.h"
#include "device/audio_wav_reader.h"

using namespace audio_test;

namespace {

class WavRecording : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and separate tests from sharing one
        // file.
        path = std::filesystem::temp_directory_path() /
               ("plavona-wav-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
        auto owned = std::make_unique<WavFileSink>(path.string(), 2646);
        sink = owned.get();
        transport = std::make_unique<AudioTransport>(std::move(owned));
        transport->Load(std::make_unique<PatternDisc>());
    }
    void TearDown() override {
        // The transport owns the sink, so resetting it first destroys the sink before its file is
        // removed.
        transport.reset();
        std::filesystem::remove(path);
    }

    std::filesystem::path path;
    WavFileSink* sink = nullptr;
    std::unique_ptr<AudioTransport> transport;
};

TEST_F(WavRecording, TrackTwoForThreeSecondsHoldsExactlyTheDiscsSamples) {
    transport->Play(kTrack2, kTrack3);
    ASSERT_EQ(PlayFor(sink->Clock(), 3 * kSamplesPerSecond), 3 * kSamplesPerSecond);
    transport->Stop();
    ASSERT_TRUE(Eventually([&] { return !sink->Clock().IsOpen(); }));

    // Three seconds at 75 frames a second is 225 frames, and the file must hold exactly those
    // frames.
    std::vector<uint8_t> expected(225 * kBytesPerFrame);
    PatternDisc disc;
    ASSERT_TRUE(disc.ReadFrames(kTrack2, 225, expected.data()));
    EXPECT_TRUE(WavSamples(path) == expected) << "the recording differs from the disc";
    EXPECT_FALSE(sink->WriteFailed());
}

TEST_F(WavRecording, GoesOnRecordingAcrossPlays) {
    transport->Play(kTrack1, kTrack1 + 2);
    ASSERT_TRUE(PlayToEnd(sink->Clock(), *transport));
    ASSERT_TRUE(Eventually([&] { return !sink->Clock().IsOpen(); }));
    // The second play appends to the same file: two frames of track 1, then one frame of track 3.
    transport->Play(kTrack3, kTrack3 + 1);
    ASSERT_TRUE(PlayToEnd(sink->Clock(), *transport));
    ASSERT_TRUE(Eventually([&] { return !sink->Clock().IsOpen(); }));

    std::vector<uint8_t> expected(3 * kBytesPerFrame);
    PatternDisc disc;
    ASSERT_TRUE(disc.ReadFrames(kTrack1, 2, expected.data()));
    ASSERT_TRUE(disc.ReadFrames(kTrack3, 1, expected.data() + 2 * kBytesPerFrame));
    EXPECT_TRUE(WavSamples(path) == expected);
}

TEST(WavFileSink, RefusesAPlaceItCannotWrite) {
    // The directory does not exist, so Open must report failure.
    WavFileSink sink("/nonexistent-dir/recording.wav", 100);
    EXPECT_FALSE(sink.Open());
}

}  // namespace
