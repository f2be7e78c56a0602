// The beam-quality window's whole path for 40 to 148 kV in steps of 1 kV: the series from the
// committed data/MUs-OV.dat on every core, the CSV, the table filled from it, the plots, and the
// window painted. The goal is under one second on the project's 2-core machine.
//
// Run by hand:  QT_QPA_PLATFORM=offscreen build/benchmarks/orvane_beam_quality_window_benchmark
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "beam_quality_window.h"
#include "condition_texts.h"

namespace orvane {
namespace {

void BM_BeamQualityWindow40To148(benchmark::State& state) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/data/MUs-OV.dat"), QStringLiteral("MUs-OV.dat"));
  const ConditionTexts conditions;  // the conditions form's defaults
  BeamQualityWindow window;
  for (auto _ : state) {
    window.Open(conditions);
    window.repaint();  // on screen: the table and the plots painted
    benchmark::DoNotOptimize(window.Table->rowCount());
  }
  state.counters["rows"] = window.Table->rowCount();
  QDir::setCurrent(previous);
}
BENCHMARK(BM_BeamQualityWindow40To148)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
