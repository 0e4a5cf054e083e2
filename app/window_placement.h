#pragma once
// Where the player window goes: at 80, 100 unless that pushes it off a small screen, in which case
// it moves up and left in steps of 5 pixels. Its size never changes.
#include <cstdint>

struct WindowPlacement {
    static constexpr uint16_t kWidth = 470;
    static constexpr uint16_t kHeight = 400;
    uint16_t x = 80;
    uint16_t y = 100;
};

WindowPlacement PlaceWindow(int screenWidth, int screenHeight);
