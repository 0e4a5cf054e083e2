// The player with the fast forward window and the segment play dialog over the virtual drive:
// where Play and Resume start after a step, the window kept on the track playing, and Segment
// Play grayed while the window is open.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/cd_audio_player_device.h"
#include "app/player_seek_host.h"
#include "playback/fast_forward_window.h"
#include "playback/program_fast_forward.h"
#include "playback/seek_bar.h"
#include "playback/segment_play.h"
#include "playback/segment_play_dialog.h"
#include "player_fixture.h"
#include "support/person_input.h"

namespace {

// The program's own window, made once the player it works for exists.
class LateFastForward : public FastForward {
  public:
    void Attach(PlayerWindow& window) {
        device_ = MakeCdAudioPlayerDevice(window.State());
        inner_ = std::make_unique<ProgramFastForward>(
            &window, std::make_unique<PlayerSeekHost>(window.State(), *device_, window.Record()));
    }
    ProgramFastForward& Inner() { return *inner_; }

    bool IsOpen() const override { return inner_ && inner_->IsOpen(); }
    void OpenFastForward(const TrackTimes& track, const std::string& title) override {
        inner_->OpenFastForward(track, title);
    }
    void FocusFastForward() override { inner_->FocusFastForward(); }
    void ResetFastForward() override { inner_->ResetFastForward(); }
    void FastForwardFollow(const DiscPosition& position) override {
        inner_->FastForwardFollow(position);
    }
    bool FastForwardTrackMarked() const override { return inner_->FastForwardTrackMarked(); }
    void SetSeekTrack() override { inner_->SetSeekTrack(); }
    void CloseFastForward() override { inner_->CloseFastForward(); }

  private:
    std::unique_ptr<PlayerDevice> device_;
    std::unique_ptr<ProgramFastForward> inner_;
};

class SeekWindows : public PlayerScenario {
  protected:
    // Three tracks: 0:20, 0:35 and 0:12.40 from 0:02 on; read and stopped.
    void StartStopped() {
        PlayerWindows windows;
        auto late = std::make_unique<LateFastForward>();
        fastForward_ = late.get();
        windows.fastForward = std::move(late);
        Start("0:20.00,0:35.00,0:12.40", std::move(windows));
        fastForward_->Attach(window());
        Poll();
        ASSERT_EQ(Caption(), "Plavona - Stopped ");
    }
    // What the Tools menu's "&Fast Fwd / Rewind..." asks of the window.
    void OpenSeekWindow() {
        const TrackTimes& times = state().trackTable[static_cast<size_t>(state().currentTrack)];
        fastForward_->OpenFastForward(times, "");
        ASSERT_TRUE(fastForward_->IsOpen());
    }
    FastForwardWindow& Seek() { return *fastForward_->Inner().Window(); }
    QString SeekTime() { return Seek().findChild<QLabel*>("offsetText")->text(); }
    void Step(QAbstractSlider::SliderAction action) { Seek().Bar()->triggerAction(action); }
    // The drive's position in frames from the disc's start.
    int DriveFrames() {
        const DiscPosition p = DrivePosition();
        return (p.minutes * 60 + p.seconds) * 75 + p.frames;
    }

    LateFastForward* fastForward_ = nullptr;
};

TEST_F(SeekWindows, StoppedAStepMovesWhereTheNextPlayStarts) {
    StartStopped();
    OpenSeekWindow();
    Step(QAbstractSlider::SliderPageStepAdd);  // records only
    Step(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(SeekTime(), "00:20");
    window().RunCommand(kPlayButton);
    EXPECT_TRUE(DrivePlaying());
    EXPECT_EQ(DriveFrames(), (2 + 20) * 75);
    EXPECT_FALSE(state().startPending);
}

TEST_F(SeekWindows, StoppedTheNextPollArmsTheTrackStartAndASkipTheNextTracks) {
    StartStopped();
    OpenSeekWindow();
    Poll();
    EXPECT_TRUE(state().startPending);
    EXPECT_EQ(state().pendingStart.seconds, 2);
    EXPECT_EQ(SeekTime(), "00:00");
    window().RunCommand(kSkipForwardButton);
    EXPECT_EQ(state().pendingStart.seconds, 22);
    // The window is on the new track: its steps stay inside it.
    EXPECT_EQ(Seek().Bar()->maximum(), 35);
    Step(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(state().pendingStart.seconds, 22);
    Step(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(SeekTime(), "00:10");
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveFrames(), (22 + 10) * 75);
}

TEST_F(SeekWindows, PlayingTheWindowFollowsTheDriveAndItsTrack) {
    StartStopped();
    window().RunCommand(kPlayButton);
    Poll();
    OpenSeekWindow();
    Seconds(5);
    Poll();
    EXPECT_EQ(SeekTime(), "00:05");
    EXPECT_EQ(Seek().Bar()->value(), 5);

    // A step is heard at once: the drive is already there before the next poll.
    Step(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(DriveFrames(), (2 + 15) * 75);
    EXPECT_EQ(SeekTime(), "00:15");

    Seconds(8);  // into track 2
    Poll();
    Ticks(1);
    EXPECT_EQ(state().currentTrack, 2);
    EXPECT_EQ(Seek().Bar()->maximum(), 35);
    Poll();
    EXPECT_EQ(SeekTime(), "00:03");
    Step(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(DriveFrames(), 22 * 75);  // the start of track 2, not a step back into track 1
}

// The thumb dragged to the right end of the disc's last track and let go there: play goes to the
// disc's end and the player stops there as at the end of any play, back on track 1.
TEST_F(SeekWindows, AThumbLetGoAtTheEndOfTheLastTrackGoesToTheDiscsEnd) {
    StartStopped();
    window().RunCommand(kPlayButton);
    Poll();
    Seconds(20 + 35 + 2);  // into track 3, which runs from 0:57 to 1:09.40
    Poll();
    Ticks(1);
    ASSERT_EQ(state().currentTrack, 3);
    OpenSeekWindow();
    Seek().show();
    SeekBar* bar = Seek().Bar();
    const QPoint thumb = ThumbCentre(bar);
    const QPoint end(bar->width() - 1, thumb.y());
    PressAsPerson(bar, thumb);
    MoveAsPerson(bar, end);
    ASSERT_EQ(bar->sliderPosition(), bar->maximum());
    ReleaseAsPerson(bar, end);
    EXPECT_EQ(DriveFrames(), (57 + 12) * 75 + 40 - 1);  // the disc's last frame
    Seconds(1);
    Poll();
    EXPECT_FALSE(DrivePlaying());
    EXPECT_EQ(Caption(), "Plavona - Stopped ");
    EXPECT_EQ(state().currentTrack, 1);
}

TEST_F(SeekWindows, PausedAStepMovesWhereResumeGoesOn) {
    StartStopped();
    window().RunCommand(kPlayButton);
    Poll();
    OpenSeekWindow();
    Seconds(4);
    window().RunCommand(kPauseButton);
    Poll();
    ASSERT_TRUE(state().paused);
    Step(QAbstractSlider::SliderPageStepAdd);
    Step(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(SeekTime(), "00:15");
    window().RunCommand(kPauseButton);
    EXPECT_TRUE(DrivePlaying());
    EXPECT_EQ(DriveFrames(), (2 + 15) * 75);
}

TEST_F(SeekWindows, SegmentPlayStaysGrayedWhileTheWindowIsOpen) {
    StartStopped();
    ASSERT_FALSE(Grayed(kSegmentPlayItem));
    window().RunCommand(kPlayButton);
    Poll();
    ASSERT_TRUE(Grayed(kSegmentPlayItem));
    OpenSeekWindow();
    window().RunCommand(kStopButton);
    EXPECT_TRUE(Grayed(kSegmentPlayItem));
    Poll();
    Poll();
    EXPECT_TRUE(Grayed(kSegmentPlayItem));

    Seek().findChild<QPushButton*>("doneButton")->click();
    EXPECT_FALSE(fastForward_->IsOpen());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(state().segmentPlayGrayed);
    Poll();
    EXPECT_FALSE(Grayed(kSegmentPlayItem));
    EXPECT_FALSE(state().segmentPlayGrayed);
}

TEST_F(SeekWindows, AfterSegmentPlayTheNextPlayStartsAtTrackOne) {
    StartStopped();
    window().RunCommand(kSkipForwardButton);
    window().RunCommand(kSkipForwardButton);
    ASSERT_EQ(state().nextTrack, 3);
    const auto device = MakeCdAudioPlayerDevice(state());
    PlayerSeekHost host(state(), *device, window().Record());
    SegmentPlay segments(&window(), host);
    QString lengthShown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<SegmentPlayDialog*>(QApplication::activeModalWidget())) {
            lengthShown = dialog->findChild<QLabel*>("endLengthText")->text();
            dialog->findChild<QPushButton*>("doneButton")->click();
        }
    });
    answer.start(10);
    segments.OpenSegmentPlay();
    answer.stop();
    EXPECT_EQ(lengthShown, "00:12");
    window().RunCommand(kPlayButton);
    EXPECT_EQ(DriveTrack(), 1);
}

}  // namespace
