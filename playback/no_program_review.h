#pragma once
// A review window that is never open, for players whose tests do not watch it.
#include "playback/program_review.h"

class NoProgramReview : public ProgramReview {
  public:
    bool IsOpen() const override { return false; }
    void ShowReview(QWidget* /*player*/, const ProgramReviewBuffer& /*buffer*/,
                    int /*selectedItem*/) override {}
    void ReviewSelect(int /*step*/) override {}
    void CloseReviewWindow() override {}
};
