#include "tools/add_tool_dialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "platform/message_box.h"
#include "resources/plavona_resources.h"
#include "tools/file_dialog.h"
#include "tools/tool_slots.h"
#include "ui_addtool.h"

namespace {

// Without the characters of code 32 or less at its ends, as every typed text is taken: the
// settings file keeps no blanks at the ends of a value, so a name kept with them would not be
// found there again.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first).unicode() <= 32) {
        ++first;
    }
    while (end > first && text.at(end - 1).unicode() <= 32) {
        --end;
    }
    return text.mid(first, end - first);
}

}  // namespace

AddToolDialog::AddToolDialog(QWidget* parent) : QDialog(parent) {
    EnsurePlavonaResources();
    Ui::ADDTOOL ui;
    ui.setupUi(this);
    menuItemEdit_ = ui.menuItemEdit;
    programEdit_ = ui.programEdit;
    browseButton_ = ui.browseButton;
    menuItemEdit_->setMaxLength(kToolMenuTextLength);
    programEdit_->setMaxLength(kToolPathLength);
    connect(ui.okButton, &QPushButton::clicked, this, &AddToolDialog::Ok);
    connect(ui.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton_, &QPushButton::clicked, this, &AddToolDialog::Browse);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

void AddToolDialog::Browse() {
    FileDialog files(this, FileDialogKind::Open, QStringLiteral("*.EXE"));
    if (files.exec() != QDialog::Accepted) {
        return;
    }
    programEdit_->setText(files.path().left(kToolPathLength));
    // The menu text is the program's name as the menu shows names: capitals, no extension.
    menuItemEdit_->setText(QFileInfo(files.path()).completeBaseName().toUpper());
}

// A tool needs both texts: one left blank is refused, and the dialog stays open to fill it in.
void AddToolDialog::Ok() {
    const QString menuText = TrimBlanks(menuItemEdit_->text().left(kToolMenuTextLength));
    const QString programPath = TrimBlanks(programEdit_->text().left(kToolPathLength));
    if (menuText.isEmpty() || programPath.isEmpty()) {
        MessageBox(this, QStringLiteral("A tool needs a Menu Item and a Program to add."),
                   QStringLiteral("Plavona Message"), MB_OK | MB_ICONEXCLAMATION);
        QLineEdit* blank = menuText.isEmpty() ? menuItemEdit_ : programEdit_;
        blank->selectAll();
        blank->setFocus();
        return;
    }
    menuText_ = menuText;
    programPath_ = programPath;
    accept();
}
