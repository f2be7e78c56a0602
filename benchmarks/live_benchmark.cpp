// The live window's speed and the engine process's, side by side:
//  - from a changed condition to the repainted map (the median of many changes), at
//    148 kV, 10 degrees, 2.5 mm + 1.0 mm Al, 0.2 mm Cu and at the defaults (100 kV, 16 degrees,
//    2.5 mm + 1.0 mm Al): the live window with its render thread, offscreen;
//  - the whole Orvane-Calc process at 148 kV (start, read, compute, write, end) against the plain
//    literal field calculation of the same inputs, and their ratio. The two are timed in rounds, one plain
//    calculation and then a run of processes, so that both meet the machine at the same speed (a virtual
//    machine's speed drifts from minute to minute); the ratio is the median of the rounds' ratios.
// Each change moves the added aluminium by 0.01 mm and back, so every request is a new field.
//
// Run by hand after a build:  QT_QPA_PLATFORM=offscreen build/benchmarks/orvane_live_benchmark
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "beam_spectrum.h"
#include "condition_texts.h"
#include "field_calculation.h"
#include "half_value_layer.h"
#include "live_window.h"
#include "plain_field_calculation.h"
#include "run_parameters.h"
#include "spectrum_model.h"

namespace {

using namespace orvane;

// CPU time of this process (all threads) or of its ended children, in ms.
double CpuMs(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from each change of a box to the map repainted with its field.
double LatencyMs(LiveWindow& window, const LiveConditions& c, int changes, double& cpuMsPerChange) {
  const double values[] = {c.kv, c.angleDegrees, c.inherentMm, c.addedAlMm, c.addedCuMm};
  for (int n = 0; n < 5; ++n) window.Box[n]->setValue(values[n]);
  while (window.ShownSerial() != window.RequestedSerial())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::vector<double> ms;
  const double cpuBefore = CpuMs(RUSAGE_SELF);
  for (int k = 0; k < changes; ++k) {
    QElapsedTimer timer;
    timer.start();
    window.Box[3]->setValue(c.addedAlMm + (k % 2 == 0 ? 0.01 : 0.0));
    while (window.ShownSerial() != window.RequestedSerial())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.Map->repaint();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  cpuMsPerChange = (CpuMs(RUSAGE_SELF) - cpuBefore) / changes;
  return Median(ms);
}

// Prepares the folder as "Ｘ線スペクトル" does for 148 kV, 10 degrees, 2.5 + 1.0 mm Al, 0.2 mm Cu.
void Prepare148(Module1& module) {
  QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/data/MUs-OV.dat"), QStringLiteral("MUs-OV.dat"));
  ConditionTexts boxes("148", "10", "2.5", "1.0", "0.2");
  ReadAttenuationTable(module);
  ComputeBeamAxisSpectrum(module, boxes);
}

// The whole engine process, spawned as a shell would start it: standard input at its end (which ends the
// wait for Enter), output discarded. The process is waited for directly, so no event loop is timed.
double EngineProcessMs(int runs, double& cpuMsPerRun) {
  std::vector<double> ms;
  const double cpuBefore = CpuMs(RUSAGE_CHILDREN);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = ORVANE_ENGINE;
  char* const arguments[] = {program, nullptr};
  for (int k = 0; k < runs; ++k) {
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program, &quiet, nullptr, arguments, environ) == 0) waitpid(pid, &status, 0);
    ms.push_back(timer.nsecsElapsed() / 1e6);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::printf("Orvane-Calc failed (status %d)\n", status);
  }
  posix_spawn_file_actions_destroy(&quiet);
  cpuMsPerRun = (CpuMs(RUSAGE_CHILDREN) - cpuBefore) / runs;
  return Median(ms);
}

double PlainMs(int runs) {  // the median of `runs`
  const AttenuationTable table = ReadAttenuationTableFixed(kAttenuationTableFile);
  const BeamSpectrum axis = ReadBeamSpectrum(kBeamSpectrumFile);
  const RunParameters params = ReadRunParameters(kRunParametersFile);
  const float axisHvlCm =
      HalfValueLayer(axis.relative, std::min(BeamAxisUpperBin(axis.relative), kBins), table).value_or(0);
  auto result = std::make_unique<FieldResult>();
  std::vector<double> ms;
  for (int k = 0; k < runs; ++k) {
    QElapsedTimer timer;
    timer.start();
    plain::ComputeField(table, params, axis, axisHvlCm, *result);
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  return Median(ms);
}

struct EngineAgainstPlain {
  double plainMs = 0, processMs = 0, processCpuMs = 0, ratio = 0;
};

EngineAgainstPlain TimeEngineAgainstPlain(int rounds, int processRuns) {
  std::vector<double> plain, process, ratios;
  EngineAgainstPlain result;
  for (int k = 0; k < rounds; ++k) {
    plain.push_back(PlainMs(1));
    double cpuMs = 0;
    process.push_back(EngineProcessMs(processRuns, cpuMs));
    ratios.push_back(plain.back() / process.back());
    result.processCpuMs += cpuMs / rounds;
    std::printf("  round %d: plain %.0f ms, process %.1f ms (median of %d), ratio %.0f x\n", k + 1,
                plain.back(), process.back(), processRuns, ratios.back());
    std::fflush(stdout);
  }
  result.plainMs = Median(plain);
  result.processMs = Median(process);
  result.ratio = Median(ratios);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  auto module = std::make_unique<Module1>();
  Prepare148(*module);
  std::printf("threads: %d\n", FieldThreads(0));
  std::fflush(stdout);
  // The engine against the plain calculation first, before the window: each is timed alone, as the
  // programs they stand for.
  const bool latencyOnly = argc > 1 && std::string(argv[1]) == "--latency-only";
  const EngineAgainstPlain engine = latencyOnly ? EngineAgainstPlain{} : TimeEngineAgainstPlain(5, 21);

  QApplication app(argc, argv);
  double heavyCpuMs = 0, defaultCpuMs = 0;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  const LiveConditions heavy{148, 10, 2.5, 1.0, 0.2};
  const LiveConditions defaults{100, 16, 2.5, 1.0, 0};
  const double heavyMs = LatencyMs(window, heavy, 41, heavyCpuMs);
  const double defaultMs = LatencyMs(window, defaults, 41, defaultCpuMs);
  window.close();
  const double ratio = engine.ratio;

  std::printf("changed condition to repainted map (median; CPU of all threads per change):\n");
  std::printf("  148 kV, 10 deg, 2.5 + 1.0 mm Al, 0.2 mm Cu: %7.1f ms  (CPU %5.1f ms)  goal <= 50 ms\n",
              heavyMs, heavyCpuMs);
  std::printf("  defaults 100 kV, 16 deg, 2.5 + 1.0 mm Al:   %7.1f ms  (CPU %5.1f ms)  goal <= 20 ms\n",
              defaultMs, defaultCpuMs);
  std::printf("Orvane-Calc process at 148 kV: %.1f ms (CPU %.1f ms); plain literal calculation: %.0f ms\n",
              engine.processMs, engine.processCpuMs, engine.plainMs);
  std::printf("  ratio %.0f x (median of the rounds)  goal >= 150 x\n", ratio);
  double load[3] = {0, 0, 0};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(f);
  }
  std::printf("machine load average while measuring: %.2f (1 min), on %d cores\n", load[0], FieldThreads(0));
  const bool met = heavyMs <= 50 && defaultMs <= 20 && ratio >= 150;
  std::printf("%s\n", met ? "all three goals met" : "NOT MET: at least one goal");
  return met ? 0 : 1;
}
