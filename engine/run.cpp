#include "run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "attenuation_table.h"
#include "beam_axis_summary.h"
#include "beam_spectrum.h"
#include "field_calculation.h"
#include "field_checks.h"
#include "field_result.h"
#include "half_value_layer.h"
#include "run_lock.h"
#include "run_parameters.h"
#include "text_file.h"

namespace orvane {
namespace {

// clang-format off
constexpr const char* kStartLines[] = {
    " ",
    " ",
    " ",
    "         ---     計算を開始しました    ---",
    " ",
    "         ---  しばらくお待ちください   ---",
    " ",
};
// clang-format on
constexpr const char* kEndLines[] = {
    "         ---     計算が終了しました    ---",
    " ",
    "         ---    Enter を押して下さい   ---",
};
constexpr const char* kGoodbye = "Stop - Program terminated.";

// The beam-axis spectrum gives no AxisHvl: say why (nothing has been written yet).
[[noreturn]] void ThrowAxisHvlFault(int upperBin, HvlFault fault) {
  const std::string file = kBeamSpectrumFile;
  if (upperBin == 0)
    throw std::runtime_error(file +
                             ": every spectrum value (lines 1 to 300) is 0, so the beam axis has no "
                             "half-value layer");
  if (fault == HvlFault::kNoWeight)
    throw std::runtime_error(file +
                             ": the beam-axis spectrum has no air-kerma weight above 10 keV (bins 21 "
                             "to 300), so it has no half-value layer");
  throw std::runtime_error(file + ": the beam-axis spectrum is not halved by " +
                           std::to_string(std::lround(kHvlMaxSteps * kHvlStepCm)) +
                           " cm of aluminium, so it has no half-value layer");
}

}  // namespace

void RunEngine(std::istream& in, std::ostream& out) {
  // One run at a time in a folder: a second engine ends here, before it prints or writes anything.
  std::optional<RunLock> lock(RunLock::Acquire());
  for (const char* output : {kBeamAxisSummaryFile, kFieldResultFile}) RemoveStaleTemporaries(output);
  for (const char* line : kStartLines) out << line << '\n';
  out.flush();

  // Everything is read, checked and computed before either output is touched, so a run that fails
  // for any reason leaves "Beam_Axis.dat" and "Result.dat" as they were, and the pair always matches.
  const AttenuationTable table = ReadAttenuationTableFixed(kAttenuationTableFile);
  const BeamSpectrum axis = ReadBeamSpectrum(kBeamSpectrumFile);
  const RunParameters params = ReadRunParameters(kRunParametersFile);
  CheckConditions(params);

  const int upperBin = std::min(BeamAxisUpperBin(axis.relative), kBins);
  HvlFault fault = HvlFault::kNone;
  const std::optional<float> axisHvlCm = HalfValueLayer(axis.relative, upperBin, table, &fault);
  if (!axisHvlCm) ThrowAxisHvlFault(upperBin, fault);
  CheckReferences(axis, *axisHvlCm);

  auto result = std::make_unique<FieldResult>();
  ComputeField(table, params, axis, *axisHvlCm, *result);
  CheckPointHalfValueLayers(*result);

  StagedFile beamAxis(kBeamAxisSummaryFile, FormatBeamAxisSummary(axis.relative, axis.peak, *axisHvlCm));
  StagedFile fieldResult(kFieldResultFile, FormatFieldResult(*result));
  // "Beam_Axis.dat" first: the front end refuses a "Result.dat" older than it.
  CommitTogether({&beamAxis, &fieldResult});
  // Both results are complete: the front end may load them while this console waits for Enter.
  lock.reset();

  for (const char* line : kEndLines) out << line << '\n';
  out.flush();
  std::string answer;
  std::getline(in, answer);
  out << kGoodbye << '\n';
  out.flush();
}

}  // namespace orvane
