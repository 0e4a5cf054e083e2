/*
 * Builds the modeless review list from a ProgramReviewBuffer and keeps one row highlighted.
 * Advance and Back read the current row through SelectedItem and set the new one through
 * SelectItem, wrapping at both ends. The list's focus events go through the event filter. The
 * dialog deletes itself when closed.
 */
#include "playback/program_review_dialog.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "common_look/dialog_look.h"
#include "playback/track_program.h"
#include "ui_progrevu.h"

ProgramReviewDialog::ProgramReviewDialog(QWidget* player, const ProgramReviewBuffer& buffer)
    : QDialog(player), ui_(std::make_unique<Ui::PROGREVU>()), player_(player) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->setupUi(this);
    // Rows are numbered from 1, so entry i's text comes from titles[i - 1]; a count above
    // kMaxProgramEntries is held to it.
    const int count = std::min<int>(buffer.count, kMaxProgramEntries);
    for (int i = 1; i <= count; ++i) {
        ui_->reviewList->addItem(QString::fromStdString(ReviewItemText(i, buffer.titles[i - 1])));
    }
    ui_->reviewList->installEventFilter(this);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::close);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

ProgramReviewDialog::~ProgramReviewDialog() = default;

QListWidget* ProgramReviewDialog::List() const {
    return ui_->reviewList;
}

int ProgramReviewDialog::SelectedItem() const {
    const QList<QListWidgetItem*> selected = ui_->reviewList->selectedItems();
    return selected.isEmpty() ? -1 : ui_->reviewList->row(selected.front());
}

void ProgramReviewDialog::SelectItem(int item) {
    // A row of -1, as SelectedItem gives for no selection, or one past the end, leaves nothing
    // highlighted.
    if (item < 0 || item >= ui_->reviewList->count()) {
        ui_->reviewList->clearSelection();
        return;
    }
    // ClearAndSelect drops any earlier highlight, so at most one row is marked.
    ui_->reviewList->setCurrentRow(item, QItemSelectionModel::ClearAndSelect);
}

void ProgramReviewDialog::Advance() {
    const int selected = SelectedItem();
    // From no selection (-1) this picks row 0, and from the last row it wraps to 0.
    SelectItem(selected + 1 < ui_->reviewList->count() ? selected + 1 : 0);
}

void ProgramReviewDialog::Back() {
    const int selected = SelectedItem();
    // On an empty list both directions end in SelectItem clearing the selection, with row 0 or -1.
    SelectItem(selected > 0 ? selected - 1 : ui_->reviewList->count() - 1);
}

bool ProgramReviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->reviewList && event->type() == QEvent::FocusIn && player_ != nullptr) {
        player_->activateWindow();
        player_->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}
