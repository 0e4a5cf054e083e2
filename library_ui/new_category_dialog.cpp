/*
 * Sets up the category entry from its form, with an empty starting text as comparison.
 */
#include "library_ui/new_category_dialog.h"

#include "ui_newcat.h"

NewCategoryDialog::NewCategoryDialog(QWidget* parent, EntryResult& result)
    : EntryDialog(parent, result, kCategoryEntryLimit) {
    Ui::NEWCAT ui;
    ui.setupUi(this);
    Attach(ui.entryEdit, ui.okButton, ui.cancelButton);
}
