#pragma once
// The disks window: every disc of the library (or of the filter category), one row each, in the
// player's sort order, below a header that names the columns. It sits in the player's middle area,
// scrolls by rows and by 5-pixel units, and a double-click on a row opens that disc in the disk
// edit dialog. One row is the current one, for the keyboard and for a screen reader: the keys move
// it, Enter opens its disc, Delete deletes it, typing jumps to a disc by its first field. It owns
// the pick lists, which the dialogs offer, and the edit buffer, through which the dialog tells the
// player which disc it changed.
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library_ui/category_filter.h"
#include "library_ui/disk_edit_buffer.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disk_rows.h"
#include "library_ui/disk_type_ahead.h"
#include "library_ui/pick_list.h"

class DisksWindowHost;
class QScrollBar;

// A row painted last: its place in the window's client area and the disc shown there.
struct DiskRowEntry {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t recordNumber = 0;
};

class DisksWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kX = 29;
    static constexpr int kYWithoutDisc = 103;
    static constexpr int kYWithDisc = 156;
    static constexpr int kWidth = 412;
    static constexpr int kMaxHeightWithoutDisc = 233;
    static constexpr int kMaxHeightWithDisc = 180;
    static constexpr int kRowHeight = 26;  // one vertical unit
    static constexpr int kUnitWidth = 5;   // one horizontal unit
    static constexpr int kHorizontalRange = 127;
    static constexpr int kRowTableSize = 9;
    static constexpr int kPageRows = 4;   // the vertical scroll bar's page
    static constexpr int kPageUnits = 4;  // the horizontal one's

    // Made hidden in the host's middle area with `rowsShown` rows (6 or 8), for the discs the
    // filter lets through as the library holds them now.
    DisksWindow(DisksWindowHost& host, const CategoryFilterState& filter, int16_t rowsShown);
    ~DisksWindow() override;

    // N: the filter's count while it is on, otherwise the player's count of discs.
    int32_t RowCount() const { return rowCount_; }
    int16_t RowsShown() const { return rowsShown_; }
    static int HeightFor(int32_t rows, int16_t rowsShown, bool hasDisc);

    int VerticalPosition() const;
    int VerticalRange() const;
    int HorizontalPosition() const;
    int HorizontalRange() const;
    void ScrollTo(int row);
    void ScrollHorizontallyTo(int unit);

    // Entries 1..9 of the rows painted last (entry 0 is not used).
    const std::array<DiskRowEntry, kRowTableSize + 1>& RowTable() const { return rowTable_; }

    // Built on first use while the window lives.
    PickLists& Lists();
    DiskEditBuffer& Buffer() { return buffer_; }
    const DiskEditBuffer& Buffer() const { return buffer_; }
    DiskEditDialog* EditDialog() const { return editDialog_.data(); }

    // What a double-click at `point` (client coordinates) does.
    void OpenAt(QPoint point);
    // The sort order changed: the rows are listed again in the new order.
    void Resort();
    // The library changed under the window (a disc saved into another category): N, the height
    // and the scroll range are taken again.
    void Recount();

    // The row the keys act on (1..N; 0 when the list is empty), and a move there that scrolls it
    // into view.
    int32_t CurrentRow() const { return currentRow_; }
    void SetCurrentRow(int32_t row);
    // The dotted rectangle round the current row shows: the window has the focus and the
    // keyboard has been used in it (a mouse user sees the rows as they always were).
    bool FocusCueShown() const;
    int16_t SortOrder() const;
    // The disc listed on row `row` (1..N): its record number, 0 when there is none.
    int32_t RecordOfRow(int32_t row);
    // The row's texts under DisksColumnNames; empty when the disc cannot be read.
    std::vector<std::string> RowCells(int32_t row);
    // Where the rip of the current row's disc is; empty when it has none.
    std::string CurrentRip();
    // Where row `row` is in the window's client coordinates, empty when it is out of view.
    QRect RowRect(int32_t row) const;
    // The box of column `column` (0 the disc's number) on that row, empty when out of view.
    QRect CellRect(int32_t row, int column) const;
    // Replaces the type-ahead's clock (tests).
    void SetTypeAheadClock(DiskTypeAhead::Clock clock) { typeAhead_ = DiskTypeAhead(clock); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect ClientRect() const;
    void Paint(QPainter& painter, const QRect& client);
    void PaintRowTexts(QPainter& painter);
    std::optional<std::string> FilterCategory() const;
    // Keys (disks_window_keys.cpp).
    bool MoveByKey(QKeyEvent* event);
    void MakeCurrent(int32_t row, bool scrollIntoView);
    void OpenRecord(int32_t recordNumber);
    void DeleteCurrentDisc();
    void TypeAhead(const QString& text);
    void AnnounceCurrentRow();

    DisksWindowHost& host_;
    const CategoryFilterState filter_;  // as it was when the window was made
    int16_t rowsShown_;
    int32_t rowCount_;
    uint64_t countedAt_;  // the library's change count when rowCount_ was taken
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    std::array<DiskRowEntry, kRowTableSize + 1> rowTable_{};
    DiskEditBuffer buffer_;
    std::unique_ptr<PickLists> lists_;
    QPointer<DiskEditDialog> editDialog_;
    DiskRows rows_;
    int32_t currentRow_;
    bool keyboardUsed_ = false;
    DiskTypeAhead typeAhead_;
    // The damage last told, so that each is shown once and not at every paint.
    std::string damageShown_;
};
