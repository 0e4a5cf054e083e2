// The "Current Program" window: its lines, the mark that the player moves on and back, and
// closing it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "playback/program_review_window.h"
#include "support/template_checks.h"

namespace {

// Each test shows a three-entry program over a bare player widget; the review window makes its
// dialog in ShowReview and drops it on close.
class ProgramReviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        buffer.count = 3;
        buffer.titles[0] = "3. Blue in Green";
        buffer.titles[1] = "1. So What";
        buffer.titles[2] = "2. Freddie Freeloader";
        buffer.tracks = {3, 1, 2};
    }
    ProgramReviewDialog& Dialog() { return *review.Dialog(); }

    QWidget player;
    ProgramReviewBuffer buffer;
    ProgramReviewWindow review;
};

TEST_F(ProgramReviewTest, ListsEachEntryNumberedAndMarksTheOneAsked) {
    EXPECT_FALSE(review.IsOpen());
    review.ShowReview(&player, buffer, 1);
    ASSERT_TRUE(review.IsOpen());
    EXPECT_EQ(Dialog().windowTitle(), "Current Program");
    EXPECT_FALSE(Dialog().isModal());
    QListWidget& list = *Dialog().List();
    ASSERT_EQ(list.count(), 3);
    // Each line is its 1-based place in the program, a dash, then the entry's own title.
    EXPECT_EQ(list.item(0)->text(), "1- 3. Blue in Green");
    EXPECT_EQ(list.item(2)->text(), "3- 2. Freddie Freeloader");
    // The row passed to ShowReview counts from 0.
    EXPECT_EQ(Dialog().SelectedItem(), 1);
    EXPECT_EQ(Dialog().findChild<QPushButton*>("closeButton")->text(), "&Close");
    ExpectReachableByName(Dialog());
}

TEST_F(ProgramReviewTest, AdvanceAndBackWrapAtBothEnds) {
    review.ShowReview(&player, buffer, 0);
    struct Step {
        int step;
        int selected;
    };
    // Forward from the last row wraps to 0, and back from row 0 wraps to the last.
    const Step steps[] = {{+1, 1}, {+1, 2}, {+1, 0}, {-1, 2}, {-1, 1}, {-1, 0}, {-1, 2}};
    for (const Step& s : steps) {
        review.ReviewSelect(s.step);
        EXPECT_EQ(Dialog().SelectedItem(), s.selected);
    }
    // A row of -1 leaves no mark; stepping back from there goes to the last row.
    Dialog().SelectItem(-1);
    EXPECT_EQ(Dialog().SelectedItem(), -1);
    review.ReviewSelect(-1);
    EXPECT_EQ(Dialog().SelectedItem(), 2) << "back with nothing marked goes to the last";
    Dialog().SelectFirst();
    EXPECT_EQ(Dialog().SelectedItem(), 0);
}

TEST_F(ProgramReviewTest, CloseEndsTheWindowAndTheMarkMovesNothing) {
    review.ShowReview(&player, buffer, 0);
    Dialog().findChild<QPushButton*>("closeButton")->click();
    EXPECT_FALSE(review.IsOpen());
    // The window is closed here, so ReviewSelect must find no dialog to move.
    review.ReviewSelect(+1);  // must not reach a closed window
    // Showing again makes a new window, marked at the row now asked for.
    review.ShowReview(&player, buffer, 2);
    EXPECT_TRUE(review.IsOpen());
    EXPECT_EQ(Dialog().SelectedItem(), 2);
    review.CloseReviewWindow();
    EXPECT_FALSE(review.IsOpen());
}

// The list must not keep the keyboard focus: it hands it to the player widget passed to
// ShowReview.
TEST_F(ProgramReviewTest, ItsListHandsTheKeyboardFocusBackToThePlayer) {
    player.setFocusPolicy(Qt::StrongFocus);
    player.show();
    review.ShowReview(&player, buffer, 0);
    // A click on the window activates it, and the focus would go to its list.
    Dialog().activateWindow();
    QApplication::processEvents();
    Dialog().List()->setFocus();
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), Dialog().List());
    EXPECT_EQ(QApplication::focusWidget(), &player);
}

}  // namespace
