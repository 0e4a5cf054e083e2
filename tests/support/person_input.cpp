/*
 * Each helper maps a point in a widget into its top-level window and lets QTest post the event to
 * that QWindow, so it is delivered as platform input would be.
 */
#include "support/person_input.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// A point paired with the window whose coordinates it is in, which is the form QTest's QWindow
// overloads take.
struct Target {
    QWindow* window;
    QPoint point;  // in the window
};

Target TargetOf(QWidget* widget, QPoint at) {
    // (-1, -1) means no point was given: a 100x30 widget gets (49, 14), because QRect::center
    // rounds down.
    if (at == QPoint(-1, -1)) {
        at = widget->rect().center();
    }
    QWidget* top = widget->window();
    return {top->windowHandle(), widget->mapTo(top, at)};
}

}  // namespace

void ClickAsPerson(QWidget* widget, QPoint at) {
    const Target target = TargetOf(widget, at);
    QTest::mouseClick(target.window, Qt::LeftButton, Qt::NoModifier, target.point);
}

void DoubleClickAsPerson(QWidget* widget, QPoint at) {
    const Target target = TargetOf(widget, at);
    QTest::mouseDClick(target.window, Qt::LeftButton, Qt::NoModifier, target.point);
}

void PressAsPerson(QWidget* widget, QPoint at) {
    const Target target = TargetOf(widget, at);
    QTest::mousePress(target.window, Qt::LeftButton, Qt::NoModifier, target.point);
}

void MoveAsPerson(QWidget* widget, QPoint to) {
    const Target target = TargetOf(widget, to);
    QTest::mouseMove(target.window, target.point);
}

void ReleaseAsPerson(QWidget* widget, QPoint at) {
    const Target target = TargetOf(widget, at);
    QTest::mouseRelease(target.window, Qt::LeftButton, Qt::NoModifier, target.point);
}

// Sent to the top-level window, so Qt hands the key to that window's focus widget rather than to
// `window` itself.
void KeyAsPerson(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

// The style draws the thumb from these option fields alone, so each is copied from the bar; the
// centre is in the bar's own coordinates, ready for the helpers above.
QPoint ThumbCentre(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
        .center();
}
