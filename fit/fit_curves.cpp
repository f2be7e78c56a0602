/*
 * Builds the model curves drawn beside QA measurements: HVL1 sampled across the voltage range, and
 * a heel profile sampled across the field at the measured heel's distance, each for the fitted
 * tube and the nominal one. HVL curves are built only when an HVL was measured, and heel curves
 * only when a heel profile exists; otherwise those curves stay empty.
 */
#include "fit_curves.h"

#include "bins.h"
#include "field_calculation.h"
#include "parallel_columns.h"
#include "tube_calibration.h"

namespace orvane {
namespace {

Curve HvlCurve(const ConditionTables& tables, FieldConditions tube) {
  Curve c;
  // Samples low, low + step and so on, including high only when a step lands on it.
  for (double kv = kVoltageRangeKv.low; kv <= kVoltageRangeKv.high; kv += kKvStep) c.x.push_back(kv);
  c.y.resize(c.x.size());
  // Each item writes only its own c.y[i] into a vector sized beforehand, so the items need no
  // locking.
  ForEachItem(static_cast<int>(c.x.size()), FieldThreads(0), nullptr, [&](int i) {
    FieldConditions at = tube;
    at.kv = c.x[i];
    c.y[i] = ModelHvlMm(tables, at);
  });
  return c;
}

Curve HeelCurve(const ConditionTables& tables, const FieldConditions& tube, double distanceCm) {
  Curve c;
  // Scales the half-width from the reference distance to the heel distance because the beam
  // diverges. At twice the reference distance, the positions span twice as far.
  const double limitCm = kFieldHalfWidthMm * kCmPerMm * distanceCm / kReferenceDistanceCm;
  for (int i = 0; i < kHeelCurvePoints; ++i)
    c.x.push_back(-limitCm + 2 * limitCm * i / (kHeelCurvePoints - 1));
  c.y = ModelHeel(tables, tube, distanceCm, c.x);
  return c;
}

}  // namespace

FitCurves CurvesOf(const ConditionTables& tables, const TubeFit& fit, const QaMeasurements& m) {
  FitCurves curves;
  if (!m.hvls.empty()) {
    FieldConditions fitted = fit.Tube(0), nominal = fit.nominal;
    // Both HVL curves use the first HVL's added aluminium, so they can be compared with that
    // measurement.
    fitted.addedAlMm = nominal.addedAlMm = m.hvls[0].addedAlMm;
    curves.hvlFitted = HvlCurve(tables, fitted);
    curves.hvlNominal = HvlCurve(tables, nominal);
  }
  if (m.heel) {
    FieldConditions nominal = fit.nominal;
    // The fitted tube takes the heel's voltage through Tube(); the nominal tube gets it here.
    nominal.kv = m.heel->kv;
    curves.heelFitted = HeelCurve(tables, fit.Tube(m.heel->kv), m.heel->distanceCm);
    curves.heelNominal = HeelCurve(tables, nominal, m.heel->distanceCm);
  }
  return curves;
}

}  // namespace orvane
