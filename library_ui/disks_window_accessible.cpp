/*
 * Shows the disks window to screen readers as a table. A factory, installed once, gives any
 * DisksWindow widget a DisksTableAccessible, whose children are the cells, row by row, followed by
 * the widget's own children. Cells and column headers are made only when asked for, registered
 * with QAccessible and cached by position. Each holds a QPointer to the window and reads its text
 * from the window at every query. The window's Resort and Recount call DisksWindowListChanged,
 * which drops the cached cells and announces a model reset. Rows here count from 0 and the
 * window's rows from 1, which is why calls add or subtract 1.
 */
#include "library_ui/disks_window_accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <limits>

#include "library_ui/disk_row_text.h"
#include "library_ui/disks_window.h"
#include "library_ui/record_text.h"
#include "platform/accessible_events.h"

namespace {

// The column count comes from the current sort order's column names, so it can change when the
// sort order does.
int ColumnCount(const DisksWindow& window) {
    return static_cast<int>(DisksColumnNames(window.SortOrder()).size());
}

// Qt returns the interface it already made for the window, or makes one through the installed
// factory, so every caller gets the same table object.
QAccessibleInterface* TableOf(DisksWindow* window) {
    return QAccessible::queryAccessibleInterface(window);
}

// The column of `name` under the window's header; 0 when it has none.
int ColumnNamed(const DisksWindow& window, const std::string& name) {
    const std::vector<std::string>& names = DisksColumnNames(window.SortOrder());
    // A missing name gives 0, the same as the first column, so a sort order without that column
    // falls back to column 0.
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

// What a reader says of a row besides a cell: its disc's artist and title.
QString RowSummary(DisksWindow& window, int row) {
    // RowCells gives an empty list when the disc cannot be read; `cell` then yields empty strings
    // instead of indexing past the end.
    const std::vector<std::string> cells = window.RowCells(row + 1);
    const auto cell = [&cells](int column) {
        return static_cast<std::size_t>(column) < cells.size()
                   ? TextToQString(cells[static_cast<std::size_t>(column)])
                   : QString();
    };
    const QString artist = cell(ColumnNamed(window, "Artist"));
    const QString title = cell(ColumnNamed(window, "Title"));
    // With artist "A" and title "B" this gives "A, B"; with no title it gives the artist alone.
    return title.isEmpty() ? artist : artist + QStringLiteral(", ") + title;
}

// The caption over one column, as the header line shows it.
class DiskColumnHeaderAccessible : public QAccessibleInterface {
  public:
    DiskColumnHeaderAccessible(DisksWindow* window, int column)
        : window_(window), column_(column) {}

    bool isValid() const override { return window_ && column_ < ColumnCount(*window_); }
    QObject* object() const override { return nullptr; }
    // A header has no widget of its own, so it reports the window of its table.
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return window_ ? TableOf(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) {
            return {};
        }
        return QString::fromStdString(
            DisksColumnNames(window_->SortOrder())[static_cast<std::size_t>(column_)]);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.readOnly = true;
        return state;
    }

  private:
    QPointer<DisksWindow> window_;
    int column_;
};

// One cell; `row` and `column` from 0, as the table interface counts them.
class DiskCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    DiskCellAccessible(DisksWindow* window, int row, int column)
        : window_(window), row_(row), column_(column) {}

    // Checked against the current RowCount, so a cell cached before a Recount shrank the list
    // becomes invalid instead of reading a row that is gone.
    bool isValid() const override {
        return window_ && row_ < window_->RowCount() && column_ < ColumnCount(*window_);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table() ? table()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        if (kind == QAccessible::Description) {
            return RowSummary(*window_, row_);
        }
        if (kind != QAccessible::Name && kind != QAccessible::Value) {
            return {};
        }
        // The texts as the row shows them, in any script.
        const std::vector<std::string> cells = window_->RowCells(row_ + 1);
        return static_cast<std::size_t>(column_) < cells.size()
                   ? TextToQString(cells[static_cast<std::size_t>(column_)])
                   : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // CellRect is in the window's client coordinates and is empty when the row is scrolled out
        // of view; screen readers expect screen coordinates, hence mapToGlobal.
        const QRect local = window_->CellRect(row_ + 1, column_);
        return local.isEmpty() ? QRect()
                               : QRect(window_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        // Only the artist cell of the current row reports focus, the same cell that focusChild and
        // DisksWindowCurrentRowChanged use.
        const bool current = row_ + 1 == window_->CurrentRow();
        state.selected = current;
        state.focused =
            current && window_->hasFocus() && column_ == ColumnNamed(*window_, "Artist");
        state.invisible = !window_->isVisible();
        state.offscreen = window_->CellRect(row_ + 1, column_).isEmpty();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return isValid() && row_ + 1 == window_->CurrentRow(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        return window_ ? TableOf(window_.data()) : nullptr;
    }

  private:
    QPointer<DisksWindow> window_;
    int row_;
    int column_;
};

// The cells come first among the children, row by row; the two scroll bars follow them.
class DisksTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit DisksTableAccessible(DisksWindow* window)
        : QAccessibleWidget(window, QAccessible::Table) {}
    ~DisksTableAccessible() override {
        DropCells();
        for (QAccessible::Id id : std::as_const(headers_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // Headers are made on demand and cached per column. The registry owns them by id, and the
    // destructor deletes them. They read their names at query time, so a change of sort order
    // needs no rebuild.
    QAccessibleInterface* ColumnHeader(int column) const {
        if (column < 0 || column >= columnCount()) {
            return nullptr;
        }
        const auto found = headers_.constFind(column);
        if (found != headers_.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* header = new DiskColumnHeaderAccessible(Window(), column);
        headers_.insert(column, QAccessible::registerAccessibleInterface(header));
        return header;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return Window()->accessibleName();
        }
        return QAccessibleWidget::text(kind);
    }

    // The cells come first, then the widget's own children. With 10 rows and 8 columns, children
    // 0..79 are cells and child 80 is the first widget child.
    int childCount() const override { return CellCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int cells = CellCount();
        if (index < 0) {
            return nullptr;
        }
        if (index < cells) {
            const int columns = columnCount();
            // With 8 columns, index 19 is row 2, column 3.
            return cellAt(index / columns, index % columns);
        }
        return QAccessibleWidget::child(index - cells);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        // Our cells are recognised by their role and by having this table as parent, which is what
        // makes the static_cast below valid.
        if (child->role() == QAccessible::Cell && child->parent() == this) {
            const auto* cell = static_cast<const DiskCellAccessible*>(child);
            return cell->rowIndex() * columnCount() + cell->columnIndex();
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        // A widget child's index is shifted past all the cells.
        return index < 0 ? -1 : CellCount() + index;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = Window()->mapFromGlobal(QPoint(x, y));
        // Only rows in view are tested, the same span that mousePressEvent tests. Outside them,
        // the point falls to the widget's children, such as the scroll bars.
        for (int32_t row = std::max(1, Window()->VerticalPosition());
             row <= std::min<int64_t>(Window()->RowCount(),
                                      Window()->VerticalPosition() + Window()->RowsShown());
             ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                if (Window()->CellRect(row, column).contains(local)) {
                    return cellAt(row - 1, column);
                }
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }
    // Focus belongs to the current row's artist cell, and only while the window has the keyboard
    // focus.
    QAccessibleInterface* focusChild() const override {
        if (Window()->hasFocus() && Window()->CurrentRow() > 0) {
            return cellAt(Window()->CurrentRow() - 1, ColumnNamed(*Window(), "Artist"));
        }
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
            return nullptr;
        }
        // The key is computed in qint64 so that rows times columns cannot overflow int. It depends
        // on the column count, so keys from another sort order would collide; DropCells on every
        // list change clears them first.
        const qint64 key = static_cast<qint64>(row) * columnCount() + column;
        const auto found = cells_.constFind(key);
        if (found != cells_.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* cell = new DiskCellAccessible(Window(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // The current row counts as selected in all its columns.
    int selectedCellCount() const override {
        return Window()->CurrentRow() > 0 ? columnCount() : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (Window()->CurrentRow() > 0) {
            for (int column = 0; column < columnCount(); ++column) {
                cells.append(cellAt(Window()->CurrentRow() - 1, column));
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override {
        const std::vector<std::string>& names = DisksColumnNames(Window()->SortOrder());
        return column >= 0 && static_cast<std::size_t>(column) < names.size()
                   ? QString::fromStdString(names[static_cast<std::size_t>(column)])
                   : QString();
    }
    QString rowDescription(int row) const override {
        return row >= 0 && row < rowCount() ? RowSummary(*Window(), row) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return Window()->CurrentRow() > 0 ? 1 : 0; }
    int columnCount() const override { return ColumnCount(*Window()); }
    int rowCount() const override { return Window()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        return Window()->CurrentRow() > 0 ? QList<int>{Window()->CurrentRow() - 1} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row + 1 == Window()->CurrentRow(); }
    // A reader's selection moves the current row, as a click does.
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount()) {
            return false;
        }
        Window()->SetCurrentRow(row + 1);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

    // Deleting by id frees the interfaces through the registry; the next cellAt makes new ones
    // from the current rows.
    void DropCells() {
        for (QAccessible::Id id : std::as_const(cells_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
        cells_.clear();
    }

  private:
    DisksWindow* Window() const { return static_cast<DisksWindow*>(widget()); }
    // childCount returns int, so the product, taken in 64 bits, is clamped to INT_MAX for very
    // large libraries.
    int CellCount() const {
        const int64_t cells = static_cast<int64_t>(rowCount()) * columnCount();
        return static_cast<int>(std::min<int64_t>(cells, std::numeric_limits<int>::max()));
    }

    // These are mutable because Qt's const getters such as cellAt fill the caches lazily.
    mutable QHash<qint64, QAccessible::Id> cells_;
    mutable QHash<int, QAccessible::Id> headers_;
};

// This is defined here because it needs the complete table class. The static_cast holds because
// the window's interface is the one made by MakeAccessible.
QList<QAccessibleInterface*> DiskCellAccessible::columnHeaderCells() const {
    if (!window_) {
        return {};
    }
    auto* header =
        static_cast<DisksTableAccessible*>(TableOf(window_.data()))->ColumnHeader(column_);
    return header != nullptr ? QList<QAccessibleInterface*>{header}
                             : QList<QAccessibleInterface*>{};
}

// Qt passes the object's meta-object class name. Returning nullptr lets Qt fall back to other
// factories for every other object.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("DisksWindow") && object != nullptr && object->isWidgetType()) {
        return new DisksTableAccessible(static_cast<DisksWindow*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallDisksWindowAccessibility() {
    // The static initializer runs once, so the factory is installed only once however many windows
    // are made.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    (void)installed;
}

void DisksWindowCurrentRowChanged(DisksWindow* window) {
    // With an empty list there is no row to announce.
    if (window->CurrentRow() == 0) {
        return;
    }
    // The row's artist cell, which says the artist and (as its description) the title: the row
    // number alone tells a person nothing of the disc they came to.
    auto* table = TableOf(window)->tableInterface();
    QAccessibleInterface* cell =
        table->cellAt(window->CurrentRow() - 1, ColumnNamed(*window, "Artist"));
    // Selection is announced every time; focus is announced only when the window has the keyboard
    // focus, so a reader's focus does not jump from elsewhere.
    QAccessibleEvent selection(cell, QAccessible::Selection);
    Announce(&selection);
    if (window->hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        Announce(&focus);
    }
}

void DisksWindowListChanged(DisksWindow* window) {
    // The cells are dropped before the reset is announced, so a reader that asks again gets cells
    // for the new order and count, never stale ones.
    static_cast<DisksTableAccessible*>(TableOf(window))->DropCells();
    QAccessibleTableModelChangeEvent reset(window, QAccessibleTableModelChangeEvent::ModelReset);
    Announce(&reset);
}
