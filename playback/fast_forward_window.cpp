#include "playback/fast_forward_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/player_device.h"
#include "playback/seek_bar.h"
#include "playback/seek_ruler.h"
#include "store/library/windows1252.h"
#include "tools/dialog_look.h"
#include "ui_ffwdrew.h"

namespace {

DiscTime TimeOf(const PendingStart& start) {
    return {start.minutes, start.seconds, start.frames};
}

PendingStart PendingAt(const DiscTime& time) {
    return {time.minutes, time.seconds, time.frames};
}

const char* const kNoTitle = "The Song Title is not defined";

}  // namespace

FastForwardWindow::FastForwardWindow(QWidget* parent, PlayerState& state, PlayerDevice& device,
                                     const TrackTimes& track, const std::string& songTitle)
    : QDialog(parent),
      state_(state),
      device_(device),
      bar_(new SeekBar(this, QRect(kBarLeft, kBarTop, kBarWidth, kBarHeight),
                       QStringLiteral("Position in the track"))) {
    Ui::FFWDREW ui;
    ui.setupUi(this);
    title_ = ui.titleText;
    length_ = ui.lengthText;
    offset_ = ui.offsetText;
    ui.offsetText->setBuddy(bar_);
    setTabOrder(bar_, ui.doneButton);
    setModal(false);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::StaticOnly);

    SetTrack(track, songTitle);
    // Forgotten before the first showing, or the time would read from a start left over.
    state_.ClearPendingStart();
    Show(DrivePosition());

    connect(bar_, &SeekBar::Stepped, this, &FastForwardWindow::Step);
    connect(bar_, &SeekBar::ThumbReleased, this, &FastForwardWindow::ThumbReleased);
    connect(ui.doneButton, &QPushButton::clicked, this, &FastForwardWindow::Done);
}

FastForwardWindow::~FastForwardWindow() {
    state_.segmentPlayGrayed = true;
}

void FastForwardWindow::SetTrack(const TrackTimes& track, const std::string& songTitle) {
    seekTrack_ = track;
    // The window is always on the track it was given, so its end is that entry's end.
    seekTrackEnd_ = TrackEndTime(track);
    bar_->SetTrackLength(TrackLengthSeconds(track));
    // A track without a title must not go on showing the title of the track before it.
    title_->setText(songTitle.empty() ? QString::fromLatin1(kNoTitle)
                                      : QString::fromStdString(Windows1252ToUtf8(songTitle)));
    length_->setText(QString::fromStdString(TrackLengthText(track)));
    trackSet_ = true;
}

void FastForwardWindow::NewTrack(const TrackTimes& track, const std::string& songTitle) {
    SetTrack(track, songTitle);
}

void FastForwardWindow::Follow(const DiscPosition& position) {
    Show({position.minutes, position.seconds, position.frames});
    trackSet_ = false;
}

void FastForwardWindow::Reset() {
    bar_->ShowValue(0);
    offset_->setText(QString::fromStdString(SeekTimeText(0, 0)));
}

void FastForwardWindow::Show(const DiscTime& point) {
    const DiscTime shown = state_.startPending ? TimeOf(state_.pendingStart) : point;
    offset_->setText(QString::fromStdString(OffsetText(shown, seekTrack_)));
    bar_->ShowValue(BarValue(point, seekTrack_));
}

DiscTime FastForwardWindow::DrivePosition() {
    DiscPosition position;
    device_.QueryPosition(position);
    return {position.minutes, position.seconds, position.frames};
}

void FastForwardWindow::Step(int seconds) {
    DiscTime from;
    if (state_.playing) {
        from = DrivePosition();
    } else if (state_.paused) {
        if (!state_.startPending) {
            state_.startPending = true;
            state_.pendingStart = PendingAt(DrivePosition());
        }
        from = TimeOf(state_.pendingStart);
    } else if (state_.startPending) {
        from = TimeOf(state_.pendingStart);
    } else {
        from = DrivePosition();
    }

    DiscTime to = StepPoint(from, seconds);
    // The window never leaves its track: past either end it goes back to the track's start.
    const bool pastEnd = seconds > 0 && EarlierInSeconds(seekTrackEnd_, to);
    const bool beforeStart = seconds < 0 && EarlierInSeconds(to, TrackStartTime(seekTrack_));
    if (pastEnd || beforeStart) {
        to = TrackStartTime(seekTrack_);
    }

    if (state_.playing) {
        device_.PlayFromIfPlaying(to.minutes, to.seconds, to.frames);
        Show(to);
    } else if (state_.paused) {
        state_.pendingStart = PendingAt(to);
        state_.pausePosition.minutes = to.minutes;
        state_.pausePosition.seconds = to.seconds;
        state_.pausePosition.frames = to.frames;
        Show(to);
    } else if (state_.startPending) {
        state_.pendingStart = PendingAt(to);
        Show(to);
    } else {
        // The first step while stopped only arms the next Play; the bar moves from the next one.
        state_.startPending = true;
        state_.pendingStart = PendingAt(to);
    }
}

void FastForwardWindow::ThumbReleased(int value) {
    if (state_.stopped || state_.paused) {
        state_.ClearPendingStart();
    }
    const DiscTime to = PointAtBarValue(value, seekTrack_);
    if (state_.playing) {
        device_.PlayFromIfPlaying(to.minutes, to.seconds, to.frames);
    } else if (state_.paused) {
        state_.pausePosition.minutes = to.minutes;
        state_.pausePosition.seconds = to.seconds;
        state_.pausePosition.frames = to.frames;
    } else if (state_.stopped) {
        state_.startPending = true;
        state_.pendingStart = PendingAt(to);
    }
    Show(to);
}

void FastForwardWindow::Done() {
    if (!open_) {
        return;
    }
    open_ = false;
    state_.ClearPendingStart();
    hide();
    deleteLater();
}

// The window's close box is another way of saying "&Done": the player must not go on believing
// the window is open.
void FastForwardWindow::closeEvent(QCloseEvent* event) {
    Done();
    event->accept();
}

void FastForwardWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    DrawSeekRuler(painter, kRulerTop);
}
