#pragma once
// How a screen reader sees the player's panel. Its figures are painted digits, so the panel
// answers for them: one label a figure, named by the caption painted beside it ("Track",
// "Elapsed Time", ...) with the figure as its text, ahead of the panel's real controls. A new
// track number is announced as a change of that label's text.
#include <QString>

class PlayerPanel;

enum class PanelFigure { track, trackTime, elapsedTime, tracks, duration, remaining };
constexpr int kPanelFigureCount = 6;

void InstallPanelAccessibility();
QString PanelFigureName(PanelFigure figure);
// The figure's text changed from `before`: a track number's change is announced.
void PanelFigureChanged(PlayerPanel* panel, PanelFigure figure, const QString& before);
