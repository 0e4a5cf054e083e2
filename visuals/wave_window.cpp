#include "visuals/wave_window.h"

#include <QPainter>
#include <QTime>

#include "platform/core/random_generator.h"
#include "visuals/display_colours.h"
#include "visuals/wave_trail.h"

WaveWindow::WaveWindow(QWidget* parent, bool stoppedWithoutDevice)
    : DisplayWindow(parent, stoppedWithoutDevice, QStringLiteral("WaveWindow"),
                    QStringLiteral("Wave")) {
    const QTime now = QTime::currentTime();
    RandomGenerator::Program().SetSeed(
        RandomGenerator::TimeOfDaySeed(now.hour(), now.minute(), now.second(), now.msec() / 10));
    WaveTrail::Program().Reset();
    StartTimer(kPeriodMs);
}

QRect WaveWindow::Step(QPainter& painter) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QRect changed;
    const auto draw = [&](const StarSegment& line) {
        painter.setPen(QPen(DisplayColours::PenColour(line.colour), 1));
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
        changed |= LineBounds(line.x1, line.y1, line.x2, line.y2, 1);
    };
    const QSize client = ClientSize();
    for (int step = 0; step < kStepsPerTick; ++step) {
        WaveTrail::Program().Step(client.width(), client.height(), RandomGenerator::Program(),
                                  draw);
    }
    return changed;
}
