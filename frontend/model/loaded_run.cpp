#include "loaded_run.h"

#include <filesystem>
#include <string>

#include "file_error.h"

namespace orvane {

namespace {

// The engine writes "Beam_Axis.dat" before its long calculation and "Result.dat" at its end, each
// replaced as a whole. A "Result.dat" older than "Beam_Axis.dat" belongs to an earlier run: the
// engine is still calculating, or stopped before it had finished.
void CheckResultIsCurrent() {
  namespace fs = std::filesystem;
  std::error_code missing;
  const auto resultTime = fs::last_write_time(kFieldResultFile, missing);
  if (missing)
    throw FileError(std::string(kFieldResultFile) +
                    ": cannot open file (no calculation has finished here yet)");
  const auto axisTime = fs::last_write_time(kBeamAxisSummaryFile, missing);
  if (!missing && axisTime > resultTime)
    throw FileError(std::string(kFieldResultFile) + " is older than " + kBeamAxisSummaryFile +
                    ": the calculation is still running or stopped before it had finished. Wait until its "
                    "console says it has finished.");
}

}  // namespace

void ReadRun(LoadedRun& run) {
  CheckResultIsCurrent();
  run.conditions = ReadRunParametersFree(kRunParametersFile);
  run.result = ReadFieldResult(kFieldResultFile);
  run.axis = ReadBeamAxisSummary(kBeamAxisSummaryFile);
}

}  // namespace orvane
