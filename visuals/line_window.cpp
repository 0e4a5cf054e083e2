/*
 * Draws one random line per tick onto the persistent picture and clears the picture to black after
 * kLinesBeforeClearing lines. The counter is a function-local static, so a new LineWindow
 * continues the previous window's count instead of starting afresh.
 */
#include "visuals/line_window.h"

#include <QPainter>

#include "platform/core/random_generator.h"
#include "visuals/display_colours.h"

LineWindow::LineWindow(QWidget* parent, bool stoppedWithoutDevice)
    : DisplayWindow(parent, stoppedWithoutDevice, QStringLiteral("LineWindow"),
                    QStringLiteral("Lines")) {
    StartTimer(kPeriodMs);
}

int& LineWindow::LinesSinceClearing() {
    static int lines = 0;
    return lines;
}

QRect LineWindow::Step() {
    QPainter painter(&picture_);
    QRect changed;
    int& lines = LinesSinceClearing();
    // Clearing marks the whole picture as changed, so the returned union covers all of it.
    if (lines >= kLinesBeforeClearing) {
        changed = picture_.rect();
        painter.fillRect(changed, QColor::fromRgb(DisplayColours::kBackground));
        lines = 0;
    }
    RandomGenerator& random = RandomGenerator::Program();
    // The colour is drawn before the four coordinates, which fixes the order in which the shared
    // program generator is consumed.
    const QRgb colour = DisplayColours::RandomLineColour(random);
    const QSize client = ClientSize();
    const auto width = static_cast<uint32_t>(client.width());
    const auto height = static_cast<uint32_t>(client.height());
    const int x1 = static_cast<int>(random.Random(width));
    const int y1 = static_cast<int>(random.Random(height));
    const int x2 = static_cast<int>(random.Random(width));
    const int y2 = static_cast<int>(random.Random(height));
    painter.setPen(QPen(DisplayColours::PenColour(colour), kPenWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(x1, y1, x2, y2);
    ++lines;
    // An empty `changed` adds nothing to the union, leaving only the line's bounds.
    return changed | LineBounds(x1, y1, x2, y2, kPenWidth);
}
