// The disks window: its place and height, scroll ranges and keys, the rows each paint writes and
// the discs a double-click opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include "disks_fixture.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disk_row_text.h"
#include "library_ui/disks_window.h"
#include "list_host.h"
#include "platform/message_box.h"

namespace {

// Fixture helpers on top of LibraryDisksTest: AddDiscs fills the library, Make builds a window
// over the fixture's host, and Painted forces a paint and reads back the row table that paint
// filled in.
class DisksWindowTest : public LibraryDisksTest {
  protected:
    // Discs "Artist 01".."Artist NN" with titles running the other way.
    void AddDiscs(int count) {
        // Both numbers are zero-padded to two digits so that string order matches number order
        // ("Artist 09" before "Artist 10"); with count 12, k = 1 gives "Artist 01" with "Title
        // 12", so title order is the reverse of artist order.
        for (int k = 1; k <= count; ++k) {
            const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
            const std::string back =
                (count + 1 - k < 10 ? "0" : "") + std::to_string(count + 1 - k);
            Add({"Artist " + n, "Title " + back});
        }
    }

    // The filter defaults to an empty CategoryFilterState; rowsShown goes straight to the window's
    // constructor.
    std::unique_ptr<DisksWindow> Make(int16_t rowsShown, CategoryFilterState filter = {}) {
        return std::make_unique<DisksWindow>(host, filter, rowsShown);
    }

    // The rows the last paint wrote: (top, artist) of each rowTable entry in use.
    std::vector<std::pair<int, std::string>> Painted(DisksWindow& window) {
        // grab() paints the window into a pixmap, and that paint rewrites the row table read
        // below; without it the table would still hold an earlier paint's rows.
        window.grab();
        std::vector<std::pair<int, std::string>> rows;
        // The table is read from index 1 through kRowTableSize inclusive, and an entry whose
        // recordNumber is 0 counts as unused.
        for (int j = 1; j <= DisksWindow::kRowTableSize; ++j) {
            const DiskRowEntry& e = window.RowTable()[j];
            if (e.recordNumber != 0) {
                // Every painted row has the same rectangle: x from 18 to 938 and 26 pixels high,
                // which is why row tops in these tests step by 26 (26, 52, 78, ...).
                EXPECT_EQ(e.left, 18);
                EXPECT_EQ(e.right, 938);
                EXPECT_EQ(e.bottom - e.top, 26);
                rows.emplace_back(e.top, Read(e.recordNumber).artist);
            }
        }
        return rows;
    }
};

// The vertical range is the disc count plus one line for the header, minus the rows shown: 7 + 1 -
// 6 = 2 with a disc in the drive, and 7 + 1 - 8 = 0 without one.
TEST_F(DisksWindowTest, PlaceHeightAndRangesFollowTheDiscCountAndTheDrive) {
    AddDiscs(7);
    struct Case {
        bool hasDisc;
        int16_t rowsShown;
        int y, height, range;
    };
    for (const Case& c : {Case{false, 8, 103, 233, 0}, Case{true, 6, 156, 180, 2}}) {
        host.hasDisc = c.hasDisc;
        auto window = Make(c.rowsShown);
        // Height is 28 per disc plus 42, capped: 7 discs give 7 * 28 + 42 = 238, cut to 233 in the
        // first case and to 180 in the second.
        EXPECT_EQ(window->geometry(), QRect(29, c.y, 412, c.height));
        EXPECT_EQ(window->VerticalRange(), c.range);
        EXPECT_EQ(window->HorizontalRange(), 127);
        EXPECT_EQ(window->objectName(), "DisksWindow");
    }
    EXPECT_EQ(DisksWindow::HeightFor(3, 8, false), 3 * 28 + 42);
    // 5 * 28 + 42 = 182 exceeds the 180 cap, so 180 is expected; the conditional spells out that
    // cap.
    EXPECT_EQ(DisksWindow::HeightFor(5, 6, true), 5 * 28 + 42 > 180 ? 180 : 5 * 28 + 42);
    // With no discs, only the 42 fixed pixels remain.
    EXPECT_EQ(DisksWindow::HeightFor(0, 6, true), 42);
    EXPECT_EQ(DisksWindow::HeightFor(500, 8, false), 233);
}

// The range is 12 + 1 - 6 = 7, one more than the discs beyond the first six, because the header
// takes a line.
TEST_F(DisksWindowTest, TheHeaderTakesTheFirstLineUntilTheWindowScrolls) {
    AddDiscs(12);
    auto window = Make(6);
    ASSERT_EQ(window->VerticalRange(), 7);
    // At the top: rows 1..5 below the header, row k on line k.
    EXPECT_EQ(Painted(*window), (std::vector<std::pair<int, std::string>>{{26, "Artist 01"},
                                                                          {52, "Artist 02"},
                                                                          {78, "Artist 03"},
                                                                          {104, "Artist 04"},
                                                                          {130, "Artist 05"}}));
    // At position 1 the header is gone, so row 1 moves from top 26 to top 0.
    window->ScrollTo(1);  // the header is gone: rows 1..6 from the top line
    auto one = Painted(*window);
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(one.front(), (std::pair<int, std::string>{0, "Artist 01"}));
    EXPECT_EQ(one.back(), (std::pair<int, std::string>{130, "Artist 06"}));
    // At position p of at least 1, row p has top 0 and row p + k has top 26 * k: row 8 is at 6 *
    // 26 = 156, inside the 180-pixel window but not wholly.
    window->ScrollTo(2);  // rows 2..8, the last one half below the window
    auto two = Painted(*window);
    ASSERT_EQ(two.size(), 7u);
    EXPECT_EQ(two.front(), (std::pair<int, std::string>{0, "Artist 02"}));
    EXPECT_EQ(two.back(), (std::pair<int, std::string>{156, "Artist 08"}));
    // At the end of the range, rows 7 through 12 fill six lines and no row follows.
    window->ScrollTo(7);  // the end: rows 7..12, the walk ends with the index
    auto end = Painted(*window);
    ASSERT_EQ(end.size(), 6u);
    EXPECT_EQ(end.back().second, "Artist 12");
}

// Sort orders 2, 3 and 4 are expected to list by artist, title and category. Because AddDiscs
// gives titles in reverse, title order turns "Artist 03" first. "Zed" has title "Zero" and the
// only set category, "Blues", and the test expects it to come first in category order.
TEST_F(DisksWindowTest, EachSortOrderListsByItsIndexUnderItsHeader) {
    AddDiscs(3);
    Add({"Zed", "Zero", "Blues"});
    auto window = Make(8);
    const std::vector<std::string> byArtist{"Artist 01", "Artist 02", "Artist 03", "Zed"};
    const std::vector<std::string> byTitle{"Artist 03", "Artist 02", "Artist 01", "Zed"};
    const std::vector<std::string> byCategory{"Zed", "Artist 01", "Artist 02", "Artist 03"};
    for (auto [order, expected] : {std::pair{2, byArtist}, {3, byTitle}, {4, byCategory}}) {
        host.sortOrder = static_cast<int16_t>(order);
        // Resort is called after the host's sortOrder changes, and the next paint is expected to
        // follow the new order.
        window->Resort();
        std::vector<std::string> artists;
        for (const auto& row : Painted(*window)) {
            artists.push_back(row.second);
        }
        EXPECT_EQ(artists, expected) << "sort order " << order;
    }
    // Each header starts with its sort column's name; the category header is 210 characters, one
    // more than the others.
    EXPECT_EQ(DisksHeaderText(2).substr(0, 21), "   Disk     Artist   ");
    EXPECT_EQ(DisksHeaderText(3).substr(0, 20), "   Disk     Title   ");
    EXPECT_EQ(DisksHeaderText(4).substr(0, 26), "   Disk          Category ");
    EXPECT_EQ(DisksHeaderText(2).size(), 209u);
    EXPECT_EQ(DisksHeaderText(4).size(), 210u);
}

// In category order the header reads "Category", "Title", "Artist": the title's text stands in
// the second cell (from 202) and the artist's in the third (from 445).
TEST_F(DisksWindowTest, InCategoryOrderTheRowsFollowTheHeadersColumns) {
    // A wide artist made of W's next to a one-letter title lets the pixel counts tell which text
    // stands in which cell.
    Add({"WWWWWWWWWWWW", "I", "Rock"});
    // The sort order is set before Make, so the window is built in category order from the start.
    host.sortOrder = 4;
    auto window = Make(8);
    // Navy text pixels of row 1 between client x `from` and `to` at horizontal position `unit`.
    auto navy = [&](int unit, int from, int to) {
        window->ScrollHorizontallyTo(unit);
        const QImage image = window->grab().toImage();
        int count = 0;
        for (int x = from; x < to; ++x) {
            for (int y = 26 + 5; y < 26 + 22; ++y) {
                // Navy, or navy smoothed into the gray around it.
                const QColor c(image.pixel(x + 1, y + 1));
                // A pixel counts when its blue exceeds its red by more than 30, which takes in
                // anti-aliased edges as well as solid navy.
                count += c.blue() - c.red() > 30;
            }
        }
        return count;
    };
    // The narrow "I" gives some navy near 202, while nothing from 225 to 300 shows that the wide
    // artist is not in that cell.
    EXPECT_GT(navy(0, 200, 212), 0) << "a text starts at 202";
    EXPECT_EQ(navy(0, 225, 300), 0) << "the narrow title, not the wide artist, is at 202";
    // 300 pixels to the right, 445 is at 145.
    EXPECT_GT(navy(60, 170, 240), 20) << "the wide artist is at 445";
}

// The range is 20 + 1 - 8 = 13, so 13 is the end position that Ctrl+PageDown reaches.
TEST_F(DisksWindowTest, KeysScrollByPagesAndUnits) {
    AddDiscs(20);
    auto window = Make(8);
    ASSERT_EQ(window->VerticalRange(), 13);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int vertical, horizontal;
    };
    // Traced from 0: PageDown moves to 4 and PageUp goes from 13 to 9, a page of 4. Ctrl+PageDown
    // and Ctrl+PageUp jump to 13 and 0. Right adds 1 and Ctrl+Right adds 4 (1 to 5). Ctrl+Left
    // returns to 0, and a further Left stays at 0.
    const Step steps[] = {
        // Up and Down move the current row (rows 4..11 in view), scrolling only at the edges.
        {Qt::Key_PageDown, Qt::NoModifier, 4, 0},    {Qt::Key_Down, Qt::NoModifier, 4, 0},
        {Qt::Key_Up, Qt::ControlModifier, 4, 0},     {Qt::Key_PageDown, Qt::ControlModifier, 13, 0},
        {Qt::Key_Down, Qt::NoModifier, 13, 0},       {Qt::Key_PageUp, Qt::NoModifier, 9, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 0, 0}, {Qt::Key_Right, Qt::NoModifier, 0, 1},
        {Qt::Key_Right, Qt::ControlModifier, 0, 5},  {Qt::Key_Left, Qt::NoModifier, 0, 4},
        {Qt::Key_Left, Qt::ControlModifier, 0, 0},   {Qt::Key_Left, Qt::NoModifier, 0, 0},
    };
    // Both positions are checked after every key; the key code is streamed into the failure
    // message.
    for (const Step& s : steps) {
        PressKey(window.get(), s.key, s.modifiers);
        EXPECT_EQ(window->VerticalPosition(), s.vertical) << s.key;
        EXPECT_EQ(window->HorizontalPosition(), s.horizontal) << s.key;
    }
}

TEST_F(DisksWindowTest, RowTextsOfTheSongsLengthAndCostColumns) {
    DiscRecord record;
    record.songCount = 5;
    for (int k = 0; k < 5; ++k) {
        // Each of the five songs lasts 9:01 plus 30 frames, so the disc lasts 45:05 plus 150
        // frames.
        record.songTable[k].times = {0, 2, 0, 9, 1, 30};  // 9:01 and 30 frames
    }
    EXPECT_EQ(SongCountText(5), " 5");
    EXPECT_EQ(SongCountText(12), "12");
    // 150 frames make 2 seconds (75 frames per second), giving 45:07, which is written without a
    // leading zero on the seconds.
    EXPECT_EQ(DiscLengthText(record), "45:7");  // 150 frames make 2 seconds
    // Costs take two decimals right-aligned in six characters after "$", so 120.5 fills the width
    // with "120.50".
    EXPECT_EQ(CostColumnText(9.99), "$  9.99");
    EXPECT_EQ(CostColumnText(0), "$  0.00");
    EXPECT_EQ(CostColumnText(120.5), "$120.50");
    // Row numbers are right-aligned in eight characters.
    EXPECT_EQ(RowNumberText(7), "       7");
}

// Ten discs and six rows give positions 0 through 5; 0, 1 and 3 cover the header's line, its
// removal and a deeper scroll.
TEST_F(DisksWindowTest, ADoubleClickOpensTheDiscOfItsRowAtEveryScrollPosition) {
    AddDiscs(10);
    MessageBoxScript boxes;
    auto window = Make(6);
    window->show();
    for (int position : {0, 1, 3}) {
        window->ScrollTo(position);
        window->grab();
        // The third line of the window, where the row's texts are.
        const QPoint inRow(300, 2 * 26 + 10);
        // The event is sent at the same one-pixel offset the image reads use, and its global point
        // is mapped from the window.
        QMouseEvent click(QEvent::MouseButtonDblClick, inRow + QPoint(1, 1),
                          window->mapToGlobal(inRow + QPoint(1, 1)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.get(), &click);
        DiskEditDialog* dialog = window->EditDialog();
        ASSERT_NE(dialog, nullptr);
        // The rows stay below 10, so "Artist 0" plus the number spells the artist.
        const int row = position == 0 ? 2 : position + 2;
        EXPECT_EQ(dialog->LoadedRecord().artist, "Artist 0" + std::to_string(row));
        // Discs were added in artist order, so row r is added[r - 1].
        EXPECT_EQ(window->Buffer().recordNumber, added[static_cast<size_t>(row - 1)]);
        // A second double-click only brings the open dialog forward.
        window->OpenAt({100, 26 + 5});
        EXPECT_EQ(window->EditDialog(), dialog);
        // The test deletes the dialog itself before trying the next position.
        delete dialog;
    }
    // None of the double-clicks above produced a message box.
    EXPECT_TRUE(boxes.shown.empty());
}

// Three misses: y 5 is in the header, y 100 is below the last of two rows (tops 26 and 52, ending
// at 78), and x 10 is left of the rows' left edge at 18. Each is expected to raise one exclamation
// box and no dialog.
TEST_F(DisksWindowTest, ADoubleClickOutsideTheRowsIsReported) {
    AddDiscs(2);
    MessageBoxScript boxes;
    auto window = Make(8);
    window->grab();
    window->OpenAt({100, 5});    // the header
    window->OpenAt({100, 100});  // below the last row
    window->OpenAt({10, 30});    // left of the row's rectangle
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, "Mouse x,y was not translated to a Disk Record");
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(window->EditDialog(), nullptr);
}

// The filtered count is handed in, not counted by the window: RowCount and height follow it (3 *
// 28 + 42 = 126). Yet only "Jazz" and " Jazz " are expected among the painted rows, not "jazz".
TEST_F(DisksWindowTest, AFilterListsOnlyItsCategoryNumberedFromOne) {
    Add({"A", "One", "Jazz"});
    Add({"B", "Two", ""});
    Add({"C", "Three", "  "});
    Add({"D", "Four", "Rock"});
    Add({"E", "Five", " Jazz "});
    Add({"F", "Six", "jazz"});
    CategoryFilterState filter;
    filter.categoryFilterOn = true;
    filter.filter.category = "Jazz";
    filter.filteredCount = 3;  // counted without case: jazz too
    auto window = Make(8, filter);
    EXPECT_EQ(window->RowCount(), 3);
    EXPECT_EQ(window->height(), 3 * 28 + 42);
    EXPECT_EQ(Painted(*window), (std::vector<std::pair<int, std::string>>{{26, "A"}, {52, "E"}}));

    // An empty filter lists the discs whose category is empty or blanks only.
    filter.filter.category = "";  // "(No Category)"
    filter.filteredCount = 2;
    window = Make(8, filter);
    EXPECT_EQ(Painted(*window), (std::vector<std::pair<int, std::string>>{{26, "B"}, {52, "C"}}));

    // With a count of 0 the height falls to the bare 42, nothing is painted, and a click inside
    // the rows' area gives one message box.
    filter.filter.category = "Polka";
    filter.filteredCount = 0;
    MessageBoxScript boxes;
    window = Make(8, filter);
    EXPECT_EQ(window->height(), 42);
    EXPECT_TRUE(Painted(*window).empty());
    window->OpenAt({100, 30});
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Every third disc is Jazz (Artist 03, 06, ..., 30), ten in all, so the range is 10 + 1 - 6 = 5.
TEST_F(DisksWindowTest, FilteredRowsAndTargetsFollowTheFilterWhenScrolled) {
    for (int k = 1; k <= 30; ++k) {
        const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        Add({"Artist " + n, "T", k % 3 == 0 ? "Jazz" : "Rock"});
    }
    CategoryFilterState filter;
    filter.categoryFilterOn = true;
    filter.filter.category = "Jazz";
    filter.filteredCount = 10;
    auto window = Make(6, filter);
    ASSERT_EQ(window->VerticalRange(), 5);
    // At position 4 the filtered rows 4 through 10 are expected, starting at Artist 12, the fourth
    // Jazz disc.
    window->ScrollTo(4);
    auto rows = Painted(*window);
    ASSERT_EQ(rows.size(), 7u);  // rows 4..10
    EXPECT_EQ(rows.front(), (std::pair<int, std::string>{0, "Artist 12"}));
    EXPECT_EQ(rows.back(), (std::pair<int, std::string>{156, "Artist 30"}));
    window->OpenAt({300, 26 + 3});
    ASSERT_NE(window->EditDialog(), nullptr);
    EXPECT_EQ(window->EditDialog()->LoadedRecord().artist, "Artist 15");
}

// The window is made and painted before the rename; the next paint is expected to show the new
// artist in its new place at the end of artist order.
TEST_F(DisksWindowTest, APaintShowsTheLibraryAsItIsNow) {
    AddDiscs(3);
    auto window = Make(8);
    EXPECT_EQ(Painted(*window).size(), 3u);
    DiscRecord first = Read(added[0]);
    DiscRecord renamed = first;
    renamed.artist = "Zz Last";
    ASSERT_TRUE(LibraryUpdateDisc(renamed, first, added[0]).stored);
    auto rows = Painted(*window);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back().second, "Zz Last");
}

// The range is 40 + 1 - 8 = 33. At the top, seven rows fit below the header, at tops 26 through
// 182 in a 233-pixel window.
TEST_F(DisksWindowTest, RowsFarDownAreFoundWhereverTheWindowJumps) {
    AddDiscs(40);
    auto window = Make(8);
    EXPECT_EQ(Painted(*window).size(), 7u);
    PressKey(window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(window->VerticalPosition(), 33);
    auto end = Painted(*window);
    ASSERT_EQ(end.size(), 8u);  // rows 33..40
    EXPECT_EQ(end.front().second, "Artist 33");
    EXPECT_EQ(end.back().second, "Artist 40");
    // Scrolled to 10, rows 10 through 18 are painted at tops 0 through 208, the last partly below
    // the window.
    window->ScrollTo(10);
    auto middle = Painted(*window);
    ASSERT_EQ(middle.size(), 9u);  // rows 10..18
    EXPECT_EQ(middle.front().second, "Artist 10");
    EXPECT_EQ(middle.back().second, "Artist 18");
}

TEST_F(DisksWindowTest, TheHeaderIsPaintedOnlyAtTheTop) {
    AddDiscs(12);
    auto window = Make(8);
    window->ScrollHorizontallyTo(0);
    // Counts near-black pixels (lightness under 40) inside the first header cell's band, x 70 to
    // 289 and y 11 to 22.
    auto darkInHeaderLine = [&] {
        const QImage image = window->grab().toImage();
        int dark = 0;
        // Between the frame lines of the first cell, above its silver bottom line.
        for (int x = 70; x < 290; ++x) {
            for (int y = 11; y < 23; ++y) {
                if (QColor(image.pixel(x, y)).lightness() < 40) {
                    ++dark;
                }
            }
        }
        return dark;
    };
    EXPECT_GT(darkInHeaderLine(), 20) << "the header's black letters";
    window->ScrollTo(1);
    EXPECT_EQ(darkInHeaderLine(), 0) << "a row's frame and texts take the line";
}

}  // namespace

namespace {

// The store entry of disc 2 is removed directly, leaving the artist index with 4 entries for 5
// discs.
TEST_F(DisksWindowTest, ADamagedIndexShowsTheDamageOnceAndNoRows) {
    AddDiscs(5);
    // The artist entry of disc 2 gone behind the library's back: the walk meets 4 entries of 5.
    StoreRemoveEntry(LibraryStore(), 2, 2, MakeSortKey(Read(2), 2));
    ASSERT_TRUE(LastStoreStatus().ok);
    MessageBoxScript boxes;
    auto window = Make(8);
    EXPECT_TRUE(Painted(*window).empty()) << "no rows from a damaged index";
    // The paint and the event queue run twice, and only one message box is expected over all of
    // them.
    QApplication::processEvents();
    EXPECT_TRUE(Painted(*window).empty());
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u) << "the damage is told once";
    EXPECT_TRUE(boxes.shown[0].text.contains(
        "is damaged (index 2 (artist, title) holds 4 entries; the library has 5 discs)"))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains("plavona-library repair"));
    EXPECT_EQ(boxes.shown[0].caption, QString("Plavona Message"));
}

}  // namespace
