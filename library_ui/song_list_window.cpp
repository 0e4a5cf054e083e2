/*
 * Builds and drives the scrolling song list. The constructor puts a tall rows_ widget in a fixed
 * viewport with one TrackButton and one SongTitleEdit per track, and the scroll bar moves rows_ up
 * kRowHeight pixels a step. An event filter paints rows_ through PaintRows and brings a control
 * that gains focus into view. The row controls, given this window, call the focus and choice
 * methods, which report to the host. buttons_ and edits_ are indexed by track from 1.
 */
#include "library_ui/song_list_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "device/cd_audio.h"
#include "library_ui/record_text.h"
#include "library_ui/song_title_edit.h"
#include "library_ui/track_button.h"

namespace {

const QColor kSilver(192, 192, 192);
const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kGray(128, 128, 128);
const QColor kGreen(0, 255, 0);

constexpr int kPageRows = 4;
constexpr int kButtonX = 8;
constexpr int kEditX = 45;
constexpr int kEditWidth = 283;
constexpr int kControlHeight = 24;
constexpr int kButtonWidth = 30;
// The painted rows reach 34 pixels a track, more than the 25 the rows take.
constexpr int kPaintedRowHeight = 34;

// Top of a track's controls inside rows_: track 1 at 6, each next 25 lower, so track 3 at 56.
int RowTop(int track) {
    return SongListWindow::kRowHeight * track - 19;
}

}  // namespace

// tracks_ is clamped to 0..kMaxTracks, so the loops below never index past buttons_ and edits_
// whatever the host reports.
SongListWindow::SongListWindow(SongListHost& host, const SongListTransfer& transfer)
    : QWidget(host.Area()),
      host_(host),
      tracks_(std::clamp<int>(host.TracksOnDisc(), 0, kMaxTracks)),
      viewport_(new QWidget(this)),
      rows_(new QWidget(viewport_)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("Song"));
    setAccessibleName(QStringLiteral("Song List"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(kX, kY, kWidth, HeightFor(tracks_));

    // Scroll positions are first shown rows: with 10 tracks the range is 3, whose last position
    // shows tracks 4 to 10; seven tracks or fewer give 0 and no scroll bar.
    const int range = tracks_ >= kVisibleRows + 1 ? tracks_ - kVisibleRows : 0;
    scrollBar_->setRange(0, range);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(kVisibleRows);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setAccessibleName(QStringLiteral("Song rows"));
    const int barWidth = range > 0 ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    scrollBar_->setGeometry(width() - 1 - barWidth, 1, barWidth, height() - 2);
    scrollBar_->setVisible(range > 0);
    viewport_->setGeometry(1, 1, width() - 2 - barWidth, height() - 2);
    // rows_ is at least as tall as the viewport, else 34 pixels a track: 340 for 10 tracks.
    rows_->setGeometry(0, 0, viewport_->width(),
                       std::max(viewport_->height(), kPaintedRowHeight * tracks_));
    rows_->installEventFilter(this);
    // Value v moves rows_ up 25v pixels: at 3, track 4's controls sit at 6, where track 1's sit
    // unscrolled.
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int value) { rows_->move(0, -kRowHeight * value); });

    for (int n = 1; n <= tracks_; ++n) {
        auto* button = new TrackButton(n, this, rows_);
        button->setGeometry(kButtonX, RowTop(n), kButtonWidth, kControlHeight);
        auto* edit = new SongTitleEdit(n, this, rows_);
        edit->setGeometry(kEditX, RowTop(n), kEditWidth, kControlHeight);
        edit->setText(TextToQString(transfer.Title(n)));
        edit->setCursorPosition(0);
        button->installEventFilter(this);
        edit->installEventFilter(this);
        buttons_[n] = button;
        edits_[n] = edit;
        RepaintRow(n);
    }
    show();
    setFocus();
}

// Up to five tracks 35 pixels each (five give 175), six tracks 163, seven or more 180 with the
// rest reached by scrolling; none or a negative count gives 0.
int SongListWindow::HeightFor(int tracks) {
    if (tracks <= 5) {
        return 35 * std::max(tracks, 0);
    }
    return tracks == 6 ? 163 : 180;
}

// Only the window's tracks are set, from the edits as UTF-8; the rest stay empty, and SetTitle
// cuts each to 49 characters.
SongListTransfer SongListWindow::Transfer() const {
    SongListTransfer transfer;
    for (int n = 1; n <= tracks_; ++n) {
        transfer.SetTitle(n, SongTitle(n));
    }
    return transfer;
}

std::string SongListWindow::SongTitle(int track) const {
    const SongTitleEdit* edit = Edit(track);
    return edit != nullptr ? QStringToText(edit->text()) : std::string();
}

void SongListWindow::ClearTitles() {
    for (int n = 1; n <= tracks_; ++n) {
        edits_[n]->clear();
    }
}

int SongListWindow::ScrollPosition() const {
    return scrollBar_->value();
}

int SongListWindow::ScrollRange() const {
    return scrollBar_->maximum();
}

void SongListWindow::ScrollBy(int rows) {
    ScrollTo(ScrollPosition() + rows);
}

// Clamped to 0..range: with 10 tracks ScrollTo(5) stops at 3.
void SongListWindow::ScrollTo(int row) {
    scrollBar_->setValue(std::clamp(row, 0, ScrollRange()));
}

// Row is 0-based (track - 1): at position 2, rows 2 to 8, tracks 3 to 9, are visible.
bool SongListWindow::RowVisible(int row) const {
    return row >= ScrollPosition() && row < ScrollPosition() + kVisibleRows;
}

// Row r shows track r + 1. A track beyond the seventh is brought in at the bottom; one of the
// first seven shows with the list at its top.
void SongListWindow::KeepInView(int16_t currentTrack, int16_t rowToShow) {
    if (isHidden() || ScrollRange() == 0) {
        return;
    }
    const int track = rowToShow != 0 ? rowToShow : currentTrack;
    if (track < 1 || track > tracks_) {
        return;
    }
    // With the list at 0 and track 9, row 8 is out of view, so it scrolls to 2 and track 9 is the
    // bottom row; track 5 scrolls back to 0 even from further down.
    if (track <= kVisibleRows) {
        ScrollTo(0);
    } else if (!RowVisible(track - 1)) {
        ScrollTo(track - kVisibleRows);
    }
}

void SongListWindow::RepaintRow(int track) {
    SongTitleEdit* edit = Edit(track);
    if (edit == nullptr) {
        return;
    }
    // The host's current track gets maroon with silver text, any other row silver with navy text.
    const bool current = track == host_.CurrentTrack();
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, current ? kMaroon : kSilver);
    palette.setColor(QPalette::Window, current ? kMaroon : kSilver);
    palette.setColor(QPalette::Text, current ? kSilver : kNavy);
    edit->setPalette(palette);
    edit->update();
}

void SongListWindow::SetTrackButtonsEnabled(bool enabled) {
    for (int n = 1; n <= tracks_; ++n) {
        buttons_[n]->setEnabled(enabled);
    }
}

TrackButton* SongListWindow::Button(int track) const {
    return track >= 1 && track <= tracks_ ? buttons_[track] : nullptr;
}

SongTitleEdit* SongListWindow::Edit(int track) const {
    return track >= 1 && track <= tracks_ ? edits_[track] : nullptr;
}

// One step past either end goes round: with 10 tracks, 11 gives 1 and 0 gives 10.
int SongListWindow::Wrap(int track) const {
    if (track > tracks_) {
        return 1;
    }
    return track < 1 ? tracks_ : track;
}

void SongListWindow::MoveEditFocus(int fromTrack, int step, bool byTab) {
    // Only Tab can leave the list here; the arrows always go round.
    if (byTab && LeavesAtEnd(fromTrack, step, edits_[fromTrack])) {
        return;
    }
    const int track = Wrap(fromTrack + step);
    edits_[track]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    ShowRow(track);
    // The host keeps this row as the one being edited, for KeepInView.
    host_.SetRowToShow(static_cast<int16_t>(track));
}

void SongListWindow::MoveButtonFocus(int fromTrack, int step) {
    // Unlike MoveEditFocus, the end check is made on every call.
    if (LeavesAtEnd(fromTrack, step, buttons_[fromTrack])) {
        return;
    }
    const int track = Wrap(fromTrack + step);
    buttons_[track]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    ShowRow(track);
}

// Tab past the last row or Shift+Tab before the first leaves the list when the host can take the
// focus on; the arrows always go round.
bool SongListWindow::LeavesAtEnd(int fromTrack, int step, QWidget* from) {
    const bool atEnd = step > 0 ? fromTrack >= tracks_ : fromTrack <= 1;
    // The host decides whether it takes the focus; when it does not, the caller goes round to the
    // other end.
    return atEnd && host_.FocusOnFrom(from, step > 0);
}

// The row of the control with the focus is brought into view at once, as in any scrolled list.
void SongListWindow::ShowRow(int track) {
    if (track >= 1 && track <= tracks_ && !RowVisible(track - 1)) {
        // A row above the view becomes the top row, one below it the bottom row: at position 3,
        // track 2 scrolls to 1 and track 12 to 5; track 0 from TrackOf never scrolls.
        ScrollTo(track - 1 < ScrollPosition() ? track - 1 : track - kVisibleRows);
    }
}

void SongListWindow::EditDone() {
    // Clearing the row mark lets KeepInView follow the current track again.
    host_.ReturnFocus();
    host_.SetRowToShow(0);
}

void SongListWindow::TrackChosen(int track) {
    setFocus();
    if (track > tracks_) {
        return;
    }
    host_.PlayChosenTrack(static_cast<int16_t>(track));
    host_.ReturnFocus();
}

void SongListWindow::FocusShownTitle() {
    // The first shown row's title is position + 1; with no tracks the window itself takes the
    // focus.
    if (SongTitleEdit* edit = Edit(ScrollPosition() + 1); edit != nullptr) {
        edit->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus();
    }
}

void SongListWindow::paintEvent(QPaintEvent* /*event*/) {
    // The border of the list; the rows paint themselves below it.
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void SongListWindow::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
        case Qt::Key_PageDown:
            ctrl ? ScrollTo(ScrollRange()) : ScrollBy(kPageRows);
            break;
        case Qt::Key_PageUp:
            ctrl ? ScrollTo(0) : ScrollBy(-kPageRows);
            break;
        case Qt::Key_Down:
            ScrollBy(1);
            break;
        case Qt::Key_Up:
            ScrollBy(-1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            break;  // nothing to scroll sideways
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void SongListWindow::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll the wheel is passed on; otherwise the scroll bar takes it, and its
    // value change moves rows_.
    if (ScrollRange() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    QCoreApplication::sendEvent(scrollBar_, event);
}

int SongListWindow::TrackOf(const QObject* control) const {
    for (int n = 1; n <= tracks_; ++n) {
        if (control == buttons_[n] || control == edits_[n]) {
            return n;
        }
    }
    return 0;
}

bool SongListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rows_ && event->type() == QEvent::Paint) {
        PaintRows();
        // Returning true keeps rows_ from painting itself; PaintRows draws the whole surface.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        ShowRow(TrackOf(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void SongListWindow::PaintRows() {
    QPainter painter(rows_);
    const int right = rows_->width();
    const int bottom = viewport_->height();
    const int h = kPaintedRowHeight * tracks_;
    painter.setPen(Qt::black);
    painter.setBrush(kGray);
    painter.drawRect(0, 0, right - 1, h - 1);

    painter.setPen(kSilver);
    painter.drawLine(1, 2, 1, h);
    painter.drawLine(2, 2, 2, h);
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(3, 2, right - 2, 2);

    painter.setPen(Qt::black);
    // With seven tracks or fewer nothing scrolls, so a bottom edge is drawn at the viewport's
    // foot.
    if (tracks_ < kVisibleRows + 1) {
        painter.drawLine(0, bottom - 1, right - 1, bottom - 1);
        painter.drawLine(1, bottom - 2, right - 1, bottom - 2);
    }
    painter.drawLine(right - 3, 3, right - 3, h);
    painter.drawLine(right - 2, 2, right - 2, h);

    const TrackTable& table = host_.Tracks();
    for (int n = 1; n <= tracks_; ++n) {
        // Each track's length box runs from y - 18 to y + 4 with the text at y - 15: for track 1,
        // y is 25 and the box spans 7 to 29.
        const int y = kRowHeight * n;
        painter.setPen(Qt::black);
        painter.drawLine(331, y - 18, 386, y - 18);
        painter.drawLine(331, y - 18, 331, y + 4);
        painter.setPen(kSilver);
        painter.drawLine(332, y + 3, 386, y + 3);
        painter.drawLine(386, y + 3, 386, y - 18);
        painter.setPen(kGreen);
        painter.drawText(
            QRect(341, y - 15, 44, 17), Qt::AlignLeft | Qt::AlignTop,
            QString::fromStdString(FormatMinSec(table[n].lengthMin, table[n].lengthSec)));
    }
}
