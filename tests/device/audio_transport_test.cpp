/*
 * Drives an AudioTransport over a PatternDisc into a NullSink that the test advances by hand, so
 * every expectation is an exact sample count rather than a guess based on wall-clock time. The
 * fixture hands the sink to the transport but keeps a raw pointer to it. It attaches a Recording
 * to capture what the sink plays, and it records warnings and any silent sink the transport asks
 * for. Each test calls Play, Pause, Resume or Stop, moves the sink with PlayFor or PlayToEnd, then
 * compares the heard samples and Position() with SampleOf values taken from the disc. Waits on the
 * audio thread go through Eventually, WaitUntil and WaitForRefill.
 */
#include "device/audio/audio_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/audio/null_sink.h"
#include "device/audio_test_disc.h"

using namespace audio_test;

namespace {

constexpr int kSinkFrames = 2646;  // 60 ms, as the ALSA sink asks for

class AudioTransportTest : public ::testing::Test {
  protected:
    // The optional set names frames that the PatternDisc will fail to read, and UnreadableFrame
    // passes one. The Recording is attached before the transport takes ownership of the sink, so
    // no played sample escapes it.
    explicit AudioTransportTest(std::set<DiscFrame> unreadable = {}) {
        auto owned = std::make_unique<NullSink>(kSinkFrames);
        sink = owned.get();
        recording.Attach(*sink);
        AudioTransport::Options options;
        // Used when the real sink will not open, as the silent-sink test shows. The pointer is
        // kept so that a test can advance the silent sink just as it advances the real one.
        options.makeSilentSink = [this] {
            auto silent = std::make_unique<NullSink>(kSinkFrames);
            silentSink = silent.get();
            return silent;
        };
        // Appends under warningsMutex, and Warnings() copies under the same lock, so a read never
        // overlaps an append.
        options.warn = [this](const std::string& text) {
            std::lock_guard lock(warningsMutex);
            warnings.push_back(text);
        };
        transport = std::make_unique<AudioTransport>(std::move(owned), options);
        transport->Load(std::make_unique<PatternDisc>(std::move(unreadable)));
    }

    std::vector<std::string> Warnings() {
        std::lock_guard lock(warningsMutex);
        return warnings;
    }

    // Polls through Eventually because the tests expect the position to catch up with the sink's
    // played count only after a moment, not at the instant PlayFor returns.
    bool PositionBecomes(DiscFrame frame) {
        return Eventually([&] { return transport->Position() == frame; });
    }

    NullSink* sink = nullptr;
    std::atomic<NullSink*> silentSink = nullptr;  // made on the audio thread
    Recording recording;
    std::mutex warningsMutex;
    std::vector<std::string> warnings;
    std::unique_ptr<AudioTransport> transport;  // last: its thread stops before the rest goes
};

TEST_F(AudioTransportTest, RangeInsideATrackEndsOnItsExactLastFrame) {
    // 00:01:50 to 00:02:10 into track 2
    transport->Play(kTrack2 + 125, kTrack2 + 160);
    ASSERT_TRUE(PlayToEnd(*sink, *transport));

    // 125 to 160 is 35 frames. The end frame itself is not played, yet Position() lands on it.
    EXPECT_EQ(recording.Heard(), Samples(SampleOf(kTrack2 + 125), 35 * kSamplesPerFrame));
    EXPECT_EQ(transport->Position(), kTrack2 + 160);
    EXPECT_FALSE(transport->IsPaused());
}

TEST_F(AudioTransportTest, PlayingOverTrackBoundariesToTheLeadOutIsSampleContinuous) {
    transport->Play(kTrack3 - 100, kLeadOut);
    ASSERT_TRUE(PlayToEnd(*sink, *transport));

    // One unbroken run from 100 frames before track 3 up to the lead-out, with no gap or repeat
    // where track 3 begins.
    EXPECT_EQ(recording.Heard(),
              Samples(SampleOf(kTrack3 - 100), SampleOf(kLeadOut - kTrack3 + 100)));
    EXPECT_EQ(transport->Position(), kLeadOut);
}

TEST_F(AudioTransportTest, SkipWhilePlayingIsHeardAtTheNewTracksFirstSample) {
    transport->Play(kTrack2, kLeadOut);
    ASSERT_EQ(PlayFor(*sink, kSamplesPerSecond), kSamplesPerSecond);

    // The flush count is taken before the skip, so WaitForRefill waits for the flush the skip
    // causes and the refill after it.
    const int flushes = sink->Flushes();
    transport->Play(kTrack3, kLeadOut);
    EXPECT_EQ(transport->Position(), kTrack3);  // the panel shows the new place at once
    ASSERT_TRUE(WaitForRefill(*sink, flushes));
    ASSERT_EQ(PlayFor(*sink, kSamplesPerSecond / 2), kSamplesPerSecond / 2);

    // Whatever was still queued past the first second is flushed, so track 3 follows directly from
    // its first sample.
    EXPECT_EQ(recording.Heard(), Join(Samples(SampleOf(kTrack2), kSamplesPerSecond),
                                      Samples(SampleOf(kTrack3), kSamplesPerSecond / 2)));
    // 22050 samples at 588 samples per frame is 37 whole frames past track 3; 588 follows from
    // 10000 samples being 17 frames and 4 samples.
    EXPECT_TRUE(PositionBecomes(kTrack3 + kSamplesPerSecond / 2 / kSamplesPerFrame));
}

TEST_F(AudioTransportTest, PositionIsWhatTheSinkHasPlayedNotWhatWasWritten) {
    transport->Play(kTrack2, kLeadOut);
    // Waits until the sink's queue holds its full capacity, so the transport has written ahead.
    // Position() must still be the start.
    ASSERT_TRUE(sink->WaitUntil([](int queued, int) { return queued == kSinkFrames; }, kWaitMs));
    EXPECT_EQ(transport->Position(), kTrack2);  // four frames written, none heard

    int64_t played = 0;
    // The running totals are 587, 588, 5588 and 49688 samples, which at 588 per frame give frames
    // 0, 1, 9 and 84. One sample short of a frame must not move the position, and the next sample
    // must.
    for (int64_t step : {587, 1, 5000, 44100}) {
        played += PlayFor(*sink, step);
        EXPECT_TRUE(PositionBecomes(static_cast<DiscFrame>(kTrack2 + played / kSamplesPerFrame)))
            << "after " << played << " samples";
    }
    EXPECT_TRUE(transport->IsPlaying());
}

TEST_F(AudioTransportTest, StopKeepsTheFrameHeardAndSilencesTheRest) {
    transport->Play(kTrack2, kLeadOut);
    ASSERT_EQ(PlayFor(*sink, 5000), 5000);
    transport->Stop();
    EXPECT_FALSE(transport->IsPlaying());
    ASSERT_TRUE(Eventually([&] { return !sink->IsOpen(); }));

    // Stop leaves Position() at the last frame heard, 5000 / 588 = 8 frames in, and nothing queued
    // but unplayed is ever heard.
    EXPECT_EQ(transport->Position(), kTrack2 + 5000 / kSamplesPerFrame);
    EXPECT_EQ(sink->Advance(kSinkFrames), 0);
    EXPECT_EQ(recording.Heard(), Samples(SampleOf(kTrack2), 5000));
}

TEST_F(AudioTransportTest, PlayWhilePausedElsewhereStartsThereAndDropsThePause) {
    transport->Play(kTrack2, kLeadOut);
    ASSERT_EQ(PlayFor(*sink, 3000), 3000);
    int flushes = sink->Flushes();
    // Pausing flushes the sink. The wait makes sure that flush has happened before the count is
    // taken again for the refill.
    transport->Pause();
    ASSERT_TRUE(sink->WaitUntil([&](int, int f) { return f > flushes; }, kWaitMs));

    flushes = sink->Flushes();
    // A Play to a new place while paused starts there, and the rest of track 2 that was paused is
    // never heard.
    transport->Play(kTrack1, kTrack1 + 10);
    EXPECT_TRUE(transport->IsPlaying());
    EXPECT_FALSE(transport->IsPaused());
    ASSERT_TRUE(WaitForRefill(*sink, flushes));
    ASSERT_TRUE(PlayToEnd(*sink, *transport));

    EXPECT_EQ(recording.Heard(), Join(Samples(SampleOf(kTrack2), 3000),
                                      Samples(SampleOf(kTrack1), 10 * kSamplesPerFrame)));
}

TEST_F(AudioTransportTest, WithoutADiscNothingPlays) {
    // Removes the disc, so the Play that follows has nothing to read.
    transport->Load(nullptr);
    transport->Play(kTrack1, kLeadOut);
    EXPECT_FALSE(transport->IsPlaying());
    EXPECT_EQ(sink->Advance(kSinkFrames), 0);
    EXPECT_TRUE(recording.Heard().empty());
}

TEST_F(AudioTransportTest, EmptyRangePlaysNothing) {
    // The from and to frames are equal, so there is nothing to play, yet Position() is expected at
    // the start frame.
    transport->Play(kTrack2, kTrack2);
    EXPECT_FALSE(transport->IsPlaying());
    EXPECT_EQ(transport->Position(), kTrack2);
}

// The two ways a pause ends: Resume(), or the MCI layer's PLAY from the position it saved just
// before it paused.
enum class ResumeBy { Resume, PlayFromSavedPosition };

class PauseAndResume : public AudioTransportTest, public ::testing::WithParamInterface<ResumeBy> {};

TEST_P(PauseAndResume, LosesAndRepeatsNothing) {
    transport->Play(kTrack2, kLeadOut);
    ASSERT_EQ(PlayFor(*sink, 10000), 10000);  // 17 frames and 4 samples
    ASSERT_TRUE(PositionBecomes(kTrack2 + 17));
    // The frame a caller would keep just before pausing, for the PlayFromSavedPosition case.
    const DiscFrame saved = transport->Position();

    int flushes = sink->Flushes();
    transport->Pause();
    EXPECT_TRUE(transport->IsPaused());
    EXPECT_FALSE(transport->IsPlaying());
    ASSERT_TRUE(sink->WaitUntil([&](int, int f) { return f > flushes; }, kWaitMs));
    EXPECT_EQ(sink->Advance(kSinkFrames), 0);  // nothing is heard while paused
    EXPECT_EQ(transport->Position(), kTrack2 + 17);

    flushes = sink->Flushes();
    if (GetParam() == ResumeBy::Resume) {
        transport->Resume();
    } else {
        // Playing from the frame that Position() reported must continue at the held sample. The
        // saved frame is 9996 samples in but 10000 were heard, so restarting at the frame's first
        // sample would repeat four samples, which the check below forbids.
        transport->Play(saved, kLeadOut);
    }
    EXPECT_TRUE(transport->IsPlaying());
    ASSERT_TRUE(WaitForRefill(*sink, flushes));
    ASSERT_EQ(PlayFor(*sink, 20000), 20000);

    EXPECT_EQ(recording.Heard(), Samples(SampleOf(kTrack2), 30000));
}

INSTANTIATE_TEST_SUITE_P(BothWays, PauseAndResume,
                         ::testing::Values(ResumeBy::Resume, ResumeBy::PlayFromSavedPosition));

class UnreadableFrame : public AudioTransportTest {
  protected:
    // kTrack2 + 1 is the one frame the disc fails to read.
    UnreadableFrame() : AudioTransportTest({kTrack2 + 1}) {}
};

TEST_F(UnreadableFrame, PlaysAsSilenceAndKeepsTime) {
    transport->Play(kTrack2, kTrack2 + 3);
    ASSERT_TRUE(PlayToEnd(*sink, *transport));

    uint8_t silence[4] = {};
    // The unread frame is expected as kSamplesPerFrame copies of the zeroed sample, with the
    // frames on either side intact and the position still reaching kTrack2 + 3.
    const std::vector<int64_t> silent(kSamplesPerFrame, IndexOf(silence));
    EXPECT_EQ(recording.Heard(), Join(Join(Samples(SampleOf(kTrack2), kSamplesPerFrame), silent),
                                      Samples(SampleOf(kTrack2 + 2), kSamplesPerFrame)));
    EXPECT_EQ(transport->Position(), kTrack2 + 3);
}

TEST_F(AudioTransportTest, WithoutASoundDevicePlaysOnTheSilentSinkAndSaysSoOnce) {
    sink->FailOpen(true);
    transport->Play(kTrack2, kLeadOut);
    // The real sink refuses to open, so the transport must build the silent sink and play on it.
    ASSERT_TRUE(Eventually([&] { return silentSink != nullptr; }));
    ASSERT_EQ(PlayFor(*silentSink.load(), 5000), 5000);
    EXPECT_TRUE(PositionBecomes(kTrack2 + 5000 / kSamplesPerFrame));

    transport->Stop();
    ASSERT_TRUE(Eventually([&] { return !silentSink.load()->IsOpen(); }));
    // After Stop, a second play goes to a silent sink again. 600 samples is one frame and 12
    // samples, and the warning count must stay at one.
    transport->Play(kTrack3, kLeadOut);
    ASSERT_EQ(PlayFor(*silentSink.load(), 600), 600);
    EXPECT_TRUE(PositionBecomes(kTrack3 + 1));
    EXPECT_EQ(Warnings().size(), 1u);
}

// No makeSilentSink is given here, yet the position must still advance with time while the sink
// cannot open.
TEST(AudioTransportOnTheSteadyClock, PositionMovesWithoutASoundDevice) {
    auto failing = std::make_unique<NullSink>(kSinkFrames);
    failing->FailOpen(true);
    AudioTransport::Options options;
    options.warn = [](const std::string&) {};
    AudioTransport transport(std::move(failing), options);
    transport.Load(std::make_unique<PatternDisc>());
    transport.Play(kTrack1, kLeadOut);

    EXPECT_TRUE(Eventually([&] { return transport.Position() > kTrack1 + 2; }));
    EXPECT_TRUE(transport.IsPlaying());
}

}  // namespace
