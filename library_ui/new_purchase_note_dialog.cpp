/*
 * Sets up the purchase note entry from its form, with an empty starting text as comparison.
 */
#include "library_ui/new_purchase_note_dialog.h"

#include "ui_newpinfo.h"

NewPurchaseNoteDialog::NewPurchaseNoteDialog(QWidget* parent, EntryResult& result)
    : EntryDialog(parent, result, kPurchaseNoteEntryLimit) {
    Ui::NEWPINFO ui;
    ui.setupUi(this);
    Attach(ui.entryEdit, ui.okButton, ui.cancelButton);
}
