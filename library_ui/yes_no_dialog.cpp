#include "library_ui/yes_no_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "ui_yesno.h"

bool yesAnswer = false;

// No caption and no system menu: a border only.
YesNoDialog::YesNoDialog(QWidget* parent, const QString& question, int x)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    Ui::YESNO ui;
    ui.setupUi(this);
    question_ = new QLabel(question.left(kQuestionLength), this);
    question_->setObjectName(QStringLiteral("question"));
    question_->setTextFormat(Qt::PlainText);
    question_->setGeometry(x, kQuestionTop, kQuestionWidth, kQuestionHeight);
    // Without a caption the question is what a screen reader announces for the dialog.
    setAccessibleName(question_->text());
    yesAnswer = false;
    connect(ui.yesButton, &QPushButton::clicked, this, [this] {
        yesAnswer = true;
        accept();
    });
    connect(ui.noButton, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Full, DialogColouring::StaticOnly);
}
