#pragma once
// A question with "&Yes" and "&No" and no caption. The answer is left in `yesAnswer`, which the
// caller reads after the dialog has closed and sets back to false after acting on it.
#include <QDialog>
#include <QString>

class QLabel;

// False at each yes/no dialog's set-up; true when the user chose "&Yes".
extern bool yesAnswer;

// The question's static text: at (x, 10), 300 by 24, at most 46 characters.
constexpr int kQuestionTop = 10;
constexpr int kQuestionWidth = 300;
constexpr int kQuestionHeight = 24;
constexpr int kQuestionLength = 46;

class YesNoDialog : public QDialog {
  public:
    YesNoDialog(QWidget* parent, const QString& question, int x);

    QLabel* Question() const { return question_; }

  private:
    QLabel* question_;
};
