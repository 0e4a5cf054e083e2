// The disks window from the keyboard: the current row the keys move and the window scrolls to,
// Enter and Delete on it, a click that makes a row current, the dotted rectangle that shows it, and
// the type-ahead that finds a disc by its first field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "disks_fixture.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/disks_window.h"
#include "library_ui/pick_list.h"
#include "support/modal_driver.h"
#include "support/person_input.h"

namespace {

// Rows in CurrentRow and RecordOfRow count from 1, while VerticalPosition counts scrolled rows
// from 0.
class DisksWindowKeysTest : public LibraryDisksTest {
  protected:
    // Discs "Artist 01".."Artist NN".
    void AddDiscs(int count) {
        // The zero padding keeps artist order equal to k for counts up to 99.
        for (int k = 1; k <= count; ++k) {
            Add({"Artist " + std::string(k < 10 ? "0" : "") + std::to_string(k), "Title"});
        }
    }

    // Dark pixels on the gray line just above row `row`'s frames, where the dotted rectangle's top
    // runs (client coordinates start inside the one-pixel border).
    int DotsAbove(DisksWindow& window, int row) {
        const QImage image = window.grab().toImage();
        // Rows are 26 pixels high, and row 1 starts under the header when the position is 0. For
        // row 2 at position 0 this gives y = 1 + 26 + 1 = 28.
        const int y = 1 + 26 * (row - window.VerticalPosition()) + 1;
        int dark = 0;
        for (int x = 10; x < 380; ++x) {
            dark += QColor(image.pixel(x, y)).lightness() < 40;
        }
        return dark;
    }

    // Reads the current row's disc back from the library, so the check follows the record the row
    // maps to rather than the painted text.
    std::string ArtistOfCurrentRow(DisksWindow& window) {
        return Read(window.RecordOfRow(window.CurrentRow())).artist;
    }
};

TEST_F(DisksWindowKeysTest, KeysMoveTheCurrentRowAndScrollItIntoViewByOneRowAtTheEdges) {
    AddDiscs(20);
    auto window = MakeFocused(8);
    // Twenty discs less the 7 full rows that fit under the header with 8 rows shown gives a range
    // of 13.
    ASSERT_EQ(window->VerticalRange(), 13);
    EXPECT_EQ(window->CurrentRow(), 1);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row, vertical, horizontal;
    };
    // Each step is a key followed by the expected current row, vertical position and horizontal
    // position. PageDown moves 4 rows (2 to 6) and scrolls 4, while PageUp from 19 goes to 15 with
    // the position going from 13 to 9. Right and Left move the horizontal position by one; with
    // Control, Right reaches 5 and Left returns to 0.
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 2, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 6, 4, 0},
        {Qt::Key_End, Qt::NoModifier, 20, 13, 0},
        {Qt::Key_Down, Qt::NoModifier, 20, 13, 0},  // the last disc: nowhere further
        {Qt::Key_Up, Qt::NoModifier, 19, 13, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 15, 9, 0},
        {Qt::Key_Home, Qt::NoModifier, 1, 0, 0},
        {Qt::Key_Up, Qt::NoModifier, 1, 0, 0},
        {Qt::Key_End, Qt::ControlModifier, 20, 13, 0},
        {Qt::Key_Home, Qt::ControlModifier, 1, 0, 0},
        // Rows 1..7 show below the header: the eighth scrolls the window by one row.
        {Qt::Key_Down, Qt::NoModifier, 2, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, 3, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, 4, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, 5, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, 6, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, 7, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, 8, 1, 0},
        {Qt::Key_Down, Qt::ControlModifier, 9, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 8, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 7, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 6, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 5, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 4, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 3, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 2, 2, 0},
        {Qt::Key_Up, Qt::NoModifier, 1, 1, 0},
        {Qt::Key_Up, Qt::NoModifier, 1, 0, 0},  // on the first disc Up brings the header back
        {Qt::Key_PageDown, Qt::ControlModifier, 20, 13, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 1, 0, 0},
        {Qt::Key_Right, Qt::NoModifier, 1, 0, 1},
        {Qt::Key_Right, Qt::ControlModifier, 1, 0, 5},
        {Qt::Key_Left, Qt::NoModifier, 1, 0, 4},
        {Qt::Key_Left, Qt::ControlModifier, 1, 0, 0},
    };
    int n = 0;
    for (const Step& s : steps) {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(s.key), s.modifiers);
        EXPECT_EQ(window->CurrentRow(), s.row) << "step " << n;
        EXPECT_EQ(window->VerticalPosition(), s.vertical) << "step " << n;
        EXPECT_EQ(window->HorizontalPosition(), s.horizontal) << "step " << n;
        ++n;
    }
}

TEST_F(DisksWindowKeysTest, TheCurrentRowStaysInViewInASixRowWindowAndAFilteredList) {
    for (int k = 1; k <= 30; ++k) {
        // Every third disc is Jazz: 10 discs, artists 03, 06 .. 30.
        Add({"Artist " + std::string(k < 10 ? "0" : "") + std::to_string(k), "T",
             k % 3 == 0 ? "Jazz" : "Rock"});
    }
    CategoryFilterState filter;
    filter.categoryFilterOn = true;
    filter.filter.category = "Jazz";
    filter.filteredCount = 10;
    auto window = MakeFocused(6, filter);
    // With 6 rows shown, 5 fit under the header, and 10 filtered rows less 5 gives a range of 5.
    ASSERT_EQ(window->VerticalRange(), 5);
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(window.get(), Qt::Key_Down);
    }
    // Five Downs from row 1 reach row 6, the sixth Jazz disc, whose artist is number 6 × 3 = 18.
    EXPECT_EQ(window->CurrentRow(), 6);
    EXPECT_EQ(window->VerticalPosition(), 1);  // rows 1..6 in view
    EXPECT_EQ(ArtistOfCurrentRow(*window), "Artist 18");
    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_EQ(window->CurrentRow(), 10);
    EXPECT_EQ(ArtistOfCurrentRow(*window), "Artist 30");
}

TEST_F(DisksWindowKeysTest, HomeDownEnterOpensTheSecondDiscAsADoubleClickDoes) {
    AddDiscs(10);
    auto window = MakeFocused(8);
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), Qt::Key_Home);
    QTest::keyClick(window.get(), Qt::Key_Down);
    // Enter opens the edit dialog for row 2 and stores that disc's record number in the window's
    // buffer; added[1] is the second disc added.
    QTest::keyClick(window.get(), Qt::Key_Return);
    DiskEditDialog* dialog = window->EditDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Edit Disk Information");
    EXPECT_EQ(dialog->LoadedRecord().artist, "Artist 02");
    EXPECT_EQ(window->Buffer().recordNumber, added[1]);
    // Enter again (the keypad's too) only brings the open dialog forward.
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->EditDialog(), dialog);
    EXPECT_EQ(dialog->LoadedRecord().artist, "Artist 02");
    // The dialog outlives the window's checks, so the test deletes it.
    delete dialog;
}

// With a category filter on, a disc saved into another category leaves the list however its
// dialog was opened: Enter counts the rows again as a double-click does, and no empty numbered row
// is left behind.
TEST_F(DisksWindowKeysTest, EveryWayOfOpeningADiscRecountsAFilteredListWhenItsDialogCloses) {
    // Each pass adds three more Jazz discs and one Rock disc to the same library, opens a new
    // window, and opens the current disc by its own way. The double-click at y = 32 lands in row 1
    // under the 26-pixel header.
    const struct {
        const char* way;
        std::function<void(DisksWindow*)> open;
    } ways[] = {
        {"Enter", [](DisksWindow* w) { KeyAsPerson(w, Qt::Key_Return); }},
        {"keypad Enter", [](DisksWindow* w) { KeyAsPerson(w, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"double-click", [](DisksWindow* w) { DoubleClickAsPerson(w, QPoint(101, 26 + 6)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // first moves each pass's artist numbers past those of the earlier passes.
        const size_t first = added.size();
        for (int k = 1; k <= 3; ++k) {
            Add({"Jazz Artist " + std::to_string(first + k), "Title", "Jazz"});
        }
        Add({"Rock Artist", "Title", "Rock"});
        CategoryFilterState filter;
        filter.categoryFilterOn = true;
        filter.filter.category = "Jazz";
        // The count covers the Jazz discs of every pass so far, so before grows from pass to pass.
        filter.filteredCount = CountInCategory("Jazz");
        auto window = MakeFocused(8, filter);
        const int32_t before = window->RowCount();
        ASSERT_EQ(before, filter.filteredCount);
        way.open(window.get());
        // The QPointer becomes null if the dialog is destroyed when it closes, so the check below
        // accepts either a null or a hidden dialog.
        QPointer<DiskEditDialog> dialog = window->EditDialog();
        ASSERT_FALSE(dialog.isNull());
        QComboBox* categories = dialog->CategoryList();
        // Saving the disc under Rock takes it out of the Jazz filter, so the list must lose
        // exactly one row.
        categories->setCurrentIndex(categories->findText("Rock"));
        ClickAsPerson(dialog->findChild<QPushButton*>("saveButton"));
        // Lets the dialog's closing and the work queued by saving run before the row counts are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isNull() || dialog->isHidden());
        EXPECT_EQ(window->RowCount(), before - 1);
        EXPECT_EQ(window->RowCount(), CountInCategory("Jazz"));
        // Deleting a null pointer does nothing, so this line holds whether or not the dialog is
        // still there.
        delete dialog.data();
    }
}

TEST_F(DisksWindowKeysTest, AClickMakesItsRowCurrentWithoutScrollingOrChangingTheLook) {
    AddDiscs(20);
    auto window = MakeFocused(8);
    const QImage before = window->grab().toImage();
    // The seventh line at the top (row 7), then the half-hidden row below the last full one.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 1 + 7 * 26 + 10));
    EXPECT_EQ(window->CurrentRow(), 7);
    EXPECT_EQ(window->VerticalPosition(), 0);
    // A click changes the current row but draws no dotted rectangle, so the image must match the
    // one taken before.
    EXPECT_EQ(window->grab().toImage(), before) << "a mouse user sees no focus rectangle";
    window->ScrollTo(5);
    // After scrolling to 5, y = 1 + 8 × 26 + 3 = 212 falls in the eighth line under the header,
    // row 5 + 8 = 13. That row is only partly visible, and the click must not scroll to it.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 1 + 8 * 26 + 3));
    EXPECT_EQ(window->CurrentRow(), 13);
    EXPECT_EQ(window->VerticalPosition(), 5);
    // The header is no row.
    window->ScrollTo(0);
    // y = 10 is inside the header, so the current row stays at 13 and no dialog opens.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(window->CurrentRow(), 13);
    EXPECT_EQ(window->EditDialog(), nullptr);
}

TEST_F(DisksWindowKeysTest, TheDottedRectangleShowsOnlyWhileTheWindowHasTheFocusAfterAKey) {
    AddDiscs(10);
    auto window = MakeFocused(8);
    ASSERT_TRUE(window->hasFocus());
    EXPECT_EQ(DotsAbove(*window, 1), 0) << "no key used yet";
    EXPECT_FALSE(window->FocusCueShown());
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_TRUE(window->FocusCueShown());
    // More than 50 dark pixels above row 2 and none above rows 1 and 3 put the rectangle around
    // row 2 only.
    EXPECT_GT(DotsAbove(*window, 2), 50);
    EXPECT_EQ(DotsAbove(*window, 1), 0);
    EXPECT_EQ(DotsAbove(*window, 3), 0);
    // A line edit in the same area takes the focus away from the window, which must hide the cue.
    QLineEdit elsewhere(host.Area());
    elsewhere.show();
    elsewhere.setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(window->hasFocus());
    EXPECT_FALSE(window->FocusCueShown());
    EXPECT_EQ(DotsAbove(*window, 2), 0);
    // Coming back by Tab shows it at once.
    QTest::keyClick(&elsewhere, Qt::Key_Tab);
    ASSERT_TRUE(window->hasFocus());
    EXPECT_GT(DotsAbove(*window, 2), 50);
}

TEST_F(DisksWindowKeysTest, DeleteAsksAndDeletesTheCurrentDiscOnlyOnYes) {
    AddDiscs(5);
    auto window = MakeFocused(8);
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::keyClick(window.get(), Qt::Key_Down);
    // The first pass answers No and the second Yes, each on the same current row 3, which holds
    // Artist 03.
    for (const char* answer : {"noButton", "yesButton"}) {
        QString asked;
        // When the confirmation box appears, the driver reads its question label and clicks the
        // button named by answer.
        ModalDriver driver([&](QWidget* modal) {
            asked = modal->findChild<QLabel*>("question")->text();
            QTest::mouseClick(modal->findChild<QPushButton*>(answer), Qt::LeftButton);
        });
        QTest::keyClick(window.get(), Qt::Key_Delete);
        EXPECT_TRUE(driver.acted());
        EXPECT_EQ(asked, "Are you sure you want to delete this disk?");
        const bool yes = std::string(answer) == "yesButton";
        // Only Yes removes a record, taking the count from 5 to 4, and only then does the host's
        // DiscDeleted set recountPending.
        EXPECT_EQ(LibraryRecordCount(), yes ? 4 : 5) << answer;
        EXPECT_EQ(host.recountPending, yes) << answer;
    }
    // The first artist key at or after "ARTIST 03" now starts with "ARTIST 04", so that disc is
    // gone from the index. The keys are upper case.
    EXPECT_EQ(LibraryFindAtOrAfter(kArtistIndex, "ARTIST 03").identityKey.substr(0, 9),
              "ARTIST 04");
}

TEST_F(DisksWindowKeysTest, TypingJumpsToTheFirstDiscWhoseFirstFieldStartsWithTheLetters) {
    const char* artists[] = {"Abba", "Bach",   "Beatles",  "Beethoven", "Berlioz", "Brahms",
                             "Cash", "Chopin", "Coltrane", "Dylan",     "Eno",     "Gabriel"};
    for (const char* artist : artists) {
        Add({artist, std::string("By ") + artist});
    }
    auto window = MakeFocused(6);
    // The type-ahead clock is the test's own counter, so every pause is exact. A pause of 10 adds
    // to the typed prefix and a pause of 2000 starts a new one.
    int64_t now = 0;
    window->SetTypeAheadClock([&] { return now; });
    struct Step {
        const char* typed;
        int64_t pause;
        const char* artist;
    };
    // Typing "b", "be" and "bee" steps to the first match of each prefix. "cox" matches no artist,
    // so the current row stays where "co" put it. An upper-case "G" still finds an artist written
    // with a capital.
    const Step steps[] = {
        {"b", 0, "Bach"},       {"e", 10, "Beatles"},  {"e", 10, "Beethoven"},
        {"c", 2000, "Cash"},    {"o", 10, "Coltrane"}, {"x", 10, "Coltrane"},  // "cox": none
        {"G", 2000, "Gabriel"}, {"a", 2000, "Abba"},
    };
    for (const Step& s : steps) {
        now += s.pause;
        QTest::keyClicks(window.get(), s.typed);
        EXPECT_EQ(ArtistOfCurrentRow(*window), s.artist) << s.typed;
        const int row = window->CurrentRow();
        // With 6 rows shown, the found row must lie between VerticalPosition and VerticalPosition
        // + 5, and it is never above row 1.
        EXPECT_TRUE(row >= std::max(1, window->VerticalPosition()) &&
                    row <= window->VerticalPosition() + 5)
            << "row " << row << " in view";
    }
    // In title order the title is the first field.
    host.sortOrder = 3;
    window->Resort();
    now += 2000;
    QTest::keyClicks(window.get(), "by d");
    // After the title sort and a pause, "by d" is matched against the titles, all of which start
    // with "By ".
    EXPECT_EQ(ArtistOfCurrentRow(*window), "Dylan");
}

// Keys of other scripts find the discs written in them, by the Latin form their keys hold (the
// records' artists below).
TEST_F(DisksWindowKeysTest, TypeAheadFindsDiscsByTheKeysOfTheirOwnScript) {
    for (const char* artist : {"Abba", "Кино", "Кипелов", "Zappa", "Ölvis"}) {
        Add({artist, "T"});
    }
    auto window = MakeFocused(8);
    int64_t now = 0;
    window->SetTypeAheadClock([&] { return now; });
    const struct {
        const char* typed;
        const char* artist;
    } steps[] = {{"Ки", "Kino"}, {"кип", "Kipelov"}, {"Ö", "\xD6lvis"}, {"z", "Zappa"}};
    for (const auto& step : steps) {
        now += 2000;
        // Keys of a layout of that script: each gives its letter as the key's text.
        for (const QChar key : QString::fromUtf8(step.typed)) {
            // Key_unknown with the letter as its text stands for a key that has no Qt key code, so
            // the window has to go by the text.
            QTest::sendKeyEvent(QTest::Click, window.get(), Qt::Key_unknown, QString(key),
                                Qt::NoModifier);
        }
        EXPECT_EQ(ArtistOfCurrentRow(*window), std::string(step.artist)) << step.typed;
    }
}

TEST_F(DisksWindowKeysTest, TypeAheadFollowsTheFilterAndFindsNothingOutsideIt) {
    Add({"Adams", "T", "Jazz"});
    Add({"Baker", "T", "Rock"});
    Add({"Basie", "T", "Jazz"});
    Add({"Davis", "T", "Rock"});
    CategoryFilterState filter;
    filter.categoryFilterOn = true;
    filter.filter.category = "Jazz";
    // Only the first and third discs, both Jazz, are rows.
    filter.filteredCount = 2;
    auto window = MakeFocused(8, filter);
    int64_t now = 0;
    window->SetTypeAheadClock([&] { return now; });
    QTest::keyClicks(window.get(), "b");
    // "b" skips the Rock disc whose artist starts with B and lands on row 2, the second Jazz disc.
    EXPECT_EQ(window->CurrentRow(), 2);
    EXPECT_EQ(ArtistOfCurrentRow(*window), "Basie");
    now += 2000;
    QTest::keyClicks(window.get(), "d");  // Davis is Rock
    // "d" matches only a Rock disc, so the current row does not move.
    EXPECT_EQ(window->CurrentRow(), 2);
}

// An artist in the middle of 100,000 discs: the row is found and the window scrolls to it.
TEST_F(DisksWindowKeysTest, TypeAheadFindsAnArtistInTheMiddleOfAHundredThousandDiscs) {
    // Artists "Artist 000000" to "Artist 099999" in order. One more disc follows, making 100,001.
    AddMany(100000, [](int n) {
        char artist[16];
        std::snprintf(artist, sizeof artist, "Artist %06d", n);
        return std::string(artist);
    });
    Add({"Middleton", "T"});
    ASSERT_EQ(host.recordCount, 100001);
    auto window = MakeFocused(8);
    QTest::keyClicks(window.get(), "middle");
    // The added artist sorts after every "Artist" key, so it becomes the last row, 100001.
    EXPECT_EQ(window->CurrentRow(), 100001);
    EXPECT_EQ(ArtistOfCurrentRow(*window), "Middleton");
    QTest::keyClick(window.get(), Qt::Key_Home);
    QTest::keyClicks(window.get(), "artist 05");
    // "Artist 050000" is disc n = 50000 counted from 0, which makes it row 50001.
    EXPECT_EQ(window->CurrentRow(), 50001);
    EXPECT_EQ(ArtistOfCurrentRow(*window), "Artist 050000");
    // The window scrolls only far enough that the found row is the last full row under the header:
    // 50001 − 8 + 1 = 49994.
    EXPECT_EQ(window->VerticalPosition(), 50001 - 8 + 1);
}

}  // namespace
