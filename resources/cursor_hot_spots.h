#pragma once
// Where each resource cursor points, in pixels of its 32 by 32 picture.
#include <string_view>

struct CursorHotSpot {
    int x = 0;
    int y = 0;
};

// The fingertip of "FINGER" and "FINGERPR", the centre of "NO"; (0, 0) for other names.
constexpr CursorHotSpot ResourceCursorHotSpot(std::string_view name) {
    if (name == "FINGER") {
        return {10, 1};
    }
    if (name == "FINGERPR") {
        return {10, 4};
    }
    if (name == "NO") {
        return {16, 16};
    }
    return {};
}
