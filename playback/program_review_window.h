#pragma once
// The player's review window: made when program mode starts or on Review Program, gone when the
// user closes it or the program ends.
#include <QPointer>

#include "playback/program_review.h"
#include "playback/program_review_dialog.h"

class ProgramReviewWindow : public ProgramReview {
  public:
    ~ProgramReviewWindow() override;

    // A closed window is hidden at once and deleted later.
    bool IsOpen() const override { return !dialog_.isNull() && dialog_->isVisible(); }
    void ShowReview(QWidget* player, const ProgramReviewBuffer& buffer, int selectedItem) override;
    void ReviewSelect(int step) override;
    void CloseReviewWindow() override;

    // The open window, nullptr when none.
    ProgramReviewDialog* Dialog() const { return IsOpen() ? dialog_.data() : nullptr; }

  private:
    QPointer<ProgramReviewDialog> dialog_;
};
