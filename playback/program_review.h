#pragma once
// What the player asks of the program review window, the modeless list of the program's entries
// that marks the one playing.
class ProgramReview {
  public:
    virtual ~ProgramReview() = default;

    virtual bool IsOpen() const = 0;
    // Moves the mark one entry on (+1) or back (-1).
    virtual void ReviewSelect(int step) = 0;
    virtual void CloseReviewWindow() = 0;
};
