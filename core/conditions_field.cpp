/*
 * Builds, in memory, what the engine would be handed for five numeric conditions, and a clicked
 * point's spectrum. ReadConditionTables fills both forms of the attenuation table from one path.
 * PrepareConditions runs the conditions through UsedConditions, which refuses a bad thickness and
 * clamps voltage and angle, and then derives the engine inputs from the model table.
 * PointSpectrumFor starts from PrepareConditions and scales the model's spectrum at the point
 * against the beam-axis peak as the engine's summary would hold it.
 */
#include "conditions_field.h"

#include <cmath>
#include <string>

#include "beam_axis_summary.h"
#include "language.h"

namespace orvane {

// Both reads finish into locals before `tables` is assigned, so a read that throws leaves `tables`
// as it was.
void ReadConditionTables(ConditionTables& tables, const std::string& path) {
  AttenuationTable engine = ReadAttenuationTableFixed(path);
  ModelTable model = ReadAttenuationTableFree(path);
  tables.engine = engine;
  tables.model = model;
}

PreparedConditions PrepareConditions(const ConditionTables& tables, const FieldConditions& c,
                                     const ConditionNames* names) {
  PreparedConditions p;
  p.used = UsedConditions(c, names);
  p.inputs = EngineInputsOf(tables.model, p.used);
  return p;
}

PointSpectrumAt PointSpectrumFor(const ConditionTables& tables, const FieldConditions& c, double xMm,
                                 double yMm, const ConditionNames* names) {
  const PreparedConditions p = PrepareConditions(tables, c, names);
  // Only the peak of the summary is wanted here; any positive beam-axis HVL passes its reading.
  constexpr float kAnyHvlCm = 1.0f;
  // The peak goes through the summary's reading, so the curve is scaled by the axis peak as the
  // distribution form sees it.
  const double axisPeak = BeamAxisSummaryAsRead(p.inputs.axis.relative, p.inputs.axis.peak, kAnyHvlCm).peak;
  // Written as a negated comparison, so a NaN peak is refused along with zero and negative ones.
  if (!(axisPeak > 0))
    throw ModelError(
        std::string(Text({"ビーム軸スペクトルのピークが 0 なので、それに対する相対値は描けません。",
                          "the peak of the beam-axis spectrum is 0, so no curve can be drawn "
                          "relative to it."})));
  const ModelSpectrum s = SpectrumAtPoint(tables.model, p.used, xMm * kCmPerMm, yMm * kCmPerMm);
  if (!(s.peak > 0))
    throw ModelError(std::string(Text(
        {"この条件ではこの点に光子が届きません。", "no photons reach this point with these conditions."})));
  PointSpectrumAt point;
  point.used = p.used;
  // Only bins 1..kBins are filled; index 0 keeps its zero initialiser.
  for (int bin = 1; bin <= kBins; ++bin)
    point.relative[bin] = PointCurveValue(s.photons[bin], s.peak, axisPeak);
  return point;
}

}  // namespace orvane
