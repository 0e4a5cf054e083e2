/*
 * Shows the given menu texts in a list, and OK records the current item only when it is also
 * selected and has text. OK always accepts the dialog, so callers must check Selected() and not
 * the dialog's result to learn whether a tool was named.
 */
#include "tools/delete_tool_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "resources/plavona_resources.h"
#include "tools/tool_slots.h"
#include "ui_deletetool.h"

DeleteToolDialog::DeleteToolDialog(QWidget* parent, const QStringList& menuTexts)
    : QDialog(parent) {
    EnsurePlavonaResources();
    Ui::DELETETOOL ui;
    ui.setupUi(this);
    toolList_ = ui.toolList;
    toolList_->addItems(menuTexts);
    connect(ui.okButton, &QPushButton::clicked, this, &DeleteToolDialog::Ok);
    connect(ui.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

void DeleteToolDialog::Ok() {
    const int row = toolList_->currentRow();
    const QListWidgetItem* item = toolList_->currentItem();
    // A current item can exist without being selected, so both are checked; otherwise OK names
    // nothing.
    const QString text =
        item != nullptr && item->isSelected() ? item->text().left(kToolMenuTextLength) : QString();
    if (!text.isEmpty()) {
        selected_ = true;
        // The index is one-based, so the first row (row 0) gives 1.
        selectedIndex_ = row + 1;
        selectedText_ = text;
    }
    accept();
}
