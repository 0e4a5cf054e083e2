#include "app/window_placement.h"

namespace {

// Moves `origin` back by 5 until the window fits before `screenExtent` or reaches 0.
uint16_t Fit(uint16_t origin, uint16_t extent, int screenExtent) {
    if (origin + extent <= screenExtent) {
        return origin;
    }
    do {
        origin = origin >= 5 ? origin - 5 : 0;
    } while (!(origin + extent < screenExtent || origin == 0));
    return origin;
}

}  // namespace

WindowPlacement PlaceWindow(int screenWidth, int screenHeight) {
    WindowPlacement placement;
    placement.x = Fit(placement.x, WindowPlacement::kWidth, screenWidth);
    placement.y = Fit(placement.y, WindowPlacement::kHeight, screenHeight);
    return placement;
}
