#include "print/abort_dialog.h"

#include <QCloseEvent>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "ui_abortdlg.h"

AbortDialog::AbortDialog(QWidget* owner) : QDialog(owner) {
    Ui::ABORTDLG ui;
    ui.setupUi(this);
    cancelButton_ = ui.cancelButton;
    connect(cancelButton_, &QPushButton::clicked, this, &AbortDialog::Cancelled);
    ApplyDialogLook(this, DialogFill::Outlined, DialogColouring::StaticOnly);
    setWindowModality(Qt::ApplicationModal);
    cancelButton_->setFocus();
}

// Esc: the job stops, but the window belongs to the job and closes with it.
void AbortDialog::reject() {
    emit Cancelled();
}

void AbortDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit Cancelled();
}
