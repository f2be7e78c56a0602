// orvane.field from Python against the engine's in-process field calculation, in one process:
//   148 kV, 10 degrees, 2.5 mm inherent, 1.0 mm Al, 0.2 mm Cu.
// The C++ side is the field benchmark's fast calculation (inputs prepared once, as there); the Python
// side is the whole call from an embedded interpreter: conditions, beam-axis spectrum and HVL, the
// field, and the arrays handed to NumPy. The two are timed alternately in rounds, so that both meet
// the machine at the same speed; the ratio is the median of the rounds (goal: at most 1.2).
// Then a sweep of 100 conditions (40 to 148 kV in 12 kV steps, 10 to 19 degrees) is timed from Python.
//
// Run by hand:  build/benchmarks/orvane_python_benchmark
#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "field_calculation.h"
#include "field_fixture.h"
#include "field_result.h"

namespace py = pybind11;

namespace orvane {
namespace {

const RunParameters kHeavy = test::Conditions(148.0f, 10.0f, 0.25f, 0.1f, 0.02f);

struct Inputs {
  AttenuationTable table;
  test::Axis axis;
  py::object field;  // orvane.field
};
Inputs* inputs = nullptr;

void Cpp(benchmark::State& state) {
  auto result = std::make_unique<FieldResult>();
  for (auto _ : state) {
    ComputeField(inputs->table, kHeavy, inputs->axis.spectrum, inputs->axis.hvlCm, *result);
    benchmark::DoNotOptimize(result->grid[3][76][1]);
  }
}

void Python(benchmark::State& state) {
  for (auto _ : state) {
    py::object f = inputs->field(148, 10, 2.5, 1.0, 0.2);
    benchmark::DoNotOptimize(f.ptr());
  }
}

// Keeps the mean real time of every run, in order.
class RoundsReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double seconds = run.GetAdjustedRealTime() / 1e3;
      (run.run_name.function_name.rfind("Cpp", 0) == 0 ? cpp : python).push_back(seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<double> cpp, python;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  using namespace orvane;
  benchmark::Initialize(&argc, argv);
  py::scoped_interpreter python;
  py::module_::import("sys").attr("path").attr("insert")(0, ORVANE_PYTHON_DIR);
  const py::module_ orvane = py::module_::import("orvane");

  auto in = std::make_unique<Inputs>();  // released before the interpreter ends
  in->table = test::CommittedTable();
  in->axis = test::AxisFromEngineModel(in->table, kHeavy);
  in->field = orvane.attr("field");
  inputs = in.get();

  constexpr int kRounds = 5;
  for (int round = 1; round <= kRounds; ++round) {
    const std::string suffix = "/148kV_10deg_Cu0.2mm/round" + std::to_string(round);
    benchmark::RegisterBenchmark(("Cpp" + suffix).c_str(), Cpp)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Python" + suffix).c_str(), Python)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->UseRealTime();
  }
  RoundsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::vector<double> ratios;
  for (size_t n = 0; n < std::min(reporter.cpp.size(), reporter.python.size()); ++n)
    ratios.push_back(reporter.python[n] / reporter.cpp[n]);
  std::printf(
      "148 kV field: C++ %.2f ms, Python %.2f ms (medians); ratio %.2f (median of %zu rounds, goal <= 1.2)\n",
      Median(reporter.cpp) * 1e3, Median(reporter.python) * 1e3, Median(ratios), ratios.size());

  std::fflush(stdout);
  // 100 conditions from Python, as a script would sweep them.
  py::dict scope;
  scope["orvane"] = orvane;
  py::exec(R"py(
import time
start = time.perf_counter()
fields = [orvane.field(kv=kv, angle=angle) for kv in range(40, 149, 12) for angle in range(10, 20)]
seconds = time.perf_counter() - start
print(f"sweep of {len(fields)} conditions from Python: {seconds:.2f} s ({seconds / len(fields) * 1e3:.1f} ms each)")
)py",
           scope);
  benchmark::Shutdown();
  return 0;
}
