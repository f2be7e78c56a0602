// The beam-quality table for 40 to 148 kV in steps of 1 kV (the defaults of orvane-series and of the
// table window), from the committed data/MUs-OV.dat, on every core: the time from the request to
// the finished rows. The goal is under one second on the project's 2-core machine (the window's whole
// path, table and plots included, is measured by orvane_beam_quality_window_benchmark).
//
// Run by hand:  build/benchmarks/orvane_series_benchmark
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "attenuation_table.h"
#include "beam_quality.h"

namespace orvane {
namespace {

void BM_Series40To148(benchmark::State& state) {
  const std::string tablePath = std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat";
  const AttenuationTable table = ReadAttenuationTableFixed(tablePath);
  const AttenuationTableOf<double> free = ReadAttenuationTableFree(tablePath);
  const ModelTable tables = ReadAttenuationTableFree(tablePath);
  std::vector<double> kvs;
  for (int kv = 40; kv <= 148; ++kv) kvs.push_back(kv);
  const FieldConditions conditions;  // the conditions form's defaults
  for (auto _ : state) {
    const std::vector<BeamQualityRow> rows = BeamQualitySeries(table, tables, conditions, kvs);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["voltages"] = static_cast<double>(kvs.size());
}
BENCHMARK(BM_Series40To148)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace orvane

BENCHMARK_MAIN();
