/*
 * Paints the tick ruler under each seek bar in the dialog look's green.
 */
#include "playback/seek_ruler.h"

#include <QPainter>

#include "common_look/dialog_look.h"

namespace {

constexpr int kFirstTick = 63;
constexpr int kTickSpacing = 17;
constexpr int kShortTicks = 16;
constexpr int kLong = 17, kMedium = 12, kShort = 7;

void Tick(QPainter& painter, int x, int top, int length) {
    painter.fillRect(x, top, 1, length, dialog_look::kGreen);
}

}  // namespace

void DrawSeekRuler(QPainter& painter, int top) {
    // Short ticks fall at 80, 97 and on up to 335, where the last one lies under the long end
    // tick.
    for (int i = 1; i <= kShortTicks; ++i) {
        Tick(painter, kFirstTick + kTickSpacing * i, top, kShort);
    }
    for (int x : {131, 267}) {
        Tick(painter, x, top, kMedium);
    }
    for (int x : {63, 199, 335}) {
        Tick(painter, x, top, kLong);
    }
}
