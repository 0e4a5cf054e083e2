/*
 * Gives the one-value entry dialogs their shared behaviour: Attach fills the edit and records the
 * comparison text, and OK cuts the typed text to the limit and passes it to TakeText before
 * accepting.
 */
#include "library_ui/entry_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "library/utf8_text.h"
#include "library_ui/record_text.h"

// A caption without a system menu.
EntryDialog::EntryDialog(QWidget* parent, EntryResult& result, int limit)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      result_(result),
      limit_(limit) {
    // Cleared here so that a dialog closed by Cancel or Escape leaves the caller with confirmed 0
    // and no text.
    result_ = EntryResult{};
}

void EntryDialog::Attach(QLineEdit* edit, QPushButton* ok, QPushButton* cancel,
                         const std::string& initial) {
    edit_ = edit;
    if (edit_->validator() == nullptr) {
        LimitToCharacters(edit_, limit_);
    } else {
        edit_->setMaxLength(limit_);  // a figure: one unit a character
    }
    // Texts in any language, UTF-8 (a Windows-1252 text is taken as its characters).
    edit_->setText(
        QString::fromStdString(CutToCharacters(AsUtf8(initial), static_cast<std::size_t>(limit_))));
    comparison_ = edit_->text().toStdString();
    connect(ok, &QPushButton::clicked, this, &EntryDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Full, DialogColouring::Entry);
}

void EntryDialog::Ok() {
    TakeText(CutToCharacters(edit_->text().toStdString(), static_cast<std::size_t>(limit_)));
    accept();
}

void EntryDialog::TakeText(const std::string& text) {
    result_.text = text;
    // The text is stored even when it is unchanged; only confirmed tells the caller whether to use
    // it.
    if (text != comparison_) {
        result_.confirmed = 1;
    }
}
