// The disks window as a screen reader reads it: a table of the listed discs under the header's
// column names, cells made when asked, the current row selected and its moves announced.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "common_look/dialog_look.h"
#include "disks_fixture.h"
#include "library/library_disc_facts.h"
#include "library_ui/disk_row_text.h"
#include "library_ui/disks_window.h"
#include "platform/accessible_events.h"
#include "support/person_input.h"

namespace {

// The events the accessibility layer is told of while a test runs, as (type, row, column) of the
// cell they name (-1 for none).
struct Announced {
    QAccessible::Event type;
    // The row and column come from the event's table-cell interface. Both are -1 when the event's
    // interface is missing or is not a cell.
    int row;
    int column;
};
// This is global because RecordEvent is handed over as a plain callback. It points at the running
// test's vector only between SetUp and TearDown and is null otherwise, so events outside a test
// are dropped.
std::vector<Announced>* announced = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    if (announced == nullptr) {
        return;
    }
    QAccessibleInterface* iface = event->accessibleInterface();
    QAccessibleTableCellInterface* cell = iface != nullptr ? iface->tableCellInterface() : nullptr;
    announced->push_back({event->type(), cell != nullptr ? cell->rowIndex() : -1,
                          cell != nullptr ? cell->columnIndex() : -1});
}

// Installs RecordEvent for each test and puts back the watcher that was there before, so one
// test's events never land in another's vector.
class DisksWindowAccessibleTest : public LibraryDisksTest {
  protected:
    void SetUp() override {
        LibraryDisksTest::SetUp();
        // announced is set before the watcher is installed, so the first event caught already has
        // a vector to go into.
        announced = &events;
        previous = WatchAccessibleEvents(RecordEvent);
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the old watcher returns first, then announced is cleared.
        WatchAccessibleEvents(previous);
        announced = nullptr;
        LibraryDisksTest::TearDown();
    }

    // A missing cell gives "(none)", so a failed lookup shows up as a readable mismatch instead of
    // a null dereference.
    static QString Cell(QAccessibleTableInterface* table, int row, int column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("(none)");
    }

    std::vector<Announced> events;
    AccessibleEventWatcher previous;
};

TEST_F(DisksWindowAccessibleTest, TheWindowIsATableOfEveryListedDiscUnderTheHeadersColumns) {
    // Twelve discs. The zero padding keeps "Artist 01".."Artist 12" in artist order, odd k are
    // Rock and even k Jazz, and each disc has 5 songs of 60 seconds at 9.99.
    for (int k = 1; k <= 12; ++k) {
        Add({"Artist " + std::string(k < 10 ? "0" : "") + std::to_string(k),
             "Title " + std::to_string(k), k % 2 ? "Rock" : "Jazz", "Shop " + std::to_string(k),
             9.99, 5, 60});
    }
    // Only eight rows are shown, yet the table must report all twelve listed discs.
    auto window = MakeFocused(8);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), "Disk Library");
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 12);
    ASSERT_EQ(table->columnCount(), 8);
    QStringList columns;
    for (int c = 0; c < 8; ++c) {
        columns << table->columnDescription(c);
    }
    EXPECT_EQ(columns, (QStringList{"Disk", "Artist", "Title", "Category", "Songs", "Length",
                                    "Purchase Note", "Cost"}));
    QStringList first;
    for (int c = 0; c < 8; ++c) {
        first << Cell(table, 0, c);
    }
    // Five 60-second songs make 300 seconds, shown as "5:0". The cost 9.99 is shown as "$9.99".
    EXPECT_EQ(first,
              (QStringList{"1", "Artist 01", "Title 1", "Rock", "5", "5:0", "Shop 1", "$9.99"}));
    EXPECT_EQ(Cell(table, 11, 0), "12");
    EXPECT_EQ(Cell(table, 11, 1), "Artist 12");
    // One past the last row and one past the last column both give null.
    EXPECT_EQ(table->cellAt(12, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 8), nullptr);

    // The cells are the table's children, row by row, before the two scroll bars.
    EXPECT_EQ(iface->childCount(), 12 * 8 + 2);
    // Child 9 is row 1, column 1 (8 cells per row, plus 1), which is the second disc's artist.
    QAccessibleInterface* cell = iface->child(8 + 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "Artist 02");
    EXPECT_EQ(cell->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(cell), 9);
    // child() and cellAt() return the same interface object, so a cell made once is kept and
    // handed out again.
    EXPECT_EQ(cell, table->cellAt(1, 1)) << "a cell asked twice is the same";
    // The first scroll bar comes right after the 96 cells, at index 12 * 8.
    QAccessibleInterface* bar = iface->child(12 * 8);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::ScrollBar);
    EXPECT_EQ(iface->indexOfChild(bar), 12 * 8);

    // In title order the header names the title first.
    host.sortOrder = 3;
    window->Resort();
    EXPECT_EQ(table->columnDescription(1), "Title");
    EXPECT_EQ(Cell(table, 0, 1), "Title 1");
    EXPECT_EQ(Cell(table, 0, 2), "Artist 01");
}

// A disc with a rip on disk is marked on its row, and its Disk cell says so in words.
TEST_F(DisksWindowAccessibleTest, ADiscWithARipSaysSoInItsDiskCell) {
    // Only the second disc will get a rip sheet. The first one is the unripped row to compare
    // against.
    Add({"Artist A", "Title A", "Rock", "", 9.99, 3, 60});
    const int32_t ripped = Add({"Artist B", "Title B", "Rock", "", 9.99, 4, 70});
    DiscFacts facts;
    ASSERT_TRUE(LibraryDiscFacts(ripped, facts));
    // The facts are read, given a rip sheet path and stored again before the window opens, so the
    // window reads the second disc as ripped from the start.
    facts.ripSheet = "/music/Artist B/Title B/Title B.cue";
    ASSERT_TRUE(LibraryKeepDiscFacts(ripped, facts));
    auto window = MakeFocused(8);
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(window.get())->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Cell(table, 0, 0), "1");
    // The ripped disc's Disk cell is its number followed by kRipMarkText.
    EXPECT_EQ(Cell(table, 1, 0), QString("2") + kRipMarkText);
    EXPECT_EQ(Cell(table, 1, 1), "Artist B");

    // The painted mark: in the number's box of the ripped row, not of the other.
    const QImage image = window->grab().toImage();
    // CellRect counts rows from 1, so row 1 is the first disc and row 2 the ripped one.
    const QRect first = window->CellRect(1, 0), second = window->CellRect(2, 0);
    ASSERT_FALSE(second.isEmpty());
    // Counts navy pixels in the leftmost 14 columns of a cell box, over all its lines. None in the
    // first row and more than 10 in the second place the painted mark on the ripped row only.
    const auto navyIn = [&image](const QRect& box) {
        int navy = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x < box.left() + 14; ++x) {
                navy += image.pixelColor(x, y) == dialog_look::kNavy ? 1 : 0;
            }
        }
        return navy;
    };
    EXPECT_EQ(navyIn(first), 0);
    EXPECT_GT(navyIn(second), 10);
}

TEST_F(DisksWindowAccessibleTest, TheFilterDecidesTheRows) {
    Add({"A", "One", "Jazz"});
    Add({"B", "Two", "Rock"});
    Add({"C", "Three", "Jazz"});
    CategoryFilterState filter;
    filter.categoryFilterOn = true;
    filter.filter.category = "Jazz";
    // filteredCount matches the two Jazz discs among the three added.
    filter.filteredCount = 2;
    auto window = MakeFocused(8, filter);
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(window.get())->tableInterface();
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, 1), "A");
    // The third disc shows "2" in its Disk cell, so filtered rows are numbered by their place in
    // the list.
    EXPECT_EQ(Cell(table, 1, 0), "2");
    EXPECT_EQ(Cell(table, 1, 1), "C");
}

TEST_F(DisksWindowAccessibleTest, TheCurrentRowIsSelectedFocusedAndItsMovesAnnounced) {
    // Twenty discs, so with eight rows shown the later ones start out of view.
    for (int k = 1; k <= 20; ++k) {
        Add({"Artist " + std::string(k < 10 ? "0" : "") + std::to_string(k), "T"});
    }
    auto window = MakeFocused(8);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.get());
    QAccessibleTableInterface* table = iface->tableInterface();
    // Table rows count from 0 while the window's CurrentRow counts from 1: at the start the first
    // disc is current and table row 0 is selected.
    EXPECT_EQ(table->selectedRows(), QList<int>{0});
    // The focused child is the current row's artist cell, column 1, not the Disk column.
    EXPECT_EQ(iface->focusChild(), table->cellAt(0, 1));
    // Events from opening the window are dropped, so only the key's own events are checked.
    events.clear();
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(table->selectedRows(), QList<int>{1});
    EXPECT_TRUE(table->isRowSelected(1));
    EXPECT_FALSE(table->isRowSelected(0));
    EXPECT_TRUE(table->cellAt(1, 3)->state().selected);
    EXPECT_TRUE(table->cellAt(1, 1)->state().focused);
    EXPECT_FALSE(table->cellAt(0, 0)->state().selected);
    // The whole current row is selected: all 8 of its cells.
    EXPECT_EQ(table->selectedCellCount(), 8);
    // True when any recorded event of that type names the given 0-based row.
    auto has = [&](QAccessible::Event type, int row) {
        for (const Announced& a : events) {
            if (a.type == type && a.row == row) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(QAccessible::Selection, 1));
    EXPECT_TRUE(has(QAccessible::Focus, 1));

    // A jump far down: the cell of the new row is announced and reports its place on the screen.
    events.clear();
    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_TRUE(has(QAccessible::Selection, 19));
    // End scrolls so that row 19 is on screen and row 0 is reported offscreen. The cell's rect is
    // in screen coordinates, hence the mapFromGlobal.
    EXPECT_FALSE(table->cellAt(19, 1)->state().offscreen);
    EXPECT_TRUE(table->cellAt(0, 1)->state().offscreen);
    EXPECT_TRUE(
        window->rect().contains(window->mapFromGlobal(table->cellAt(19, 1)->rect().center())));

    // A reader that selects a row moves the current row there.
    EXPECT_TRUE(table->selectRow(4));
    EXPECT_EQ(window->CurrentRow(), 5);
    EXPECT_EQ(window->VerticalPosition(), 5);
}

// As a reader hears it: a cell in another script as it is shown, the column headers' captions,
// and a move of the current row announced as the row's artist and title.
TEST_F(DisksWindowAccessibleTest, CellsHeadersAndMovesReadAsAPersonSeesThem) {
    // The first disc's artist, title and category are written in Cyrillic. The second artist has a
    // diaeresis.
    Add({"Кино", "Группа крови", "Рок"});
    Add({"Zoë Keating", "Into the Trees", "Cello"});
    auto window = MakeFocused(8);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.get());
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_EQ(table->rowCount(), 2);
    // Listed by the artist's Latin form, "Kino" first.
    EXPECT_EQ(Cell(table, 0, 1), "Кино");
    EXPECT_EQ(Cell(table, 0, 2), "Группа крови");
    EXPECT_EQ(Cell(table, 0, 3), "Рок");
    EXPECT_EQ(Cell(table, 1, 1), "Zoë Keating");

    // For every column, the first row's cell must name exactly one ColumnHeader, a child of the
    // window, whose name is that column's caption.
    const QStringList captions = {"Disk",  "Artist", "Title",         "Category",
                                  "Songs", "Length", "Purchase Note", "Cost"};
    for (int c = 0; c < table->columnCount(); ++c) {
        const QList<QAccessibleInterface*> headers =
            table->cellAt(0, c)->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1) << c;
        EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(headers[0]->text(QAccessible::Name), captions[c]);
        EXPECT_EQ(headers[0]->parent(), iface);
    }

    // A temporary watcher keeps only Focus events. RecordEvent is put back afterwards, so TearDown
    // restores the earlier watcher as usual.
    std::vector<QAccessibleInterface*> focused;
    WatchAccessibleEvents([&focused](QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus) {
            focused.push_back(event->accessibleInterface());
        }
    });
    // Down then Up makes two focus moves, to table row 1 and back to row 0.
    KeyAsPerson(window.get(), Qt::Key_Down);
    KeyAsPerson(window.get(), Qt::Key_Up);
    WatchAccessibleEvents(RecordEvent);
    ASSERT_EQ(focused.size(), 2u);
    EXPECT_EQ(focused[0]->text(QAccessible::Name), "Zoë Keating");
    // The Name is the artist cell's text. The Description joins the artist and the title with a
    // comma, the same text that rowDescription gives.
    EXPECT_EQ(focused[0]->text(QAccessible::Description), "Zoë Keating, Into the Trees");
    EXPECT_EQ(focused[1]->text(QAccessible::Name), "Кино");
    EXPECT_EQ(focused[1]->text(QAccessible::Description), "Кино, Группа крови");
    EXPECT_EQ(table->rowDescription(0), "Кино, Группа крови");
}

TEST_F(DisksWindowAccessibleTest, CellsFarDownInALargeLibraryReadTheirDiscs) {
    // Artists "Artist 100000" upward. All numbers have six digits, so artist order follows n and
    // table row n holds disc n.
    AddMany(5000, [](int n) { return "Artist " + std::to_string(100000 + n); });
    auto window = MakeFocused(8);
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(window.get())->tableInterface();
    // Rows far below the shown ones are read on request. The last and middle rows are asked for
    // before row 0.
    EXPECT_EQ(table->rowCount(), 5000);
    EXPECT_EQ(Cell(table, 4999, 1), "Artist 104999");
    EXPECT_EQ(Cell(table, 2500, 1), "Artist 102500");
    EXPECT_EQ(Cell(table, 0, 1), "Artist 100000");
}

}  // namespace
