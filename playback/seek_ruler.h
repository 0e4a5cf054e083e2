#pragma once
// The green ruler under a bar that stands for a track: long ticks at both ends and the middle,
// medium ones at the quarters and short ones every 17 pixels between, lined up with the bar's
// trough at x 63 to 335.
class QPainter;

// Ticks run down from row `top`: long ones 17 rows, medium 12, short 7 (the last row of a line
// is left out, as the platform's lines end short of their end point).
void DrawSeekRuler(QPainter& painter, int top);
