#include "tools/add_tool_dialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "resources/plavona_resources.h"
#include "common_look/dialog_look.h"
#include "tools/file_dialog.h"
#include "tools/tool_slots.h"
#include "ui_addtool.h"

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

void AddToolDialog::Ok() {
    menuText_ = menuItemEdit_->text().left(kToolMenuTextLength);
    programPath_ = programEdit_->text().left(kToolPathLength);
    accept();
}
