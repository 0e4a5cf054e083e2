// Silent play on a clock: the position runs at 75 frames a second and stops at the end point.
#include <gtest/gtest.h>

#include <memory>

#include "device/clock_transport.h"

namespace {

class ClockTransportPlay : public ::testing::Test {
  protected:
    // The test and the transport share this clock, so AdvanceFrames moves the transport's position
    // without real time passing.
    std::shared_ptr<ManualPlaybackClock> clock = std::make_shared<ManualPlaybackClock>();
    ClockTransport transport{clock};
};

TEST_F(ClockTransportPlay, RunsFromTheStartAndEndsByItselfAtTheEndPoint) {
    // The end point 1100 is not played: at 1099 play goes on, and the next frame reaches 1100 and
    // stops it.
    transport.Play(1000, 1100);
    EXPECT_TRUE(transport.IsPlaying());
    clock->AdvanceFrames(99);
    EXPECT_EQ(transport.Position(), 1099);
    EXPECT_TRUE(transport.IsPlaying());
    clock->AdvanceFrames(1);
    EXPECT_FALSE(transport.IsPlaying());
    clock->AdvanceFrames(1000);
    // Once play has ended, the position stays on the end point however far the clock runs.
    EXPECT_EQ(transport.Position(), 1100);
}

TEST_F(ClockTransportPlay, PauseKeepsTheFrameAndResumeGoesOnToTheSameEnd) {
    transport.Play(0, 300);
    clock->AdvanceFrames(120);
    transport.Pause();
    EXPECT_TRUE(transport.IsPaused());
    EXPECT_FALSE(transport.IsPlaying());
    clock->AdvanceFrames(500);
    // 500 frames while paused leave the position at 120. After resume, 179 frames reach 299, and
    // one more reaches the end point of 300.
    EXPECT_EQ(transport.Position(), 120);
    transport.Resume();
    EXPECT_TRUE(transport.IsPlaying());
    clock->AdvanceFrames(179);
    EXPECT_EQ(transport.Position(), 299);
    clock->AdvanceFrames(1);
    EXPECT_FALSE(transport.IsPlaying());
}

TEST_F(ClockTransportPlay, StopHoldsWherePlayWasAndLoadForgetsIt) {
    transport.Play(500, 5000);
    clock->AdvanceFrames(30);
    transport.Stop();
    clock->AdvanceFrames(30);
    EXPECT_FALSE(transport.IsPlaying());
    EXPECT_FALSE(transport.IsPaused());
    // Stop keeps 530, which is 30 frames after 500, and later clock frames don't move it.
    EXPECT_EQ(transport.Position(), 530);
    transport.Resume();  // nothing to resume after a stop
    EXPECT_FALSE(transport.IsPlaying());
    transport.Load(nullptr);
    // Load with nullptr brings the position back to 0.
    EXPECT_EQ(transport.Position(), 0);
}

TEST_F(ClockTransportPlay, PauseWhenNotPlayingDoesNothing) {
    transport.Pause();
    EXPECT_FALSE(transport.IsPaused());
    transport.Play(0, 10);
    clock->AdvanceFrames(20);
    transport.Pause();  // already at its end
    EXPECT_FALSE(transport.IsPaused());
    // The 20 frames overran the end of 10, yet the position is held at 10.
    EXPECT_EQ(transport.Position(), 10);
}

}  // namespace
