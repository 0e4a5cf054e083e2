/*
 * Runs the wave display: a window that, on each timer tick, moves the program-wide trail ten
 * steps. Each step's lines are XORed straight into the picture, and the tick returns the area they
 * touched.
 */
#include "visuals/wave_window.h"

#include <QTime>

#include "platform/core/random_generator.h"
#include "visuals/wave_trail.h"
#include "visuals/xor_line.h"

WaveWindow::WaveWindow(QWidget* parent, bool stoppedWithoutDevice)
    : DisplayWindow(parent, stoppedWithoutDevice, QStringLiteral("WaveWindow"),
                    QStringLiteral("Wave")) {
    // The seed uses hundredths of a second, so each opening starts from a different random
    // sequence.
    const QTime now = QTime::currentTime();
    RandomGenerator::Program().SetSeed(
        RandomGenerator::TimeOfDaySeed(now.hour(), now.minute(), now.second(), now.msec() / 10));
    WaveTrail::Program().Reset();
    StartTimer(kPeriodMs);
}

QRect WaveWindow::Step() {
    // This starts empty and gathers the bounds of every line drawn in the tick, both the ones
    // erased and the new ones.
    QRect changed;
    const auto draw = [&](const StarSegment& line) {
        XorLine(picture_, line.x1, line.y1, line.x2, line.y2, line.colour);
        changed |= LineBounds(line.x1, line.y1, line.x2, line.y2, 1);
    };
    const QSize client = ClientSize();
    for (int step = 0; step < kStepsPerTick; ++step) {
        WaveTrail::Program().Step(client.width(), client.height(), RandomGenerator::Program(),
                                  draw);
    }
    return changed;
}
