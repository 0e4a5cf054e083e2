/*
 * Shows a paper list and two orientation buttons filled from a given page layout, and turns their
 * state back into a layout. The constructor stores each paper's QPageSize id as its item data.
 * Page() reads that id back and lays it over a copy of the starting layout, so the margins carry
 * through.
 */
#include "print/page_setup_dialog.h"

#include <QComboBox>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "common_look/dialog_look.h"
#include "ui_pagesetup.h"

namespace {

// The sizes people print lists on; the page handed in joins them when it is another.
constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A4,    QPageSize::Letter,
                                             QPageSize::Legal, QPageSize::A5,
                                             QPageSize::A3,    QPageSize::Executive};

}  // namespace

PageSetupDialog::PageSetupDialog(const QPageLayout& page, QWidget* owner)
    : QDialog(owner), start_(page) {
    Ui::PAGESETUP ui;
    ui.setupUi(this);
    paperList_ = ui.paperList;
    portraitButton_ = ui.portraitButton;
    landscapeButton_ = ui.landscapeButton;
    okButton_ = ui.okButton;
    cancelButton_ = ui.cancelButton;

    for (const QPageSize::PageSizeId id : kPapers) {
        paperList_->addItem(QPageSize::name(id), static_cast<int>(id));
    }
    const QPageSize::PageSizeId current = page.pageSize().id();
    // A size outside kPapers but valid is added as the last item; an invalid one leaves the list
    // on its first item, A4.
    int shown = paperList_->findData(static_cast<int>(current));
    if (shown < 0 && page.pageSize().isValid()) {
        paperList_->addItem(page.pageSize().name(), static_cast<int>(current));
        shown = paperList_->count() - 1;
    }
    paperList_->setCurrentIndex(std::max(shown, 0));
    (page.orientation() == QPageLayout::Landscape ? landscapeButton_ : portraitButton_)
        ->setChecked(true);

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

QPageLayout PageSetupDialog::Page() const {
    QPageLayout page = start_;
    const auto id = static_cast<QPageSize::PageSizeId>(paperList_->currentData().toInt());
    // Reusing the starting size when the id is unchanged keeps a size that its id alone would not
    // rebuild, such as a custom one.
    const QPageSize size = id == start_.pageSize().id() ? start_.pageSize() : QPageSize(id);
    const QPageLayout::Orientation orientation =
        landscapeButton_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!page.isValid()) {
        // An invalid starting layout has no margins to keep, so the new one starts from zero
        // margins.
        return QPageLayout(size, orientation, QMarginsF());
    }
    page.setPageSize(size);
    page.setOrientation(orientation);
    return page;
}
