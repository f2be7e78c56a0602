/*
 * Reads one finished engine run from the working folder: the run conditions, the field result and
 * the beam-axis summary. Before reading, file write times must show that the results are newer
 * than the inputs, and no calculation may hold the folder's run lock. The same check runs again
 * after reading. Every refusal is a FileError that names the file and tells the user how to
 * calculate again.
 */
#include "loaded_run.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "beam_spectrum.h"
#include "file_error.h"
#include "run_lock.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCalculateAgain =
    "Press \"照射野内分布の計算\" to calculate again, wait until its console says \"計算が終了しました\", "
    "then press \"計算結果の表示\".";

// The error_code overload reports a missing or unreadable file as nullopt instead of throwing.
std::optional<fs::file_time_type> WriteTime(const char* file) {
  std::error_code missing;
  const auto time = fs::last_write_time(file, missing);
  if (missing) return std::nullopt;
  return time;
}

// The results must have been computed from the inputs now in the folder, by a run that has ended.
void CheckResultsAreCurrent() {
  if (IsRunInProgress())
    throw FileError("Orvane-Calc is still calculating in this folder (it holds " + std::string(kRunLockFile) +
                    "), so " + kFieldResultFile +
                    " is not complete yet. Wait until its console says \"計算が終了しました\", then press "
                    "\"計算結果の表示\" again.");
  const auto resultTime = WriteTime(kFieldResultFile);
  if (!resultTime)
    throw FileError(std::string(kFieldResultFile) +
                    ": cannot open file (no calculation has finished here yet). " + kCalculateAgain);
  const auto axisTime = WriteTime(kBeamAxisSummaryFile);
  // Each input that exists must not be newer than either output whose time is known. For example,
  // if "B2F.dat" was written at t=10 and "Result.dat" at t=9, the load is refused.
  for (const char* input : {kRunParametersFile, kBeamSpectrumFile}) {
    const auto inputTime = WriteTime(input);
    if (!inputTime) continue;  // a missing "B2F.dat" is reported when it is read
    for (const auto& [output, outputTime] :
         {std::pair{kFieldResultFile, resultTime}, std::pair{kBeamAxisSummaryFile, axisTime}}) {
      if (outputTime && *inputTime > *outputTime)
        throw FileError(
            std::string(input) + " was written after " + output +
            " (\"Ｘ線スペクトル\" was pressed again, or the last calculation did not finish): the "
            "results were computed for other conditions. " +
            kCalculateAgain);
    }
  }
  // resultTime is known here because of the test above. An axis summary newer than the field
  // result means the run wrote its axis file and then stopped.
  if (axisTime && *axisTime > *resultTime)
    throw FileError(std::string(kFieldResultFile) + " is older than " + kBeamAxisSummaryFile +
                    ": the calculation stopped before it had finished. " + kCalculateAgain);
}

}  // namespace

void ReadRun(LoadedRun& run) {
  CheckResultsAreCurrent();
  run.conditions = ReadRunParametersFree(kRunParametersFile);
  run.result = ReadFieldResult(kFieldResultFile);
  run.axis = ReadBeamAxisSummary(kBeamAxisSummaryFile);
  CheckResultsAreCurrent();  // an engine started while the files were read may have replaced some
}

}  // namespace orvane
