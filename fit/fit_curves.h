#pragma once
// The model curves the QA window draws beside the measurements: HVL1 across tube voltage and the heel
// profile across the field, for the fitted tube and for the typed one.
#include <vector>

#include "tube_fit.h"

namespace orvane {

struct Curve {
  std::vector<double> x, y;
};

struct FitCurves {
  Curve hvlFitted, hvlNominal;    // x kV, y HVL1 mm Al, with the first HVL's added aluminium
  Curve heelFitted, heelNominal;  // x position cm at the heel's distance, y relative air kerma (centre 1)
};

// Curves over the voltages of the conditions form (every kKvStep) and over the field at the heel's
// distance (kHeelCurvePoints points). Throws as ModelHvlMm and ModelHeel.
inline constexpr double kKvStep = 4;
inline constexpr int kHeelCurvePoints = 31;
FitCurves CurvesOf(const ConditionTables& tables, const TubeFit& fit, const QaMeasurements& m);

}  // namespace orvane
