#include "visuals/star_window.h"

#include <QPainter>

#include "platform/core/random_generator.h"

StarWindow::StarWindow(QWidget* parent, bool stoppedWithoutDevice)
    : DisplayWindow(parent, stoppedWithoutDevice, QStringLiteral("StarWindow"),
                    QStringLiteral("Star")),
      shape_(StarShape::kMostSegments, RandomGenerator::Program()) {
    // The star's area is the whole window, border included, so its centre and mirror lines sit
    // where the window's do.
    shape_.Fit(width(), height());
    QPainter painter(&picture_);
    shape_.Paint(painter);
    painter.end();
    StartTimer(kPeriodMs);
}

QRect StarWindow::Step() {
    QPainter painter(&picture_);
    return shape_.Step(painter);
}
