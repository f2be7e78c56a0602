#include "module1.h"

#include "attenuation_table.h"

namespace orvane {

void ReadAttenuationTable(Module1& m) {
  // The whole table is read (and may throw) before anything in `m` changes.
  const AttenuationTableOf<double> table = ReadAttenuationTableFree(kAttenuationTableFile);
  m.MuTarget = table.muTarget;
  m.MuAl = table.muAl;
  m.MuCu = table.muCu;
  m.MuEnAir = table.muEnAir;
}

void RecordPointSpectrum(Module1& m) {
  PointSpectrum& point = m.PointSpectra.emplace_back();
  point.xMm = kMmPerCm * m.PointX;
  point.yMm = kMmPerCm * m.PointY;
  for (int bin = 1; bin <= kBins; ++bin) point.relative[bin] = PointCurveValue(m, bin);
}

}  // namespace orvane
