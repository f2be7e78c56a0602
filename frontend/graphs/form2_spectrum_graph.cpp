/*
 * Draws one or more relative spectra as stepped curves on Form2's picture, in a frame where x runs
 * 1000..5500 for 0..150 keV and y runs down from kTop at the relative value 1.0 to kBaseline at 0.
 * DrawSpectrumCurves clears the surface, draws the axes, then a legend when there are two or more
 * curves, then the curves in colours that cycle through eight, and the frame last. The legend is
 * placed in the upper corner where fewer curve steps fall and drawn before the curves, so its
 * white box blanks the grid under it.
 */
#include "form2_spectrum_graph.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>

#include "layout_font.h"

namespace orvane {

namespace {

const QColor kGrid(128, 128, 128);
const QColor kBlack(0, 0, 0);

constexpr double kLeft = 1000;       // 0 keV
constexpr double kRight = 5500;      // 150 keV
constexpr double kTop = 100;         // relative fluence 1.0
constexpr double kBaseline = 2100;   // relative fluence 0
constexpr double kUnitsPerBin = 15;  // 0.5 keV at 30 units per keV

// Red, the colour of the classic palette the graph was drawn in, then colours far from it and from
// each other on white.
constexpr std::array<QRgb, 8> kCurveColours = {qRgb(255, 0, 0),   qRgb(0, 0, 255),   qRgb(0, 150, 0),
                                               qRgb(200, 0, 200), qRgb(230, 120, 0), qRgb(0, 150, 170),
                                               qRgb(120, 70, 20), qRgb(0, 0, 0)};

void DrawFrame(toolkit::DrawingSurface& picture3) {
  picture3.SetPenWidth(2);
  picture3.Box({kLeft, kTop}, {kRight, kBaseline}, kBlack);
}

// Downward axis: 0.5 gives 2100 - 1000 = 1100; values above 1.0 are held at kTop.
double CurveY(double relative) { return kBaseline - 2000.0 * std::min(relative, 1.0); }

void DrawCurve(toolkit::DrawingSurface& picture3, const BinArray<double>& relative, const QColor& colour) {
  picture3.SetPenWidth(2);
  // The black point only sets the start at 0 keV on the baseline.
  picture3.Point({kLeft, kBaseline}, kBlack);
  // Each bin from 2 on draws a flat step from 1000 + 15 (bin - 1) + 7.5 to 1000 + 15 bin + 7.5 at
  // its height, joined by vertical rises; bin 2 spans 1022.5..1037.5. The last step's 5507.5 is
  // held at 5500, the frame's edge.
  for (int bin = 2; bin <= kBins; ++bin) {
    const double y = CurveY(relative[bin]);
    picture3.LineOnward({std::min(kLeft + kUnitsPerBin * (bin - 1) + 7.5, kRight), y}, colour);
    picture3.LineOnward({std::min(kLeft + kUnitsPerBin * bin + 7.5, kRight), y}, colour);
  }
}

// The legend's rectangle in user units with its top-left corner at (left, top).
struct LegendBox {
  double left, top, right, bottom;
};

// Steps of the curves that lie inside `box`.
int StepsUnder(const LegendBox& box, const std::vector<SpectrumCurve>& curves) {
  // A score for legend placement: how many bin points (x at each bin's right edge) of all curves
  // fall inside the box.
  int hidden = 0;
  for (const SpectrumCurve& curve : curves)
    for (int bin = 1; bin <= kBins; ++bin) {
      const double x = kLeft + kUnitsPerBin * bin;
      const double y = CurveY(curve.relative[bin]);
      if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) ++hidden;
    }
  return hidden;
}

void DrawLegend(toolkit::DrawingSurface& picture3, const std::vector<SpectrumCurve>& curves) {
  const QFont saved = picture3.font();
  const QFont small = toolkit::LayoutFont("Times New Roman", 9.75);
  const QFontMetrics metrics(small);
  const toolkit::UserFrame& frame = picture3.Frame();
  // Units per pixel, so text widths measured in pixels can be set out in user units.
  const double unitsPerPixelX = frame.width / picture3.Picture().width();
  const double unitsPerPixelY = frame.height / picture3.Picture().height();
  const double sample = 220, gap = 60, margin = 60;  // the colour's short line and the space after it
  int textPixels = 0;
  for (const SpectrumCurve& curve : curves)
    textPixels = std::max(textPixels, metrics.horizontalAdvance(curve.label));
  // The box fits the colour line, the gap and the widest label.
  const double width = sample + gap + textPixels * unitsPerPixelX;
  const double row = metrics.height() * unitsPerPixelY;
  // One text row per curve.
  const double height = row * static_cast<double>(curves.size());
  // The upper right corner, where the spectra fall off, unless the upper left hides less.
  const LegendBox right{kRight - margin - width, kTop + margin, kRight - margin, kTop + margin + height};
  const LegendBox left{kLeft + margin, kTop + margin, kLeft + margin + width, kTop + margin + height};
  // On a tie the right corner is kept.
  const LegendBox& box = StepsUnder(left, curves) < StepsUnder(right, curves) ? left : right;
  // The white box reaches 30 units beyond the text sideways and 20 above and below.
  picture3.FilledBox({box.left - 30, box.top - 20}, {box.right + 30, box.bottom + 20}, Qt::white);
  picture3.setFont(small);
  for (size_t c = 0; c < curves.size(); ++c) {
    const double top = box.top + row * static_cast<double>(c);
    const double middle = top + row / 2;
    picture3.SetPenWidth(2);
    picture3.Line({box.left, middle}, {box.left + sample, middle}, SpectrumCurveColour(c));
    picture3.SetForeColor(SpectrumCurveColour(c));
    picture3.Text({box.left + sample + gap, top}, curves[c].label);
  }
  picture3.SetForeColor(toolkit::kTextColor);
  // The surface's font is restored so later texts keep their own.
  picture3.setFont(saved);
}

}  // namespace

void DrawSpectrumAxes(toolkit::DrawingSurface& picture3) {
  picture3.SetPenWidth(1);
  // Grey lines every 300 units (10 keV, from 10 to 140 keV) and every 200 units (0.1, from 0.9
  // down to 0.1).
  for (int x = 1300; x <= 5200; x += 300) picture3.Line({double(x), kTop}, {double(x), kBaseline}, kGrid);
  for (int y = 300; y <= 1900; y += 200) picture3.Line({kLeft, double(y)}, {kRight, double(y)}, kGrid);

  struct AxisText {
    const char* text;
    double x;
    double y;
  };
  static const AxisText kTexts[] = {
      {"0", 950, 2120},
      {"50", 2450, 2120},
      {"100", 3900, 2120},
      {"150", 5400, 2120},
      {"Photon energy in keV", 3750, 2250},
      {"Relative", 200, 500},
      {"Photon", 210, 650},
      {"Fluence", 200, 800},
  };
  for (const AxisText& t : kTexts) picture3.Text({t.x, t.y}, QString::fromLatin1(t.text));
  // The frame is drawn over the grid's ends.
  DrawFrame(picture3);
}

// The index wraps: curve 8 is red again, like curve 0.
QColor SpectrumCurveColour(size_t index) { return QColor(kCurveColours[index % kCurveColours.size()]); }

void DrawSpectrumCurves(toolkit::DrawingSurface& picture3, const std::vector<SpectrumCurve>& curves) {
  picture3.Clear();
  DrawSpectrumAxes(picture3);
  // A single curve needs no key, so no legend is drawn for it.
  if (curves.size() >= 2) DrawLegend(picture3, curves);
  for (size_t c = 0; c < curves.size(); ++c) DrawCurve(picture3, curves[c].relative, SpectrumCurveColour(c));
  DrawFrame(picture3);
}

}  // namespace orvane
