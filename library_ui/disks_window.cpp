#include "library_ui/disks_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "common_look/dialog_look.h"
#include "library/disc_summaries.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/record_texts.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disk_row_text.h"
#include "library_ui/disks_window_accessible.h"
#include "library_ui/disks_window_host.h"
#include "library_ui/record_text.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "resources/resource_pictures.h"

namespace {

using dialog_look::kGray;
using dialog_look::kGreen;
using dialog_look::kNavy;
using dialog_look::kSilver;

constexpr int kFillWidth = 1050;
constexpr int kFillRowHeight = 45;
constexpr int kRowLeft = 18;
constexpr int kRowRight = 938;
constexpr int kFocusLeft = 2;
constexpr int kFocusRight = 1028;

// A cell box [L, R] of a row; the number box is the first.
struct Cell {
    int left, right;
};
constexpr std::array<Cell, 7> kCellsByArtist{
    {{70, 310}, {313, 553}, {556, 676}, {679, 727}, {730, 805}, {808, 948}, {951, 1031}}};
constexpr std::array<Cell, 7> kCellsByCategory{
    {{70, 190}, {193, 433}, {436, 676}, {679, 727}, {730, 805}, {808, 948}, {951, 1031}}};

// Text columns: artist, title, category x by sort order; songs, length, note and cost are fixed.
struct Columns {
    int artist, title, category;
};
constexpr int kSongsX = 688;
constexpr int kLengthX = 746;
constexpr int kNoteX = 803;
constexpr int kCostX = 950;
// The mark of a disc with a rip: left of the row number, inside the number's box (x 5..60).
constexpr int kRipMarkX = 9;

Columns ColumnsFor(int sortOrder) {
    switch (sortOrder) {
        case 3:
            return {310, 67, 553};
        case 4:
            // The header names the title before the artist in this order: the rows follow it.
            return {445, 202, 67};
        default:
            return {67, 310, 553};
    }
}

// Text (UTF-8) with its top-left corner at (x, y), as the platform placed it.
void TextAt(QPainter& painter, int x, int y, const std::string& text) {
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), TextToQString(text));
}

}  // namespace

DisksWindow::DisksWindow(DisksWindowHost& host, const CategoryFilterState& filter,
                         int16_t rowsShown)
    : QWidget(host.Area()),
      host_(host),
      filter_(filter),
      rowsShown_(rowsShown),
      rowCount_(filter.categoryFilterOn ? filter.filteredCount : host.LibraryRecordCount()),
      countedAt_(LibraryChangeCount()),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      currentRow_(rowCount_ > 0 ? 1 : 0) {
    InstallDisksWindowAccessibility();
    ShowWaitCursor();
    // The pick lists and the category filter draw on every disc's fields: read off this thread
    // while the window is looked at, so that the first dialog finds them ready.
    LibraryPrepareDiscSummaries();
    setObjectName(QStringLiteral("DisksWindow"));
    setAccessibleName(QStringLiteral("Disk Library"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    const bool hasDisc = host.HasDisc();
    setGeometry(kX, hasDisc ? kYWithDisc : kYWithoutDisc, kWidth,
                HeightFor(rowCount_, rowsShown_, hasDisc));

    for (QScrollBar* bar : {vertical_, horizontal_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(1);
        connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    vertical_->setAccessibleName(QStringLiteral("Disk rows"));
    horizontal_->setAccessibleName(QStringLiteral("Columns"));
    vertical_->setRange(0, rowCount_ < rowsShown_ ? 0 : rowCount_ - rowsShown_ + 1);
    vertical_->setPageStep(kPageRows);
    horizontal_->setRange(0, kHorizontalRange);
    horizontal_->setPageStep(kPageUnits);
    resizeEvent(nullptr);
    ShowArrowCursor();
}

DisksWindow::~DisksWindow() {
    // The edit dialog is a child and goes with the window, unsaved.
    delete editDialog_.data();
}

int DisksWindow::HeightFor(int32_t rows, int16_t rowsShown, bool hasDisc) {
    const int most = hasDisc ? kMaxHeightWithDisc : kMaxHeightWithoutDisc;
    if (rows < rowsShown) {
        return std::min(28 * std::max(rows, 0) + 42, most);
    }
    return most;
}

int DisksWindow::VerticalPosition() const {
    return vertical_->value();
}

int DisksWindow::VerticalRange() const {
    return vertical_->maximum();
}

int DisksWindow::HorizontalPosition() const {
    return horizontal_->value();
}

int DisksWindow::HorizontalRange() const {
    return horizontal_->maximum();
}

void DisksWindow::ScrollTo(int row) {
    vertical_->setValue(std::clamp(row, 0, VerticalRange()));
}

void DisksWindow::ScrollHorizontallyTo(int unit) {
    horizontal_->setValue(std::clamp(unit, 0, HorizontalRange()));
}

PickLists& DisksWindow::Lists() {
    // Reading every disc for the pick lists waits until a dialog needs them, so that the window
    // opens as fast on a large library as on a small one.
    if (!lists_) {
        WaitCursor wait;
        lists_ = std::make_unique<PickLists>();
        BuildPickLists(*lists_);
    }
    return *lists_;
}

void DisksWindow::Resort() {
    update();
    DisksWindowListChanged(this);
}

int16_t DisksWindow::SortOrder() const {
    return host_.SortOrder();
}

int32_t DisksWindow::RecordOfRow(int32_t row) {
    if (row < 1 || row > rowCount_) {
        return 0;
    }
    const std::vector<int32_t>& rows =
        rows_.Rows(host_.SortOrder(), FilterCategory(), static_cast<std::size_t>(row));
    return static_cast<std::size_t>(row) <= rows.size() ? rows[static_cast<std::size_t>(row - 1)]
                                                        : 0;
}

std::vector<std::string> DisksWindow::RowCells(int32_t row) {
    DiscRecord record;
    const int32_t recordNumber = RecordOfRow(row);
    if (recordNumber == 0 || !LibraryReadDisc(recordNumber, record)) {
        return {};
    }
    return DiskRowCells(row, record, host_.SortOrder());
}

std::string DisksWindow::CurrentRip() {
    DiscRecord record;
    const int32_t recordNumber = RecordOfRow(currentRow_);
    if (recordNumber == 0 || !LibraryReadDisc(recordNumber, record)) {
        return {};
    }
    return record.facts.ripSheet;
}

// Row k is on line k - P of the client area (the header's line 0 at the top).
QRect DisksWindow::RowRect(int32_t row) const {
    const QRect client = ClientRect();
    const QRect rect(client.left(), client.top() + kRowHeight * (row - VerticalPosition()),
                     client.width(), kRowHeight);
    return row >= 1 && row <= rowCount_ ? rect.intersected(client) : QRect();
}

QRect DisksWindow::CellRect(int32_t row, int column) const {
    const std::array<Cell, 7>& cells = host_.SortOrder() == 4 ? kCellsByCategory : kCellsByArtist;
    const Cell box =
        column <= 0 ? Cell{12, 67} : cells[static_cast<std::size_t>(std::min(column, 7) - 1)];
    const QRect rowRect = RowRect(row);
    const int left = ClientRect().left() - kUnitWidth * HorizontalPosition();
    return QRect(QPoint(left + box.left - 7, rowRect.top()),
                 QPoint(left + box.right - 7, rowRect.bottom()))
        .intersected(rowRect);
}

void DisksWindow::Recount() {
    if (LibraryChangeCount() == countedAt_) {
        return;
    }
    countedAt_ = LibraryChangeCount();
    rowCount_ = filter_.categoryFilterOn ? CountInCategory(filter_.filter.category)
                                         : host_.LibraryRecordCount();
    vertical_->setRange(0, rowCount_ < rowsShown_ ? 0 : rowCount_ - rowsShown_ + 1);
    resize(width(), HeightFor(rowCount_, rowsShown_, host_.HasDisc()));
    resizeEvent(nullptr);
    currentRow_ = std::clamp(currentRow_, rowCount_ > 0 ? 1 : 0, rowCount_);
    update();
    DisksWindowListChanged(this);
    host_.CurrentRowChanged();
}

std::optional<std::string> DisksWindow::FilterCategory() const {
    if (!filter_.categoryFilterOn) {
        return std::nullopt;
    }
    return filter_.filter.category;
}

// Inside the one-pixel border, left of and above the scroll bars that show.
QRect DisksWindow::ClientRect() const {
    const int right = width() - 1 - (vertical_->isVisibleTo(this) ? vertical_->width() : 0);
    const int bottom = height() - 1 - (horizontal_->isVisibleTo(this) ? horizontal_->height() : 0);
    return QRect(QPoint(1, 1), QPoint(right - 1, bottom - 1));
}

void DisksWindow::resizeEvent(QResizeEvent* /*event*/) {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool showVertical = VerticalRange() > 0;
    vertical_->setVisible(showVertical);
    horizontal_->setVisible(true);
    const int right = width() - 1;
    const int bottom = height() - 1;
    vertical_->setGeometry(right - extent, 1, extent, bottom - 1 - extent);
    horizontal_->setGeometry(1, bottom - extent, right - 1 - (showVertical ? extent : 0), extent);
}

void DisksWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const QRect client = ClientRect();
    if (vertical_->isVisibleTo(this) && horizontal_->isVisibleTo(this)) {
        painter.fillRect(
            QRect(vertical_->x(), horizontal_->y(), vertical_->width(), horizontal_->height()),
            palette().window());
    }
    painter.setClipRect(client);
    painter.fillRect(client, QBrush(LoadBitmapResource(QStringLiteral("XBRUSH"))));
    painter.translate(client.left() - kUnitWidth * HorizontalPosition(),
                      client.top() - kRowHeight * VerticalPosition());
    Paint(painter, client);
}

void DisksWindow::Paint(QPainter& painter, const QRect& client) {
    const int p = VerticalPosition();
    const int sortOrder = host_.SortOrder();
    const int top = kRowHeight * p;
    const int bottom = top + client.height();

    painter.setPen(Qt::black);
    painter.setBrush(kGray);
    const int fillBottom = static_cast<int>(std::min<int64_t>(
        (static_cast<int64_t>(rowCount_) + 1) * kFillRowHeight, bottom + 2 * kFillRowHeight));
    painter.drawRect(0, 0, kFillWidth - 1, fillBottom - 1);
    painter.setBrush(Qt::NoBrush);

    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kGray);
    if (p == 0) {
        painter.setPen(Qt::black);
        TextAt(painter, 7, 10, DisksHeaderText(sortOrder));
    }

    const std::array<Cell, 7>& cells = sortOrder == 4 ? kCellsByCategory : kCellsByArtist;
    const int first = std::max(1, top / kRowHeight - 1);
    const int last = std::min<int64_t>(rowCount_, bottom / kRowHeight + 1);
    painter.setPen(kGreen);
    for (int k = first; k <= last; ++k) {
        const int y = kRowHeight * k;
        LineTo(painter, {5, y + 2}, {60, y + 2}, Qt::black);
        LineTo(painter, {5, y + 2}, {5, y + 25}, Qt::black);
        LineTo(painter, {6, y + 24}, {60, y + 24}, kSilver);
        LineTo(painter, {60, y + 24}, {60, y + 2}, kSilver);
        TextAt(painter, 18, y + 5, RowNumberText(k));
        for (const Cell& c : cells) {
            LineTo(painter, {c.left - 7, y + 2}, {c.right - 7, y + 2}, Qt::black);
            LineTo(painter, {c.left - 7, y + 2}, {c.left - 7, y + 25}, Qt::black);
            LineTo(painter, {c.left - 6, y + 24}, {c.right - 6, y + 24}, kSilver);
            LineTo(painter, {c.right - 7, y + 24}, {c.right - 7, y + 2}, kSilver);
        }
    }
    PaintRowTexts(painter);
}

// The rows in view: the header takes the first line at the top, so one row fewer shows there;
// further down the row half hidden below the last full one is written too.
void DisksWindow::PaintRowTexts(QPainter& painter) {
    rowTable_ = {};
    const int p = VerticalPosition();
    const int sortOrder = host_.SortOrder();
    int firstRow = 1;
    int lastRow = rowsShown_ - 1;
    if (p == 1) {
        lastRow = rowsShown_;
    } else if (p >= 2) {
        firstRow = p;
        lastRow = p + rowsShown_;
    }
    const std::vector<int32_t>& rows =
        rows_.Rows(sortOrder, FilterCategory(), static_cast<std::size_t>(lastRow));
    if (!rows_.Damage().empty() && rows_.Damage() != damageShown_) {
        damageShown_ = rows_.Damage();
        // After the paint: a box opened inside it would paint over a half-drawn window.
        QTimer::singleShot(0, this, [this] {
            MessageBox(
                nullptr,
                QString::fromStdString("Plavona's audio CD database is damaged (" + damageShown_ +
                                       "). Close Plavona and run " + kLibraryRepairAdvice + "."),
                QString::fromStdString(kLibraryMessageCaption), kLibraryWarningStyle);
        });
    }
    lastRow = std::min<int64_t>(lastRow, static_cast<int64_t>(rows.size()));
    const Columns columns = ColumnsFor(sortOrder);
    painter.setPen(kNavy);
    int j = 0;
    for (int k = firstRow; k <= lastRow; ++k) {
        const int32_t recordNumber = rows[static_cast<size_t>(k - 1)];
        DiscRecord record;
        if (!LibraryReadDisc(recordNumber, record)) {
            break;
        }
        const int y = kRowHeight * k + 5;
        // The texts as people wrote them; the rows' order comes from their Latin forms.
        TextAt(painter, columns.artist, y, ShownText(record, kArtistField));
        TextAt(painter, columns.title, y, ShownText(record, kTitleField));
        TextAt(painter, columns.category, y, ShownText(record, kCategoryField));
        TextAt(painter, kSongsX, y, SongCountText(record.songCount));
        TextAt(painter, kLengthX, y, DiscLengthText(record));
        TextAt(painter, kNoteX, y, ShownText(record, kPurchaseNoteField));
        TextAt(painter, kCostX, y, CostColumnText(record.cost));
        if (!record.facts.ripSheet.empty()) {
            // A disc with a rip on disk: a small disc left of its number, in the number's box.
            painter.save();
            painter.setPen(kNavy);
            painter.setBrush(kNavy);
            painter.drawEllipse(QRect(kRipMarkX, kRowHeight * k + 10, 6, 6));
            painter.restore();
        }
        if (k == currentRow_ && FocusCueShown()) {
            // The focus rectangle of the period: dotted, on the gray between this row's frames
            // and the next one's.
            painter.save();
            painter.setBackgroundMode(Qt::TransparentMode);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(kFocusLeft, kRowHeight * k + 1, kFocusRight - kFocusLeft, 25);
            painter.restore();
        }
        ++j;
        const int line = k - p;
        rowTable_[j] = {kRowLeft, static_cast<int16_t>(kRowHeight * line), kRowRight,
                        static_cast<int16_t>(kRowHeight * line + kRowHeight), recordNumber};
    }
}

void DisksWindow::wheelEvent(QWheelEvent* event) {
    QCoreApplication::sendEvent(
        event->angleDelta().x() != 0 && event->angleDelta().y() == 0 ? horizontal_ : vertical_,
        event);
}

void DisksWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    OpenAt(event->position().toPoint() - ClientRect().topLeft());
}

// A click on a row makes it current; the rows look as they did unless the keyboard was used.
void DisksWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint() - ClientRect().topLeft();
    if (event->button() == Qt::LeftButton) {
        for (int32_t row = std::max(1, VerticalPosition());
             row <= std::min<int64_t>(rowCount_, VerticalPosition() + rowsShown_); ++row) {
            const int top = kRowHeight * (row - VerticalPosition());
            if (point.y() >= top && point.y() < top + kRowHeight) {
                MakeCurrent(row, false);
                break;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void DisksWindow::OpenAt(QPoint point) {
    for (int j = 1; j <= kRowTableSize; ++j) {
        const DiskRowEntry& row = rowTable_[j];
        if (point.x() >= row.left && point.x() < row.right && point.y() >= row.top &&
            point.y() < row.bottom) {
            OpenRecord(row.recordNumber);
            return;
        }
    }
    MessageBox(this, QStringLiteral("Mouse x,y was not translated to a Disk Record"),
               QStringLiteral("Plavona Message"), MB_OK | MB_ICONEXCLAMATION);
}
