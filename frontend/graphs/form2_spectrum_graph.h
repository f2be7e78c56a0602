#pragma once
// The beam-axis spectrum graph of Form2.Picture3 (user frame 0..6000 across, 0..2500 down).
// Plot area (1000, 100)-(5500, 2100): energy E keV at x = 1000 + 30*E, relative fluence r at
// y = 2100 - 2000*r. DrawSpectrumAxes only adds to the surface; DrawSpectrumCurves paints it afresh.
#include <QColor>
#include <QString>
#include <vector>

#include "bins.h"
#include "drawing_surface.h"

namespace orvane {

// Grid every 10 keV and every 0.1, the axis texts and the black frame; leaves the pen width at 2.
void DrawSpectrumAxes(toolkit::DrawingSurface& picture3);

// One spectrum on the graph: bins 1..300 relative to its own peak, and what it was computed for.
struct SpectrumCurve {
  BinArray<double> relative{};
  QString label;
};

// The colour of curve `index` in drawing order: red first, then colours told apart from it and
// from each other.
QColor SpectrumCurveColour(size_t index);

// The graph afresh: axes, every curve as a step curve in its colour (one step 15 units wide per bin
// centred on its energy, never above the frame), the frame again, and from two curves on a legend
// naming them in the corner of the plot area where it hides the least of them.
void DrawSpectrumCurves(toolkit::DrawingSurface& picture3, const std::vector<SpectrumCurve>& curves);

}  // namespace orvane
