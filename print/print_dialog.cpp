/*
 * Fills the print dialog's controls from a PrintOptions and reads them back into one, and runs the
 * whole print command. RunPrintDialog shows the dialog, takes its options after "&Go", then prints
 * the report through a PrintJob and lists any records left out. The header travels as Windows-1252
 * in the options and as UTF-8 in the edit, converted each way.
 */
#include "print/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/windows1252.h"
#include "print/library_report.h"
#include "print/print_job.h"
#include "ui_printdlg.h"

PrintDialog::PrintDialog(const PrintOptions& options, QWidget* owner) : QDialog(owner) {
    Ui::PRINTDLG ui;
    ui.setupUi(this);
    sortList_ = ui.sortList;
    songsBox_ = ui.songsCheck;
    costBox_ = ui.costCheck;
    statisticsBox_ = ui.statisticsCheck;
    fileBox_ = ui.fileCheck;
    headerEdit_ = ui.headerEdit;
    goButton_ = ui.goButton;
    cancelButton_ = ui.cancelButton;
    setupButton_ = ui.setupButton;

    // Item i stands for sort key i + 2, the library's index of that order.
    sortList_->addItems({"Artist", "Title", "Category"});
    // Keys outside the three orders are clamped: one above kCategoryIndex shows as Category, and
    // one below kArtistIndex shows as Artist.
    sortList_->setCurrentIndex(std::clamp<int>(options.sortKey, kArtistIndex, kCategoryIndex) -
                               kArtistIndex);
    for (const PrintOptionBit bit : {kPrintSongs, kPrintCost, kPrintStatistics, kPrintToFile}) {
        OptionBox(bit)->setChecked((options.optionBits & bit) != 0);
    }
    headerEdit_->setMaxLength(kPrintHeaderWidth);
    headerEdit_->setText(QString::fromStdString(Windows1252ToUtf8(options.header)));

    connect(goButton_, &QPushButton::clicked, this, &PrintDialog::OnGo);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(setupButton_, &QPushButton::clicked, this, [this] { PrinterSetup(this); });
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

QCheckBox* PrintDialog::OptionBox(PrintOptionBit bit) const {
    switch (bit) {
        case kPrintSongs:
            return songsBox_;
        case kPrintCost:
            return costBox_;
        case kPrintStatistics:
            return statisticsBox_;
        case kPrintToFile:
            return fileBox_;
    }
    // Reached only for a value that is none of the four bits.
    return nullptr;
}

PrintOptions PrintDialog::Options() const {
    PrintOptions options;
    options.sortKey = static_cast<int16_t>(sortList_->currentIndex() + kArtistIndex);
    options.optionBits = 0;
    for (const PrintOptionBit bit : {kPrintSongs, kPrintCost, kPrintStatistics, kPrintToFile}) {
        if (OptionBox(bit)->isChecked()) {
            options.optionBits |= bit;
        }
    }
    options.header =
        Utf8ToWindows1252(headerEdit_->text().toStdString()).substr(0, kPrintHeaderWidth);
    return options;
}

void PrintDialog::OnGo() {
    // While the library is closed the dialog stays open, since accept() is never reached.
    if (!LibraryIsOpen()) {
        return;
    }
    accept();
}

void RunPrintDialog(QWidget* owner) {
    // Checked first because a running job lets events through, so this menu command can arrive
    // again in the middle of a job.
    if (PrintJob::AnyJobRunning()) {
        return;
    }
    PrintOptions options;
    {
        PrintDialog dialog(DefaultPrintOptions(), owner);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        options = dialog.Options();
    }
    // The job's window and messages belong to the main window.
    PrintJob job(owner);
    std::vector<LeftOutRecord> leftOut;
    // The report's result is not checked; when it fails, leftOut stays empty.
    PrintLibraryReport(options, job, &leftOut);
    ShowLeftOutRecords(leftOut);
}
