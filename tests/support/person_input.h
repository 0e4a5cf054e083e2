#pragma once
// Mouse clicks and keys as a person gives them: sent to the widget's window through Qt's input
// path, so that a window under a modal one does not get them and focus moves as it would.
#include <QPoint>
#include <Qt>

class QScrollBar;
class QWidget;

// A click of the left button at `at` in `widget` (its middle when not given).
void ClickAsPerson(QWidget* widget, QPoint at = {-1, -1});
void DoubleClickAsPerson(QWidget* widget, QPoint at = {-1, -1});
// The left button pressed at `at` in `widget`, moved to `to` and let go there.
void PressAsPerson(QWidget* widget, QPoint at);
void MoveAsPerson(QWidget* widget, QPoint to);
void ReleaseAsPerson(QWidget* widget, QPoint at);
// A key pressed and let go in the window that has the keyboard focus.
void KeyAsPerson(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The middle of a scroll bar's thumb, as the style draws it: where a person takes hold of it.
QPoint ThumbCentre(const QScrollBar* bar);
