#pragma once
// What the player asks of the program review window, the modeless list of the program's entries
// that marks the one playing.
#include <array>
#include <cstdint>
#include <string>

#include "disc/track_times.h"

class QWidget;

// What the review window lists: the program's entry texts and tracks as the player copies them.
struct ProgramReviewBuffer {
    uint8_t count = 0;
    std::array<std::string, kMaxTracks> titles{};
    std::array<int16_t, kMaxTracks> tracks{};
};

class ProgramReview {
  public:
    virtual ~ProgramReview() = default;

    virtual bool IsOpen() const = 0;
    // Makes and shows the window over `player` with the entries of `buffer`, item `selectedItem`
    // (0-based) marked; the focus goes back to the player.
    virtual void ShowReview(QWidget* player, const ProgramReviewBuffer& buffer,
                            int selectedItem) = 0;
    // Moves the mark one entry on (+1) or back (-1).
    virtual void ReviewSelect(int step) = 0;
    virtual void CloseReviewWindow() = 0;
};
