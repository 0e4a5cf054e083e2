#pragma once
// A figure shown in a label beside its caption ("Total Songs" 12): a screen reader names it by
// its caption and reads the figure as its value and its text, as the panel's figures read,
// rather than the caption twice or the figure with no name.
#include <QAccessibleInterface>

class QLabel;

// `figure` is named `caption` and read as described; it follows every later setText.
void MarkAsFigure(QLabel* figure, const QString& caption);

// The text interface of a figure that is read but never selected or edited: the whole figure,
// every character within the figure's rectangle. The labelled figures above and the panel's
// painted ones answer through it.
class FigureTextInterface : public QAccessibleTextInterface {
  public:
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Figure().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Figure().size()); }
    QRect characterRect(int) const override { return FigureRect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  protected:
    virtual QString Figure() const = 0;
    // On the screen, as QAccessibleInterface::rect() gives it.
    virtual QRect FigureRect() const = 0;
};
