#pragma once
// Until the program review window exists, it is never open.
#include "playback/program_review.h"

class NoProgramReview : public ProgramReview {
  public:
    bool IsOpen() const override { return false; }
    void ReviewSelect(int /*step*/) override {}
    void CloseReviewWindow() override {}
};
