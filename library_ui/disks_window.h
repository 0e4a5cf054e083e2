#pragma once
// The disks window: every disc of the library (or of the filter category), one row each, in the
// player's sort order, below a header that names the columns. It sits in the player's middle area,
// scrolls by rows and by 5-pixel units, and a double-click on a row opens that disc in the disk
// edit dialog. It owns the pick lists, which the dialogs offer, and the edit buffer, through which
// the dialog tells the player which disc it changed.
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library_ui/category_filter.h"
#include "library_ui/disk_edit_buffer.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disk_rows.h"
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

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect ClientRect() const;
    void Paint(QPainter& painter, const QRect& client);
    void PaintRowTexts(QPainter& painter);
    std::optional<std::string> FilterCategory() const;

    DisksWindowHost& host_;
    const CategoryFilterState filter_;  // as it was when the window was made
    int16_t rowsShown_;
    int32_t rowCount_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    std::array<DiskRowEntry, kRowTableSize + 1> rowTable_{};
    DiskEditBuffer buffer_;
    std::unique_ptr<PickLists> lists_;
    QPointer<DiskEditDialog> editDialog_;
    DiskRows rows_;
    // The damage last told, so that each is shown once and not at every paint.
    std::string damageShown_;
};
