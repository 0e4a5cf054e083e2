/*
 * Holds a segment's start and end as absolute disc times and keeps two SeekBars and their offset
 * labels in step with them. Each bar signal updates one point and calls PointsChanged, which keeps
 * the end no earlier than the start and redraws both bars and labels. Go asks the host to play the
 * range, and destruction tells the host the dialog has gone.
 */
#include "playback/segment_play_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "playback/seek_bar.h"
#include "playback/seek_ruler.h"
#include "ui_timeplay.h"

SegmentPlayDialog::SegmentPlayDialog(QWidget* parent, SeekHost& host, const TrackTimes& track,
                                     const std::string& songTitle)
    : QDialog(parent),
      host_(host),
      segmentTrack_(track),
      startBar_(new SeekBar(this, QRect(kBarLeft, kStartBarTop, kBarWidth, kBarHeight),
                            QStringLiteral("Start of the segment"))),
      endBar_(new SeekBar(this, QRect(kBarLeft, kEndBarTop, kBarWidth, kBarHeight),
                          QStringLiteral("End of the segment"))) {
    // The form is a local, but the widgets it makes belong to the dialog, so the two offset labels
    // are kept as pointers.
    Ui::TIMEPLAY ui;
    ui.setupUi(this);
    startOffset_ = ui.startOffsetText;
    endOffset_ = ui.endOffsetText;
    // The labels' mnemonic keys move the focus to the bars, which are made outside the form.
    ui.startOffsetText->setBuddy(startBar_);
    ui.endOffsetText->setBuddy(endBar_);
    setTabOrder(startBar_, endBar_);
    setTabOrder(endBar_, ui.goButton);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::StaticAndButtons);

    const int length = TrackLengthSeconds(segmentTrack_);
    startBar_->SetTrackLength(length);
    endBar_->SetTrackLength(length);
    segmentStart_ = TrackStartTime(segmentTrack_);
    segmentEnd_ = TrackEndTime(segmentTrack_);
    if (!songTitle.empty()) {
        ui.titleText->setText(QString::fromStdString(songTitle));
    }
    const QString lengthText = QString::fromStdString(TrackLengthText(segmentTrack_));
    ui.startLengthText->setText(lengthText);
    ui.endLengthText->setText(lengthText);
    // Fills the labels and places both thumbs before any bar signal is connected.
    PointsChanged();

    connect(startBar_, &SeekBar::Stepped, this, &SegmentPlayDialog::StepStart);
    connect(endBar_, &SeekBar::Stepped, this, &SegmentPlayDialog::StepEnd);
    connect(startBar_, &SeekBar::ThumbReleased, this, &SegmentPlayDialog::ThumbStart);
    connect(endBar_, &SeekBar::ThumbReleased, this, &SegmentPlayDialog::ThumbEnd);
    connect(ui.goButton, &QPushButton::clicked, this, &SegmentPlayDialog::Go);
    connect(ui.doneButton, &QPushButton::clicked, this, &SegmentPlayDialog::Done);
}

// Closing the dialog puts the next Play back at the disc's first track, wherever the segment was.
SegmentPlayDialog::~SegmentPlayDialog() {
    host_.SegmentPlayClosed();
}

void SegmentPlayDialog::StepStart(int seconds) {
    // A step at the track's start by -10 gives 2:55 for a start of 3:05; the label reads "-1:50"
    // while the bar shows 0.
    segmentStart_ = StepPoint(segmentStart_, seconds);
    PointsChanged();
}

void SegmentPlayDialog::StepEnd(int seconds) {
    segmentEnd_ = StepPoint(segmentEnd_, seconds);
    PointsChanged();
}

void SegmentPlayDialog::ThumbStart(int value) {
    segmentStart_ = PointAtBarValue(value, segmentTrack_);
    PointsChanged();
}

void SegmentPlayDialog::ThumbEnd(int value) {
    segmentEnd_ = PointAtBarValue(value, segmentTrack_);
    PointsChanged();
}

// The end never lies before the start: a start moved past it drags it along, an end moved before
// it lands on it.
void SegmentPlayDialog::PointsChanged() {
    // Compared as rounded bar places: a start at 40 and an end at 30 move the end onto the start's
    // exact time, frames included.
    if (BarValue(segmentEnd_, segmentTrack_) < BarValue(segmentStart_, segmentTrack_)) {
        segmentEnd_ = segmentStart_;
    }
    startOffset_->setText(QString::fromStdString(OffsetText(segmentStart_, segmentTrack_)));
    startBar_->ShowValue(BarValue(segmentStart_, segmentTrack_));
    endOffset_->setText(QString::fromStdString(OffsetText(segmentEnd_, segmentTrack_)));
    endBar_->ShowValue(BarValue(segmentEnd_, segmentTrack_));
}

void SegmentPlayDialog::Go() {
    // Equal minutes and seconds play nothing, as after an end pulled back onto the start.
    if (!EarlierInSeconds(segmentStart_, segmentEnd_)) {
        return;
    }
    host_.PlayRange(segmentStart_, segmentEnd_);
}

void SegmentPlayDialog::Done() {
    // Zeroed so that SegmentStart and SegmentEnd read 0:00:00 once the dialog is done.
    segmentStart_ = {};
    segmentEnd_ = {};
    done(QDialog::Accepted);
}

void SegmentPlayDialog::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The rulers' ticks start 25 rows below each bar's top, at rows 81 and 135.
    DrawSeekRuler(painter, kStartBarTop + kRulerDrop);
    DrawSeekRuler(painter, kEndBarTop + kRulerDrop);
}
