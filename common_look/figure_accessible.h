#pragma once
// A figure shown in a label beside its caption ("Total Songs" 12): a screen reader names it by
// its caption and reads the figure as its value and its text, as the panel's figures read,
// rather than the caption twice or the figure with no name.
class QLabel;
class QString;

// `figure` is named `caption` and read as described; it follows every later setText.
void MarkAsFigure(QLabel* figure, const QString& caption);
