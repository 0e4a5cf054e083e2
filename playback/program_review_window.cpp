#include "playback/program_review_window.h"

ProgramReviewWindow::~ProgramReviewWindow() {
    delete dialog_.data();
}

void ProgramReviewWindow::ShowReview(QWidget* player, const ProgramReviewBuffer& buffer,
                                     int selectedItem) {
    CloseReviewWindow();
    dialog_ = new ProgramReviewDialog(player, buffer);
    dialog_->show();
    dialog_->SelectItem(selectedItem);
    if (player != nullptr) {
        player->activateWindow();
        player->setFocus();
    }
}

void ProgramReviewWindow::ReviewSelect(int step) {
    if (!IsOpen()) {
        return;
    }
    if (step > 0) {
        dialog_->Advance();
    } else {
        dialog_->Back();
    }
}

void ProgramReviewWindow::CloseReviewWindow() {
    // Deleted at once rather than later, so that the player sees it gone on its next tick.
    delete dialog_.data();
}
