/*
 * Stores the engine's beam-axis spectrum in the shared Module1 data and draws it, and point
 * spectra, on the spectrum canvas. The frame puts keV across and 100 times the fluence relative to
 * the beam-axis peak upward, so the peak lies on the thick line at kPeakLevel and CurveLevel cuts
 * values at kTopLevel. Each curve starts with Point at the origin and continues with LineOnward
 * once per bin, so each segment joins the previous position. PlotBeamAxisSpectrum reads, stores
 * and draws in that order; none of the routines clears the surface, so callers layer point spectra
 * over the beam-axis graph.
 */
#include "beam_axis_graph.h"

#include <algorithm>

#include "layout_font.h"
#include "result_export.h"
#include "translation.h"

namespace orvane {

namespace {

const QColor kGrid(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kOtherConditions(160, 0, 200);  // violet: a point spectrum not of the run's conditions

constexpr double kRightKeV = 150;  // right edge of the plot area
constexpr double kTopLevel = 120;  // 1.2 times the beam-axis peak
constexpr double kPeakLevel = 100;

// Drawn after each curve so the frame's edges lie over the curve ends.
void DrawFrame(toolkit::Canvas& picture3) { picture3.Box({0, 0}, {kRightKeV, kTopLevel}); }

// A value relative to the beam-axis peak at its height in the plot; a line above 1.2 times the peak
// (a K line on the cathode side) is cut at the frame's top instead of running over the texts above.
double CurveLevel(double relative) { return std::min(100.0 * relative, kTopLevel); }

void DrawGridAndTexts(toolkit::Canvas& picture3) {
  picture3.SetPenWidth(1);
  // Grey lines every 10 keV (10..140) and every 0.1 of the peak (10..110) at pen width 1, before
  // the width 2 used for the peak line and the curves.
  for (int x = 10; x <= 140; x += 10) picture3.Line({double(x), 0}, {double(x), kTopLevel}, kGrid);
  for (int y = 10; y <= 110; y += 10) picture3.Line({0, double(y)}, {kRightKeV, double(y)}, kGrid);
  picture3.SetPenWidth(2);
  picture3.Line({0, kPeakLevel}, {kRightKeV, kPeakLevel});

  struct AxisText {
    const char* text;
    double x;
    double y;
  };
  // Positions in user units, several left of x = 0 or below y = 0, so the labels sit in the margin
  // outside the plot area.
  static const AxisText kTexts[] = {
      {"1.0", -10, 103}, {"0", -6, 4},    {"Relative", -20, 90}, {"Fluence", -20, 80}, {"0", -2, -2},
      {"50", 47, -2},    {"100", 95, -2}, {"150", 143, -2},      {"keV", 120, -2},
  };
  for (const AxisText& t : kTexts) picture3.Text({t.x, t.y}, QString::fromLatin1(t.text));
}

}  // namespace

void StoreBeamAxisSummary(Module1& module, const BeamAxisSummary& summary) {
  // Bins 1..kBins only; bin 0 keeps its old value.
  for (int bin = 1; bin <= kBins; ++bin) module.PhotonSpectrum[bin] = summary.relative[bin];
  module.AxisSpectrumPeak = summary.peak;
  module.AxisHvl = summary.axisHvlMm;
}

void DrawBeamAxisSpectrum(toolkit::Canvas& picture3, const Module1& module) {
  DrawBeamAxisSpectrum(picture3, module.PhotonSpectrum);
}

void DrawBeamAxisSpectrum(toolkit::Canvas& picture3, const BinArray<double>& relative) {
  DrawGridAndTexts(picture3);
  // Sets the pen position at the origin so the first LineOnward draws from (0, 0) to bin 1.
  picture3.Point({0, 0}, kRed);
  for (int bin = 1; bin <= kBins; ++bin)
    picture3.LineOnward({BinEnergyKeV(bin), CurveLevel(relative[bin])}, kRed);
  DrawFrame(picture3);
  // The label takes the curve's colour; the foreground goes back to the text colour afterwards so
  // later texts are not red.
  picture3.SetForeColor(kRed);
  picture3.Text({105, 90}, QStringLiteral("at beam center"));
  picture3.SetForeColor(toolkit::kTextColor);
}

void PlotBeamAxisSpectrum(toolkit::DrawingSurface& picture3, Module1& module) {
  const BeamAxisSummary summary = ReadBeamAxisSummary(kBeamAxisSummaryFile);
  StoreBeamAxisSummary(module, summary);
  DrawBeamAxisSpectrum(picture3, module);
}

void DrawPointSpectrumCurve(toolkit::Canvas& picture3, const Module1& module) {
  PointSpectrum point;
  // Builds a PointSpectrum from the shared data so the live curve and the stored ones go through
  // the same drawing routine, in its default blue.
  for (int bin = 1; bin <= kBins; ++bin) point.relative[bin] = PointCurveValue(module, bin);
  DrawPointSpectrumCurve(picture3, point);
}

void DrawPointSpectrumCurve(toolkit::Canvas& picture3, const PointSpectrum& point, const QColor& colour) {
  // Set here because a caller may leave the pen at width 1 after drawing the grid.
  picture3.SetPenWidth(2);
  picture3.Point({0, 0}, colour);
  for (int bin = 1; bin <= kBins; ++bin)
    picture3.LineOnward({BinEnergyKeV(bin), CurveLevel(point.relative[bin])}, colour);
  DrawFrame(picture3);
}

void DrawPointSpectra(toolkit::Canvas& picture3, const std::vector<PointSpectrum>& points, size_t first,
                      const RunParametersOf<double>& runConditions) {
  constexpr int kLabelled = 3;  // lines of text above the beam-axis peak
  // Counts spectra under other conditions over the whole list, including those before `first`.
  int other = 0;
  for (size_t p = 0; p < points.size(); ++p) {
    const bool same = SameRunConditions(points[p].conditions, runConditions);
    // Spectra before `first` are neither drawn nor labelled but still advance `other`: with the
    // first two of other conditions and `first` = 1, the second gets the second label row and the
    // top row stays empty.
    if (p >= first) {
      DrawPointSpectrumCurve(picture3, points[p], same ? kBlue : kOtherConditions);
      if (!same && other < kLabelled) {
        const RunParametersOf<double>& c = points[p].conditions;
        picture3.SetForeColor(kOtherConditions);
        // Label rows lie 6.5 units apart from one unit under the top: 119, 112.5 and 106 for the
        // three allowed.
        picture3.Text({2, kTopLevel - 1 - 6.5 * other},
                      Ui::tr("別の条件: %1").arg(QString::fromStdString(ShortConditionsText(c))));
        picture3.SetForeColor(toolkit::kTextColor);
      }
    }
    if (!same) ++other;
  }
}

}  // namespace orvane
