#pragma once
// The pictures of a field grid, drawn on any canvas in the user frames of Form1's surfaces:
// the false-colour image (Picture2: x -6..607, y -306..307 downward), the profile along the X axis
// (Picture1: x -6..607, y 123 at the top down to -10) and the colour legend (Picture7: x 0..10,
// y 262 at the top down to -7). One drawing unit is 0.05 cm: a cell is 4 x 4 units (2 mm), the 151
// columns span x = 0..600 with the beam centre at 300.
#include <QColor>

#include "bins.h"
#include "canvas.h"

namespace orvane {

// Relative value v to (255, c, c): white at 0.7 and below, (255, 102, 102) at 1.0, pure red at 1.2
// and above; every 0.1 moves green and blue by 51. Halves round to even (0.75 gives 230).
QColor ScaleColour(double value);

// Every cell of the computed half and its mirror image across the X axis, then the yellow centre.
void DrawFieldImage(toolkit::Canvas& picture2, const FieldGridOf<double>& grid);

// Grid, frame and marks, and the red curve of row 1 (100 units are the relative value 1.0; nothing
// is clipped), the centre line over it.
void DrawFieldProfile(toolkit::Canvas& picture1, const FieldGridOf<double>& grid);

// Legend height k (0..255) stands for the relative value (k + 357) / 510: 0.70 at the bottom,
// 1.00 at the yellow mark (k = 153), 1.20 at the top; ticks every 0.05 beside the per-cent labels.
void PaintLegend(toolkit::Canvas& picture7);

}  // namespace orvane
