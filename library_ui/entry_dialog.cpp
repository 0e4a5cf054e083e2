#include "library_ui/entry_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "store/library/windows1252.h"
#include "common_look/dialog_look.h"

// A caption without a system menu.
EntryDialog::EntryDialog(QWidget* parent, EntryResult& result, int limit)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      result_(result),
      limit_(limit) {
    result_ = EntryResult{};
}

void EntryDialog::Attach(QLineEdit* edit, QPushButton* ok, QPushButton* cancel,
                         const std::string& initial) {
    edit_ = edit;
    edit_->setMaxLength(limit_);
    edit_->setText(QString::fromStdString(Windows1252ToUtf8(initial)));
    comparison_ = Utf8ToWindows1252(edit_->text().toStdString());
    connect(ok, &QPushButton::clicked, this, &EntryDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Full, DialogColouring::Entry);
}

void EntryDialog::Ok() {
    TakeText(Utf8ToWindows1252(edit_->text().left(limit_).toStdString()));
    accept();
}

void EntryDialog::TakeText(const std::string& text) {
    result_.text = text;
    if (text != comparison_) {
        result_.confirmed = 1;
    }
}
