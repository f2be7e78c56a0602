// Fitting the tube to a QA visit: ten HVL1 measurements (40 to 148 kV), a 15-point heel profile and
// three outputs, made by the model at 3.4 mm Al and 13 degrees and fitted from 2.5 mm Al and 16
// degrees, with the committed data/MUs-OV.dat, on every core, with each emission model. The goal is
// under one second. Beside it the most measurements a fit takes (kMaxMeasurements: HVLs, a heel profile
// and outputs in about equal shares), which should end within a few seconds.
//
// Run by hand:  build/benchmarks/orvane_fit_benchmark
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tube_fit.h"

namespace orvane {
namespace {

// Adds three outputs and a heel profile at `positionsCm` (the tube's own, 1 % up and down in turn) to `m`,
// then times the fit from 2.5 mm Al and 16 degrees.
void FitWithOutputsAndHeel(benchmark::State& state, const ConditionTables& tables,
                           const FieldConditions& tube, const std::vector<double>& positionsCm,
                           QaMeasurements& m) {
  for (double kv : {60.0, 80.0, 100.0}) m.outputs.push_back({kv, kv, 100});
  HeelProfile heel{80, 100, 2, true, {}};
  const std::vector<double> kerma = ModelHeel(tables, tube, 100, positionsCm);
  for (size_t i = 0; i < positionsCm.size(); ++i)
    heel.points.push_back({positionsCm[i], kerma[i] * (i % 2 ? 1.01 : 0.99)});
  m.heel = heel;
  const FieldConditions typed{80, 16.0, 2.5, 0.0, 0.0, tube.model};
  for (auto _ : state) {
    const TubeFit fit = FitTube(tables, m, typed);
    benchmark::DoNotOptimize(fit.inherentMm);
  }
}

void BM_FitTenHvlsAndFifteenPointHeel(benchmark::State& state, EmissionModel model) {
  auto tables = std::make_unique<ConditionTables>();
  ReadConditionTables(*tables, std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat");
  const FieldConditions tube{80, 13.0, 3.4, 0.0, 0.0, model};
  QaMeasurements m;
  for (double kv : {40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0, 120.0, 140.0, 148.0}) {
    FieldConditions c = tube;
    c.kv = kv;
    m.hvls.push_back({kv, ModelHvlMm(*tables, c) * (kv > 90 ? 1.02 : 0.99), 0});
  }
  std::vector<double> positions;
  for (int i = -7; i <= 7; ++i) positions.push_back(2.0 * i);
  FitWithOutputsAndHeel(state, *tables, tube, positions, m);
}
// As many HVLs (40..148 kV) as heel points (across the field), three outputs, kMaxMeasurements in all.
void BM_FitTheMostMeasurements(benchmark::State& state, EmissionModel model) {
  auto tables = std::make_unique<ConditionTables>();
  ReadConditionTables(*tables, std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat");
  const FieldConditions tube{80, 13.0, 3.4, 0.0, 0.0, model};
  const int hvls = (kMaxMeasurements - 3) / 2, points = kMaxMeasurements - 3 - hvls;
  QaMeasurements m;
  for (int i = 0; i < hvls; ++i) {
    FieldConditions c = tube;
    c.kv = 40 + 108.0 * i / (hvls - 1);
    m.hvls.push_back({c.kv, ModelHvlMm(*tables, c) * (i % 2 ? 1.01 : 0.99), 0});
  }
  std::vector<double> positions;
  for (int i = 0; i < points; ++i) positions.push_back(-14.5 + 29.0 * i / (points - 1));
  FitWithOutputsAndHeel(state, *tables, tube, positions, m);
}
BENCHMARK_CAPTURE(BM_FitTheMostMeasurements, tucker, EmissionModel::kTucker)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_CAPTURE(BM_FitTenHvlsAndFifteenPointHeel, tucker, EmissionModel::kTucker)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_FitTenHvlsAndFifteenPointHeel, nist, EmissionModel::kNist)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
