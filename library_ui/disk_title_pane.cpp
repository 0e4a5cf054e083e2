/*
 * Builds the strip of two DiskTitleEdits under their labels and fills them from a
 * DiskTitleTransfer; Transfer() reads them back. The edits report Tab and Enter to the pane. The
 * pane lets the host take the focus past either end, hands the focus back on Enter or Escape, and
 * paints a bevelled border.
 */
#include "library_ui/disk_title_pane.h"

#include <QLabel>
#include <QPainter>

#include "library_ui/disk_title_edit.h"
#include "library_ui/record_text.h"

namespace {

constexpr int kEditY = 20;
constexpr int kEditWidth = 195;
constexpr int kEditHeight = 24;

// The label sits at y 4, above the edit at kEditY. Being its buddy, the label's mnemonic focuses
// the edit, and the edit is given the label's text as its accessible name.
QLabel* Label(const QString& text, int x, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(x, 4);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

}  // namespace

DiskTitlePane::DiskTitlePane(WindowHost& host, const DiskTitleTransfer& transfer)
    : QWidget(host.Area()),
      host_(host),
      artist_(new DiskTitleEdit(this, this)),
      title_(new DiskTitleEdit(this, this)) {
    setObjectName(QStringLiteral("Artist"));
    setGeometry(kX, kY, kWidth, kHeight);
    artist_->setGeometry(5, kEditY, kEditWidth, kEditHeight);
    title_->setGeometry(207, kEditY, kEditWidth, kEditHeight);
    Label(QStringLiteral("Artist"), 6, artist_, this);
    Label(QStringLiteral("Title"), 206, title_, this);
    artist_->setText(TextToQString(transfer.Artist()));
    title_->setText(TextToQString(transfer.Title()));
    // Putting the cursor at 0 shows the start of a text too long for the edit.
    artist_->setCursorPosition(0);
    title_->setCursorPosition(0);
    show();
}

DiskTitleTransfer DiskTitlePane::Transfer() const {
    DiskTitleTransfer transfer;
    transfer.SetArtist(QStringToText(artist_->text()));
    transfer.SetTitle(QStringToText(title_->text()));
    return transfer;
}

void DiskTitlePane::ClearFields() {
    artist_->clear();
    title_->clear();
}

void DiskTitlePane::SwitchEdit(DiskTitleEdit* from, bool forward) {
    // Leaving is true for Tab from the title or Shift+Tab from the artist. From the artist
    // forward, (true) != true is false, so the focus moves to the title.
    const bool leaving = (from == artist_) != forward;
    if (leaving && host_.FocusOnFrom(from, forward)) {
        return;
    }
    (from == artist_ ? title_ : artist_)->setFocus(Qt::TabFocusReason);
}

void DiskTitlePane::EditDone() {
    host_.ReturnFocus();
}

// Draws a grey fill with a black outline, silver lines along the left and top and black ones along
// the bottom and right, so the pane looks raised.
void DiskTitlePane::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int right = width();
    const int bottom = height();
    const QColor silver(192, 192, 192);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(128, 128, 128));
    painter.drawRect(0, 0, right - 1, bottom - 1);

    painter.setPen(silver);
    painter.drawLine(1, 2, 1, bottom - 1);
    painter.drawLine(2, 2, 2, bottom - 2);
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(3, 2, right - 2, 2);

    painter.setPen(Qt::black);
    painter.drawLine(0, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(1, bottom - 2, right - 1, bottom - 2);
    painter.drawLine(right - 3, bottom - 2, right - 3, 3);
    painter.drawLine(right - 2, bottom - 1, right - 2, 2);
}
