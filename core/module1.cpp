#include "module1.h"

#include <exception>

#include "attenuation_table.h"
#include "run_parameters.h"

namespace orvane {

void ReadAttenuationTable(Module1& m) {
  // The whole table is read (and may throw) before anything in `m` changes.
  m.Table = ReadAttenuationTableFree(kAttenuationTableFile);
}

bool SameRunConditions(const RunParametersOf<double>& a, const RunParametersOf<double>& b) {
  try {
    return FormatRunParameters(a) == FormatRunParameters(b);
  } catch (const std::exception&) {
    return false;  // a value no file could hold is no run's
  }
}

const PointSpectrum& RecordPointSpectrum(Module1& m, double xMm, double yMm,
                                         const RunParametersOf<double>& conditions) {
  PointSpectrum& point = m.PointSpectra.emplace_back();
  point.xMm = xMm;
  point.yMm = yMm;
  point.conditions = conditions;
  for (int bin = 1; bin <= kBins; ++bin) point.relative[bin] = PointCurveValue(m, bin);
  return point;
}

}  // namespace orvane
