// The yes/no question: its answer after each way of closing it, and where its question stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "library_ui/yes_no_dialog.h"
#include "support/template_checks.h"

namespace {

const QString kDelete = QStringLiteral("Are you sure you want to delete this disk?");

// Each way of closing runs on a new dialog, and yesAnswer is first set to true so the check below
// catches a constructor that leaves an earlier answer in place.
TEST(YesNoDialog, AnswerIsTrueOnlyAfterYes) {
    enum class Close { Yes, No, Escape };
    const std::pair<Close, bool> cases[] = {
        {Close::Yes, true}, {Close::No, false}, {Close::Escape, false}};
    for (const auto& [close, answer] : cases) {
        yesAnswer = true;  // left over from an earlier question
        YesNoDialog dialog(nullptr, kDelete, 10);
        // The constructor has to clear the shared answer, so that only the Yes button can make it
        // true.
        EXPECT_FALSE(yesAnswer) << "set-up starts from no";
        if (close == Close::Escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
        } else {
            // The buttons are found by their object names, so "yesButton" and "noButton" must stay
            // as they are; findChild gives null when no child has the name.
            dialog.findChild<QPushButton*>(close == Close::Yes ? "yesButton" : "noButton")->click();
        }
        EXPECT_EQ(yesAnswer, answer);
        EXPECT_EQ(dialog.result(), close == Close::Yes ? QDialog::Accepted : QDialog::Rejected);
    }
    // Leaves the shared answer at no for whatever test runs next.
    yesAnswer = false;
}

TEST(YesNoDialog, QuestionStandsWhereTheCallerSaysWithoutACaption) {
    const std::pair<QString, int> questions[] = {
        {QStringLiteral("Save the changed Disk Information?"), 27}, {kDelete, 10}};
    for (const auto& [question, x] : questions) {
        YesNoDialog dialog(nullptr, question, x);
        EXPECT_EQ(dialog.Question()->text(), question);
        // Only x comes from the caller: y is 10 and the size is 300 by 24. Two different x values,
        // 27 and 10, are tried so that a fixed position cannot pass.
        EXPECT_EQ(dialog.Question()->geometry(), QRect(x, 10, 300, 24));
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowTitleHint);
        EXPECT_EQ(dialog.findChild<QPushButton*>("yesButton")->text(), "&Yes");
        EXPECT_EQ(dialog.findChild<QPushButton*>("noButton")->text(), "&No");
        EXPECT_EQ(dialog.accessibleName(), question);
        ExpectReachableByName(dialog);
    }
    const QString longer(60, 'q');
    // A 60-character question comes back as 46 characters, so the label text stays bounded
    // whatever length the caller passes.
    EXPECT_EQ(YesNoDialog(nullptr, longer, 0).Question()->text().size(), 46);
}

}  // namespace
