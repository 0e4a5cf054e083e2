#include "playback/fast_forward_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "common_look/dialog_look.h"
#include "playback/seek_bar.h"
#include "playback/seek_ruler.h"
#include "ui_ffwdrew.h"

namespace {

const char* const kNoTitle = "The Song Title is not defined";

int Frames(const DiscTime& time) {
    return (time.minutes * 60 + time.seconds) * 75 + time.frames;
}

// The bar's last place counts the track's seconds rounded up, so it may stand at or past the
// track's end: on the disc's last track, its lead-out, where no play can start. A thumb let go
// there goes to the track's last frame, and the drive stops at the disc's end by itself, as at
// the end of any play.
DiscTime InsideTrack(const DiscTime& to, const DiscTime& end) {
    if (Frames(to) < Frames(end)) {
        return to;
    }
    const int last = std::max(Frames(end) - 1, 0);
    return {static_cast<int16_t>(last / 75 / 60), static_cast<int16_t>(last / 75 % 60),
            static_cast<int16_t>(last % 75)};
}

}  // namespace

FastForwardWindow::FastForwardWindow(QWidget* parent, SeekHost& host, const TrackTimes& track,
                                     const std::string& songTitle)
    : QDialog(parent),
      host_(host),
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
    host_.SetPendingStart(std::nullopt);
    Show(DrivePosition());

    connect(bar_, &SeekBar::Stepped, this, &FastForwardWindow::Step);
    connect(bar_, &SeekBar::ThumbReleased, this, &FastForwardWindow::ThumbReleased);
    connect(ui.doneButton, &QPushButton::clicked, this, &FastForwardWindow::Done);
}

FastForwardWindow::~FastForwardWindow() {
    host_.FastForwardClosed();
}

void FastForwardWindow::SetTrack(const TrackTimes& track, const std::string& songTitle) {
    seekTrack_ = track;
    // The window is always on the track it was given, so its end is that entry's end.
    seekTrackEnd_ = TrackEndTime(track);
    bar_->SetTrackLength(TrackLengthSeconds(track));
    // A track without a title must not go on showing the title of the track before it.
    title_->setText(songTitle.empty() ? QString::fromLatin1(kNoTitle)
                                      : QString::fromStdString(songTitle));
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
    const DiscTime shown = host_.PendingStart().value_or(point);
    offset_->setText(QString::fromStdString(OffsetText(shown, seekTrack_)));
    bar_->ShowValue(BarValue(point, seekTrack_));
}

DiscTime FastForwardWindow::DrivePosition() {
    const DiscPosition position = host_.DrivePosition();
    return {position.minutes, position.seconds, position.frames};
}

void FastForwardWindow::Step(int seconds) {
    std::optional<DiscTime> pending = host_.PendingStart();
    DiscTime from;
    if (host_.Playing()) {
        from = DrivePosition();
    } else if (host_.Paused()) {
        if (!pending) {
            pending = DrivePosition();
            host_.SetPendingStart(pending);
        }
        from = *pending;
    } else if (pending) {
        from = *pending;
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

    if (host_.Playing()) {
        host_.PlayFromIfPlaying(to);
        Show(to);
    } else if (host_.Paused()) {
        host_.SetPendingStart(to);
        host_.SetPausePosition(to);
        Show(to);
    } else if (pending) {
        host_.SetPendingStart(to);
        Show(to);
    } else {
        // The first step while stopped only arms the next Play; the bar moves from the next one.
        host_.SetPendingStart(to);
    }
}

void FastForwardWindow::ThumbReleased(int value) {
    if (host_.Stopped() || host_.Paused()) {
        host_.SetPendingStart(std::nullopt);
    }
    const DiscTime to = InsideTrack(PointAtBarValue(value, seekTrack_), seekTrackEnd_);
    if (host_.Playing()) {
        host_.PlayFromIfPlaying(to);
    } else if (host_.Paused()) {
        host_.SetPausePosition(to);
    } else if (host_.Stopped()) {
        host_.SetPendingStart(to);
    }
    Show(to);
}

void FastForwardWindow::Done() {
    if (!open_) {
        return;
    }
    open_ = false;
    host_.SetPendingStart(std::nullopt);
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
