// The second emission model against the first at 148 kV, 10 degrees, 2.5 + 1.0 mm Al, 0.2 mm Cu:
//  - a live change: the conditions prepared (beam-axis spectrum) and the whole field computed in memory,
//    as the live window's render thread does for each changed box;
//  - the whole Orvane-Calc process in a folder whose model choice names the model.
// The two models are timed in alternating rounds, so that both meet the machine at the same speed; the
// ratio second/first is the median of the rounds' ratios. Goal: at most 1.05.
//
// Run by hand after a build:  build/benchmarks/orvane_emission_model_benchmark
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "condition_texts.h"
#include "conditions_field.h"
#include "field_from_inputs.h"
#include "model_choice.h"
#include "spectrum_model.h"

namespace {

using namespace orvane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median of `runs` live changes: each moves the added aluminium by 0.01 mm, so each is a new field.
double LiveChangeMs(const ConditionTables& tables, EmissionModel model, int runs) {
  auto result = std::make_unique<FieldResult>();
  std::vector<double> ms;
  for (int k = 0; k < runs; ++k) {
    const FieldConditions c{148, 10, 2.5, 1.0 + (k % 2) * 0.01, 0.2, model};
    const Clock::time_point start = Clock::now();
    const PreparedConditions p = PrepareConditions(tables, c);
    float axisHvlCm = 0;
    ComputeFieldFromInputs(tables.engine, p.inputs.axis, p.inputs.params, axisHvlCm, *result, {}, model);
    ms.push_back(MsSince(start));
  }
  return Median(ms);
}

// The folder `dir` prepared as orvane-prepare --model does.
void PrepareFolder(const fs::path& dir, EmissionModel model) {
  fs::create_directories(dir);
  fs::copy_file(ORVANE_SOURCE_DIR "/data/MUs-OV.dat", dir / "MUs-OV.dat",
                fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  WriteModelChoice(kModelChoiceFile, model);
  auto module = std::make_unique<Module1>();
  ReadAttenuationTable(*module);
  ConditionTexts boxes("148", "10", "2.5", "1.0", "0.2");
  ComputeBeamAxisSpectrum(*module, boxes, model);
  fs::current_path(previous);
}

// The median of `runs` engine processes in `dir`, standard input at its end, output discarded.
double EngineProcessMs(const fs::path& dir, int runs) {
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = ORVANE_ENGINE;
  char* const arguments[] = {program, nullptr};
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  std::vector<double> ms;
  for (int k = 0; k < runs; ++k) {
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program, &quiet, nullptr, arguments, environ) == 0) waitpid(pid, &status, 0);
    ms.push_back(MsSince(start));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::printf("Orvane-Calc failed (status %d)\n", status);
  }
  fs::current_path(previous);
  posix_spawn_file_actions_destroy(&quiet);
  return Median(ms);
}

struct Comparison {
  double tuckerMs = 0, nistMs = 0, ratio = 0;
};

template <typename Time>
Comparison Compare(const char* what, int rounds, Time time) {
  std::vector<double> tucker, nist, ratios;
  for (int k = 0; k < rounds; ++k) {
    tucker.push_back(time(EmissionModel::kTucker));
    nist.push_back(time(EmissionModel::kNist));
    ratios.push_back(nist.back() / tucker.back());
    std::printf("  %s round %d: tucker %.1f ms, nist %.1f ms, ratio %.3f\n", what, k + 1, tucker.back(),
                nist.back(), ratios.back());
    std::fflush(stdout);
  }
  return {Median(tucker), Median(nist), Median(ratios)};
}

}  // namespace

int main() {
  ConditionTables tables;
  ReadConditionTables(tables, ORVANE_SOURCE_DIR "/data/MUs-OV.dat");
  const fs::path work = fs::temp_directory_path() / ("orvane-model-benchmark-" + std::to_string(getpid()));
  PrepareFolder(work / "tucker", EmissionModel::kTucker);
  PrepareFolder(work / "nist", EmissionModel::kNist);

  const Comparison live =
      Compare("live change", 7, [&](EmissionModel m) { return LiveChangeMs(tables, m, 9); });
  const Comparison process = Compare("engine process", 7, [&](EmissionModel m) {
    return EngineProcessMs(work / std::string(physics::ModelName(m)), 9);
  });
  fs::remove_all(work);

  std::printf("148 kV, 10 deg, 2.5 + 1.0 mm Al, 0.2 mm Cu (medians):\n");
  std::printf("  live change:    tucker %7.1f ms, nist %7.1f ms, ratio %.3f\n", live.tuckerMs, live.nistMs,
              live.ratio);
  std::printf("  engine process: tucker %7.1f ms, nist %7.1f ms, ratio %.3f\n", process.tuckerMs,
              process.nistMs, process.ratio);
  const bool met = live.ratio <= 1.05 && process.ratio <= 1.05;
  std::printf("%s\n", met ? "goal met: the second model within 1.05 x of the first"
                          : "NOT MET: the second model costs more than 1.05 x the first");
  return met ? 0 : 1;
}
