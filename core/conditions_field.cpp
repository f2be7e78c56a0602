#include "conditions_field.h"

#include <cmath>
#include <string>

#include "beam_axis_summary.h"
#include "condition_texts.h"
#include "language.h"
#include "number_text.h"

namespace orvane {
namespace {

// A voltage's or angle's text for a number. An infinity becomes a number too large for a double, which
// the boxes read as an infinity of its sign and bring into range.
std::string RangeText(double value) {
  if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
  return FormatShortest(value);
}

// A thickness's text: an infinity is refused under its own name.
std::string ThicknessText(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return FormatShortest(value);
}

}  // namespace

ConditionTexts BoxesOf(const FieldConditions& c, const ConditionNames* names) {
  ConditionTexts boxes(RangeText(c.kv), RangeText(c.angleDegrees), ThicknessText(c.inherentMm),
                       ThicknessText(c.addedAlMm), ThicknessText(c.addedCuMm));
  if (names) boxes.NameBy(*names);
  return boxes;
}

void ReadConditionTables(ConditionTables& tables, const std::string& path) {
  AttenuationTable engine = ReadAttenuationTableFixed(path);
  const AttenuationTableOf<double> model = ReadAttenuationTableFree(path);
  tables.engine = engine;
  tables.model.MuTarget = model.muTarget;
  tables.model.MuAl = model.muAl;
  tables.model.MuCu = model.muCu;
  tables.model.MuEnAir = model.muEnAir;
}

PreparedConditions PrepareConditions(const ConditionTables& tables, Module1& scratch,
                                     const FieldConditions& c, const ConditionNames* names) {
  // The numbers become box texts, so they are read exactly as typed ones would be.
  ConditionTexts boxes = BoxesOf(c, names);
  scratch.MuTarget = tables.model.MuTarget;
  scratch.MuAl = tables.model.MuAl;
  scratch.MuCu = tables.model.MuCu;
  scratch.MuEnAir = tables.model.MuEnAir;
  PreparedConditions p;
  p.inputs = EngineInputsFromBoxes(scratch, boxes, c.model);
  p.used = c;
  p.used.kv = ReadLeadingNumber(boxes.Text(kVoltageBox));
  p.used.angleDegrees = ReadLeadingNumber(boxes.Text(kAngleBox));
  return p;
}

PointSpectrumAt PointSpectrumFor(const ConditionTables& tables, Module1& scratch, const FieldConditions& c,
                                 double xMm, double yMm, const ConditionNames* names) {
  const PreparedConditions p = PrepareConditions(tables, scratch, c, names);
  // Only the peak of the summary is wanted here; any positive beam-axis HVL passes its reading.
  constexpr float kAnyHvlCm = 1.0f;
  scratch.AxisSpectrumPeak =
      BeamAxisSummaryAsRead(p.inputs.axis.relative, p.inputs.axis.peak, kAnyHvlCm).peak;
  if (!(scratch.AxisSpectrumPeak > 0))
    throw ModelError(
        std::string(Text({"ビーム軸スペクトルのピークが 0 なので、それに対する相対値は描けません。",
                          "the peak of the beam-axis spectrum is 0, so no curve can be drawn "
                          "relative to it."})));
  ConditionTexts boxes = BoxesOf(p.used, names);
  scratch.PointX = xMm * kCmPerMm;
  scratch.PointY = yMm * kCmPerMm;
  scratch.SpectrumMode = 2;  // the point only
  SpectrumModel(scratch, boxes, c.model);
  if (!(scratch.SpectrumPeak > 0))
    throw ModelError(std::string(Text(
        {"この条件ではこの点に光子が届きません。", "no photons reach this point with these conditions."})));
  PointSpectrumAt point;
  point.used = p.used;
  for (int bin = 1; bin <= kBins; ++bin) point.relative[bin] = PointCurveValue(scratch, bin);
  return point;
}

}  // namespace orvane
