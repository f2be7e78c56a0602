/*
 * Draws a field grid in three pictures: a false-colour image with its mirror across the X axis, a
 * profile along row 1, and the colour legend. ScaleColour maps a relative value onto a
 * white-to-red ramp, and the legend draws the same ramp, so a legend height k matches the colour
 * of the value (k + 357) / 510. Each routine draws only; the user frames and clearing are left to
 * the caller.
 */
#include "field_graphs.h"

#include <cmath>

namespace orvane {

namespace {

const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

}  // namespace

QColor ScaleColour(double value) {
  // A straight line through 255 at 0.7, 102 at 1.0 and 0 at 1.2; for example 0.9 gives 153.
  double c = 612.0 - 510.0 * value;
  if (!(c >= 0)) c = 0;  // also a value that is not a number
  if (c > 255) c = 255;
  const int level = static_cast<int>(std::nearbyint(c));  // default rounding: halves to even
  return QColor(255, level, level);
}

void DrawFieldImage(toolkit::Canvas& picture2, const FieldGridOf<double>& grid) {
  for (int row = 1; row <= kGridY; ++row) {
    for (int column = 1; column <= kGridX; ++column) {
      const QColor colour = ScaleColour(grid[column][row]);
      // Cells are 4 units wide: column 1 spans -2..2 and column 76 spans 298..302, centred on the
      // beam at 300.
      const double left = 4.0 * column - 6;
      const double right = 4.0 * column - 2;
      // Row 1 spans 0..4 above the axis, row 2 spans 4..8, and so on outward.
      const double outer = 4.0 * row;
      picture2.FilledBox({left, outer - 4}, {right, outer}, colour);
      picture2.FilledBox({left, -(outer - 4)}, {right, -outer}, colour);
    }
  }
  picture2.FilledBox({298, -2}, {302, 2}, kYellow);  // the beam centre
}

void DrawFieldProfile(toolkit::Canvas& picture1, const FieldGridOf<double>& grid) {
  picture1.SetPenWidth(1);
  // Vertical grid every 20 units, one per centimetre, and horizontal every 0.1 of the relative
  // value.
  for (int x = 20; x <= 580; x += 20) picture1.Line({double(x), 0}, {double(x), 120}, kGrey);
  for (int y = 10; y <= 110; y += 10) picture1.Line({0, double(y)}, {600, double(y)}, kGrey);
  picture1.SetPenWidth(2);
  picture1.Line({300, 0}, {300, 120});
  picture1.Line({0, 100}, {600, 100});
  picture1.Box({0, 0}, {600, 120});
  picture1.Text({90, -1}, QStringLiteral("10"));
  picture1.Text({295, -1}, QStringLiteral("0"));
  picture1.Text({490, -1}, QStringLiteral("10 cm"));

  // Column 1 also sits at x = 0, so the first LineOnward starts at the same point and the curve
  // runs to column 151 at x = 600.
  picture1.Point({0, 100.0 * grid[1][1]}, kRed);
  for (int column = 1; column <= kGridX; ++column)
    picture1.LineOnward({4.0 * column - 4, 100.0 * grid[column][1]}, kRed);
  // Redrawn so the red curve does not hide the centre line.
  picture1.Line({300, 0}, {300, 120});  // the centre line over the curve
}

void PaintLegend(toolkit::Canvas& picture7) {
  // Row k gets green and blue 255 - k, the same as ScaleColour gives for (k + 357) / 510.
  for (int k = 0; k <= 255; ++k) picture7.Line({0, double(k)}, {5, double(k)}, QColor(255, 255 - k, 255 - k));
  for (int tick = 0; tick <= 10; ++tick) picture7.Line({4, 25.5 * tick}, {6, 25.5 * tick});
  picture7.Line({0, 153}, {5, 153}, kYellow);
}

}  // namespace orvane
