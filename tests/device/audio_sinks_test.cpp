/*
 * Checks the three sinks on their own. NullSink takes frames up to its capacity and plays them
 * only when the test advances it. SilentClockSink drains its buffer in real time. AlsaSink opens a
 * named ALSA device. A closed sink refuses writes with -1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/audio/alsa_sink.h"
#include "device/audio/null_sink.h"
#include "device/audio/silent_clock_sink.h"
#include "device/audio_test_disc.h"

using namespace audio_test;

namespace {

// One second of silent stereo frames, more than any sink here takes at once.
const std::vector<uint8_t> kSecond(kSamplesPerSecond* kBytesPerSampleFrame, 0);

TEST(NullSink, TakesOnlyWhatFitsAndPlaysOnlyWhenAdvanced) {
    NullSink sink(1000);
    ASSERT_TRUE(sink.Open());
    EXPECT_EQ(sink.Write(kSecond.data(), 600), 600);
    // A capacity of 1000 with 600 already queued leaves room for 400.
    EXPECT_EQ(sink.Write(kSecond.data(), 600), 400);
    EXPECT_EQ(sink.Write(kSecond.data(), 600), 0);
    EXPECT_EQ(sink.FramesQueued(), 1000);

    EXPECT_EQ(sink.Advance(300), 300);
    EXPECT_EQ(sink.FramesQueued(), 700);
    EXPECT_EQ(sink.Advance(5000), 700);  // ran dry
    EXPECT_EQ(sink.FramesPlayed(), 1000);
}

TEST(NullSink, FlushedFramesAreNeverPlayed) {
    NullSink sink(1000);
    Recording recording;
    recording.Attach(sink);
    ASSERT_TRUE(sink.Open());
    std::vector<uint8_t> samples(8 * kBytesPerSampleFrame);
    for (int i = 0; i < 8; ++i) {
        PutSample(100 + i, &samples[static_cast<size_t>(i) * 4]);
    }
    sink.Write(samples.data(), 4);
    sink.Advance(2);
    sink.Flush();
    sink.Write(samples.data() + 16, 4);
    sink.Advance(10);

    // 100 and 101 play, 102 and 103 are flushed, then samples 4 to 7 (104 to 107) play.
    EXPECT_EQ(recording.Heard(), (std::vector<int64_t>{100, 101, 104, 105, 106, 107}));
}

TEST(NullSink, RefusesWritesWhileClosed) {
    NullSink sink(1000);
    // A closed sink returns -1, unlike the 0 a full buffer gives.
    EXPECT_EQ(sink.Write(kSecond.data(), 10), -1);
    sink.FailOpen(true);
    EXPECT_FALSE(sink.Open());
    EXPECT_EQ(sink.Write(kSecond.data(), 10), -1);
}

TEST(SilentClockSink, HoldsItsBufferAndPlaysItOutInRealTime) {
    SilentClockSink sink(2646);
    ASSERT_TRUE(sink.Open());
    // A buffer of 2646 frames, 60 ms at 44100 frames per second, caps the one-second write.
    EXPECT_EQ(sink.Write(kSecond.data(), kSamplesPerSecond), 2646);
    EXPECT_TRUE(Eventually([&] { return sink.FramesQueued() == 0; }));

    sink.Write(kSecond.data(), 1000);
    sink.Flush();
    EXPECT_EQ(sink.FramesQueued(), 0);
}

// ALSA's `null` device is always there (it plays into nothing); an unknown one never is.
TEST(AlsaSink, OpensAndTakesWritesOnTheNullDevice) {
    AlsaSink sink("null");
    ASSERT_TRUE(sink.Open()) << sink.LastError();
    EXPECT_GT(sink.Write(kSecond.data(), 1000), 0);
    // Only a non-negative count is checked, since the device may already have taken the frames.
    EXPECT_GE(sink.FramesQueued(), 0);
    sink.Flush();
    EXPECT_GT(sink.Write(kSecond.data(), 1000), 0);
    sink.Close();
    EXPECT_EQ(sink.Write(kSecond.data(), 10), -1);
}

TEST(AlsaSink, UnknownDeviceFailsToOpenAndSaysWhich) {
    AlsaSink sink("plavona_no_such_device");
    EXPECT_FALSE(sink.Open());
    EXPECT_NE(sink.LastError().find("plavona_no_such_device"), std::string::npos);
    EXPECT_EQ(sink.Write(kSecond.data(), 10), -1);
}

}  // namespace
