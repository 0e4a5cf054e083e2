/*
 * Shows "(All Categorys)" ahead of the pick list's entries and, on OK, records the selected item
 * in the shared filter state. The constructor clears the state's filter record first, so any way
 * out other than an OK with a non-empty item leaves chosen at 0.
 */
#include "library_ui/category_filter_dialog.h"

#include <QComboBox>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "library/disc_record.h"
#include "library/library_text.h"
#include "library/utf8_text.h"
#include "library_ui/pick_list.h"
#include "library_ui/record_text.h"
#include "ui_catfiltr.h"

// A caption without a close box: the dialog is left by OK, Cancel or Escape.
CategoryFilterDialog::CategoryFilterDialog(QWidget* parent, CategoryFilterState& state,
                                           const PickList& categories)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    Ui::CATFILTR ui;
    ui.setupUi(this);
    categories_ = ui.categoryList;
    state_.filter = CategoryFilter{};
    categories_->addItem(QString::fromLatin1(kAllCategories));
    for (const std::string& entry : categories.Entries()) {
        categories_->addItem(TextToQString(entry));
    }
    categories_->setCurrentIndex(0);
    connect(ui.okButton, &QPushButton::clicked, this, &CategoryFilterDialog::Ok);
    connect(ui.cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

void CategoryFilterDialog::Ok() {
    const std::string text =
        CutToCharacters(QStringToText(categories_->currentText()), kCategoryWidth);
    // An empty selection still closes the dialog as accepted, with the state left unchanged.
    if (!text.empty()) {
        state_.filter.chosen = 1;
        state_.categoryFilterOn = true;
        state_.filter.category = TrimBlanks(text);
        // "(No Category)" is stored as an empty category, while "(All Categorys)" is kept as text
        // and also sets allCategoriesChosen; the filter is turned on in both cases.
        if (state_.filter.category == kNoCategory) {
            state_.filter.category.clear();
        }
        if (state_.filter.category == kAllCategories) {
            state_.allCategoriesChosen = true;
        }
    }
    accept();
}
