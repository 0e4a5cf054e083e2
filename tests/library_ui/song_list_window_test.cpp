// The song list: its size and scroll range by track count, the keys of its edits, buttons and
// window, the current track's colour, the length of a title, and the buttons that play a track.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "library_ui/song_list_window.h"
#include "library_ui/song_title_edit.h"
#include "library_ui/track_button.h"
#include "list_host.h"

namespace {

// The host owns the area, which owns the list, so the list pointer stays valid only while the host
// lives.
struct Made {
    std::unique_ptr<ListHost> host;
    SongListWindow* list;
};

Made MakeList(int tracks, const SongListTransfer& transfer = {}) {
    auto host = std::make_unique<ListHost>(tracks);
    auto* list = new SongListWindow(*host, transfer);  // owned by the host's area
    // The area is shown so that focus changes and grabbed pictures work in the tests.
    host->Area()->show();
    return {std::move(host), list};
}

// QWidget::focusWidget gives the child of the area last given the focus.
QWidget* Focused(const Made& m) {
    return m.host->Area()->focusWidget();
}

struct SizeCase {
    int tracks;
    int height;
    int range;
};

// The position and width are fixed. Height grows with the track count up to 180, and from 7 tracks
// on it stays at 180. The scroll range is the count minus 7 beyond seven tracks (8 gives 1, 50
// gives 43). Edit n sits at y = 25n − 19, so rows are 25 apart: edit 1 at 6, edit 2 at 31. There
// is one button per track and none past the last.
TEST(SongListWindow, HeightAndScrollRangeFollowTheTrackCount) {
    const SizeCase cases[] = {{1, 35, 0},  {5, 175, 0}, {6, 163, 0},
                              {7, 180, 0}, {8, 180, 1}, {50, 180, 43}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.tracks);
        Made m = MakeList(c.tracks);
        EXPECT_EQ(m.list->geometry(), QRect(29, 156, 412, c.height));
        EXPECT_EQ(m.list->ScrollRange(), c.range);
        EXPECT_EQ(m.list->Button(c.tracks)->text(), QString::number(c.tracks));
        EXPECT_EQ(m.list->Button(c.tracks + 1), nullptr);
        EXPECT_EQ(m.list->Edit(c.tracks)->geometry(), QRect(45, 25 * c.tracks - 19, 283, 24));
        ASSERT_NE(m.list->findChild<QScrollBar*>(), nullptr);
        EXPECT_EQ(m.list->findChild<QScrollBar*>()->accessibleName(), "Song rows");
    }
}

// Rows are zero based, so track t is row t − 1. Edit 44's top is 1 + 1100 − 19 − 1075 = 7. PageUp
// moves 4 rows (43 to 39) and Up moves 1 (to 38). From the top, PageDown then Down gives 4 + 1 =
// 5.
TEST(SongListWindow, CtrlPageDownShowsTheLastSevenRowsAndTheWindowKeysScrollByRows) {
    Made m = MakeList(50);
    PressKey(m.list, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(m.list->ScrollPosition(), 43);  // rows 44 to 50
    for (int track = 44; track <= 50; ++track) {
        EXPECT_TRUE(m.list->RowVisible(track - 1)) << track;
    }
    EXPECT_FALSE(m.list->RowVisible(42));
    const QPoint top = m.list->Edit(44)->mapTo(m.list, QPoint(0, 0));
    EXPECT_EQ(top.y(), 1 + 25 * 44 - 19 - 25 * 43);

    PressKey(m.list, Qt::Key_PageUp);
    EXPECT_EQ(m.list->ScrollPosition(), 39);
    PressKey(m.list, Qt::Key_Up);
    EXPECT_EQ(m.list->ScrollPosition(), 38);
    PressKey(m.list, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(m.list->ScrollPosition(), 0);
    PressKey(m.list, Qt::Key_PageDown);
    PressKey(m.list, Qt::Key_Down);
    EXPECT_EQ(m.list->ScrollPosition(), 5);
}

TEST(SongListWindow, TheWheelScrollsTheRowsWhereThereAreMoreThanFit) {
    Made m = MakeList(20);
    const QPointF at(100, 50);
    // An angle delta of −120 is one notch down, which scrolls by QApplication::wheelScrollLines
    // rows. The +240 event is two notches up, more than the position, so it stops at 0.
    QWheelEvent down(at, m.list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the list itself: only the window system's own wheel events climb from an edit.
    QCoreApplication::sendEvent(m.list, &down);
    EXPECT_EQ(m.list->ScrollPosition(), QApplication::wheelScrollLines());
    QWheelEvent up(at, m.list->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m.list, &up);
    EXPECT_EQ(m.list->ScrollPosition(), 0);
}

// Each step repaints only the previous and the current row, yet every edit is checked, so a maroon
// row left over would fail. ASSERT stops at the first wrong colour rather than reporting
// thousands.
TEST(SongListWindow, OnlyTheCurrentTracksEditIsMaroonForEveryTrack) {
    Made m = MakeList(50);
    for (int16_t current = 1; current <= 50; ++current) {
        const int16_t previous = m.host->currentTrack;
        m.host->currentTrack = current;
        m.list->RepaintRow(previous);
        m.list->RepaintRow(current);
        for (int n = 1; n <= 50; ++n) {
            const QPalette colours = m.list->Edit(n)->palette();
            if (n == current) {
                ASSERT_EQ(colours.color(QPalette::Base), QColor(128, 0, 0)) << current;
                ASSERT_EQ(colours.color(QPalette::Text), QColor(192, 192, 192)) << current;
            } else {
                ASSERT_EQ(colours.color(QPalette::Base), QColor(192, 192, 192))
                    << current << " " << n;
                ASSERT_EQ(colours.color(QPalette::Text), QColor(0, 0, 128)) << current;
            }
        }
    }
}

TEST(SongListWindow, TheMaroonRowShowsOnTheScreen) {
    Made m = MakeList(3);
    m.host->currentTrack = 2;
    m.list->RepaintRow(1);
    m.list->RepaintRow(2);
    const QImage picture = m.list->grab().toImage();
    // The point (200, 12) lies inside each edit, and is mapped into the list to read the grabbed
    // picture.
    const QPoint inside2 = m.list->Edit(2)->mapTo(m.list, QPoint(200, 12));
    const QPoint inside1 = m.list->Edit(1)->mapTo(m.list, QPoint(200, 12));
    EXPECT_EQ(picture.pixelColor(inside2), QColor(128, 0, 0));
    EXPECT_EQ(picture.pixelColor(inside1), QColor(192, 192, 192));
}

// A title holds 49 characters, and a 50th typed one is dropped. The count is in characters, not
// UTF-8 bytes, and SongTitle and the transfer give the text back as UTF-8.
TEST(SongListWindow, ATitleHoldsFortyNineCharactersInAnyLanguage) {
    Made m = MakeList(2);
    SongTitleEdit* edit = m.list->Edit(1);
    Type(edit, QString(49, QChar('x')));
    Type(edit, QStringLiteral("y"));
    EXPECT_EQ(edit->text(), QString(49, QChar('x')));

    SongTitleEdit* other = m.list->Edit(2);
    Type(other, QStringLiteral("Caf\u00e9 \u4e2d\u20ac \u041a\u0438\u043d\u043e"));
    EXPECT_EQ(other->text(), QStringLiteral("Caf\u00e9 \u4e2d\u20ac \u041a\u0438\u043d\u043e"));
    EXPECT_EQ(m.list->SongTitle(2), "Café 中€ Кино");  // UTF-8
    EXPECT_EQ(m.list->Transfer().Title(2), "Café 中€ Кино");

    SongTitleEdit* third = m.list->Edit(1);
    third->clear();
    Type(third, QString(60, QChar(0x6771)));  // "東": 49 of them, as of any character
    EXPECT_EQ(third->text(), QString(49, QChar(0x6771)));
}

// A byte that is not valid UTF-8, such as "\xE9", is read as a Windows-1252 character. An unset
// title gives an empty edit, and 60 characters are cut to 49.
TEST(SongListWindow, TheTransferFillsTheEditsAndTakesWindows1252TooAsItsCharacters) {
    SongListTransfer transfer;
    transfer.SetTitle(1, "Caf\xE9");
    transfer.SetTitle(3, std::string(60, 'z'));  // cut to what an entry holds
    Made m = MakeList(3, transfer);
    EXPECT_EQ(m.list->Edit(1)->text(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(m.list->Edit(2)->text(), QString());
    EXPECT_EQ(m.list->SongTitle(3), std::string(49, 'z'));
}

// Tab from the last edit wraps to the first, and Backtab from the first wraps to the last. Each
// moves rowToShow to the row reached. Up and Down move one row, and Shift+Down moves up. With one
// track the focus stays put.
TEST(SongListWindow, TabAndTheArrowsMoveAmongTheEditsWrappingBothWays) {
    Made m = MakeList(3);
    m.list->Edit(3)->setFocus();
    PressKey(m.list->Edit(3), Qt::Key_Tab);
    EXPECT_EQ(Focused(m), m.list->Edit(1));
    EXPECT_EQ(m.host->rowToShow, 1);
    PressKey(m.list->Edit(1), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(m), m.list->Edit(3));
    EXPECT_EQ(m.host->rowToShow, 3);
    PressKey(m.list->Edit(3), Qt::Key_Up);
    EXPECT_EQ(Focused(m), m.list->Edit(2));
    PressKey(m.list->Edit(2), Qt::Key_Down);
    EXPECT_EQ(Focused(m), m.list->Edit(3));
    PressKey(m.list->Edit(3), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Focused(m), m.list->Edit(2));

    Made one = MakeList(1);
    one.list->Edit(1)->setFocus();
    PressKey(one.list->Edit(1), Qt::Key_Tab);
    EXPECT_EQ(Focused(one), one.list->Edit(1));
    PressKey(one.list->Edit(1), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(one), one.list->Edit(1));
}

// Wrapping from track 50 scrolls back to the top so that row 0 is in view.
TEST(SongListWindow, TabFromTheLastRowOfFiftyBringsTheFirstRowIntoView) {
    Made m = MakeList(50);
    m.list->ScrollTo(43);
    m.list->Edit(50)->setFocus();
    PressKey(m.list->Edit(50), Qt::Key_Tab);
    EXPECT_EQ(Focused(m), m.list->Edit(1));
    EXPECT_TRUE(m.list->RowVisible(0));
}

// Each of the three keys returns the focus once through the host, sets rowToShow to 0 and keeps
// the typed text.
TEST(SongListWindow, EnterAndEscapeHandTheFocusBackAndKeepTheText) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        Made m = MakeList(2);
        m.host->rowToShow = 2;
        SongTitleEdit* edit = m.list->Edit(1);
        edit->setFocus();
        Type(edit, QStringLiteral("So What"));
        PressKey(edit, key);
        EXPECT_EQ(m.host->focusReturned, 1);
        EXPECT_EQ(m.host->rowToShow, 0);
        EXPECT_EQ(edit->text(), QStringLiteral("So What"));
        EXPECT_EQ(Focused(m), m.host->Area());
    }
}

// PageDown inside an edit neither moves the focus nor scrolls the list.
TEST(SongListWindow, PageKeysInAnEditAreKeptFromIt) {
    Made m = MakeList(20);
    SongTitleEdit* edit = m.list->Edit(1);
    edit->setFocus();
    PressKey(edit, Qt::Key_PageDown);
    EXPECT_EQ(Focused(m), edit);
    EXPECT_EQ(m.list->ScrollPosition(), 0);
}

// Tab on the buttons wraps like the edits but leaves rowToShow untouched, still −1.
TEST(SongListWindow, TabMovesAmongTheTrackButtonsWrappingBothWays) {
    Made m = MakeList(3);
    m.host->rowToShow = -1;
    m.list->Button(3)->setFocus();
    PressKey(m.list->Button(3), Qt::Key_Tab);
    EXPECT_EQ(Focused(m), m.list->Button(1));
    PressKey(m.list->Button(1), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(m), m.list->Button(3));
    EXPECT_EQ(m.host->rowToShow, -1);
}

// A click plays the chosen track and returns the focus. A disabled button's click plays nothing.
TEST(SongListWindow, AClickOnATrackButtonPlaysThatTrackAndReturnsTheFocus) {
    Made m = MakeList(3);
    m.list->Button(2)->click();
    EXPECT_EQ(m.host->chosen, std::vector<int16_t>{2});
    EXPECT_EQ(m.host->focusReturned, 1);
    m.list->SetTrackButtonsEnabled(false);
    EXPECT_FALSE(m.list->Button(3)->isEnabled());
    m.list->Button(3)->click();
    EXPECT_EQ(m.host->chosen.size(), 1u);
}

struct ViewCase {
    const char* name;
    int startAt;
    int16_t currentTrack;
    int16_t rowToShow;
    int position;
};

// A rowToShow of 0 means no edited row, and the current track decides. Track 12 from the top
// scrolls to 5, showing rows 6 to 12, while track 10 is already shown at 4 and stays. An edited
// row wins over the current track: row 30 gives 23. Track 50 gives the full range of 43.
TEST(SongListWindow, KeepInViewBringsTheCurrentTrackOrTheEditedRowIn) {
    const ViewCase cases[] = {
        {"current track 12 from the top", 0, 12, 0, 5},
        {"current track 10 already shown", 4, 10, 0, 4},
        {"current track 3 back to the top", 20, 3, 0, 0},
        {"edited row 30", 0, 1, 30, 23},
        {"edited row 2", 30, 40, 2, 0},
        {"current track 50", 0, 50, 0, 43},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Made m = MakeList(50);
        m.list->ScrollTo(c.startAt);
        m.list->KeepInView(c.currentTrack, c.rowToShow);
        EXPECT_EQ(m.list->ScrollPosition(), c.position);
    }
}

// The test looks for a pure green pixel in the first row's length box, and checks the grey at the
// box's edge.
TEST(SongListWindow, LengthsArePaintedInGreenInTheirBoxes) {
    Made m = MakeList(2);
    const QImage picture = m.list->grab().toImage();
    bool green = false;
    for (int x = 340; x < 386 && !green; ++x) {
        for (int y = 1 + 25 - 15; y < 1 + 25 + 2 && !green; ++y) {
            green = picture.pixelColor(x + 1, y) == QColor(0, 255, 0);
        }
    }
    EXPECT_TRUE(green);
    EXPECT_EQ(picture.pixelColor(1 + 336, 1 + 25 - 17), QColor(128, 128, 128));
}

}  // namespace
