#include "run.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "beam_axis_summary.h"
#include "beam_spectrum.h"
#include "field_calculation.h"
#include "field_from_inputs.h"
#include "field_result.h"
#include "file_error.h"
#include "language.h"
#include "model_choice.h"
#include "parallel_columns.h"
#include "run_lock.h"
#include "run_parameters.h"
#include "text_file.h"

namespace orvane {
namespace {

// clang-format off
constexpr Bilingual kStartLines[] = {
    {" ", " "},
    {" ", " "},
    {" ", " "},
    {"         ---     計算を開始しました    ---", "         ---    The calculation has started    ---"},
    {" ", " "},
    {"         ---  しばらくお待ちください   ---", "         ---          Please wait          ---"},
    {" ", " "},
};
constexpr Bilingual kEndLines[] = {
    {"         ---     計算が終了しました    ---", "         ---   The calculation has finished    ---"},
    {" ", " "},
    {"         ---    Enter を押して下さい   ---", "         ---         Press Enter           ---"},
};
// clang-format on
constexpr const char* kGoodbye = "Stop - Program terminated.";

// An input file's text as the run read it, to tell whether it is still there unchanged at the end.
struct InputText {
  const char* file;
  std::string text;
};

std::vector<std::string> ReadInput(InputText& input, const char* file) {
  input = {file, ReadFileText(file)};
  return SplitLines(input.text);
}

// The results are written only for the inputs now in the folder: a file replaced by hand during the
// run (the writers of the inputs wait for the run lock) is refused, and both results stay as they were.
void CheckInputsUnchanged(const InputText (&inputs)[4]) {
  for (const InputText& input : inputs) {
    std::string now;
    try {
      now = ReadFileText(input.file);
    } catch (const FileError&) {
      now.clear();
    }
    if (now != input.text)
      throw FileError(Text({"{1}: 計算の間に書き換えられたので、結果はフォルダにある入力のものになりません。"
                            "{2} と {3} は元のままです。もう一度計算してください。",
                            "{1}: was changed while the calculation ran, so the results would not belong to "
                            "the inputs now in the folder; {2} and {3} were left as they were. Start the "
                            "calculation again."},
                           {input.file, kBeamAxisSummaryFile, kFieldResultFile}));
  }
}

// The folder's emission model, read as an input (no file: the default model, and no text to compare).
EmissionModel ReadModelInput(InputText& input) {
  std::error_code error;
  if (!std::filesystem::exists(kModelChoiceFile, error)) {
    input = {kModelChoiceFile, ""};
    return physics::kDefaultEmissionModel;
  }
  const ModelChoice choice = ParseModelChoiceRevision(ReadInput(input, kModelChoiceFile), kModelChoiceFile);
  // The beam-axis spectrum beside a choice of another revision was made by that revision's physics.
  if (!choice.Current())
    throw FileError(
        StaleRevisionReason(choice, kModelChoiceFile) + " " +
        Text({"{1} はその改訂で作られました。「Ｘ線スペクトル」を押すか orvane-prepare を実行してから"
              "計算してください。",
              "{1} was made by it: press \"X-ray spectrum\" or run orvane-prepare, then calculate."},
             {kBeamSpectrumFile}));
  return choice.model;
}

// The beam-axis spectrum is the front end's for the folder's model: a choice changed after it was written
// leaves a spectrum of the other model, which the field must not be taken relative to.
void CheckSpectrumAfterChoice() {
  std::error_code error;
  const auto choiceTime = std::filesystem::last_write_time(kModelChoiceFile, error);
  if (error) return;
  const auto spectrumTime = std::filesystem::last_write_time(kBeamSpectrumFile, error);
  if (!error && choiceTime > spectrumTime)
    throw FileError(Text({"{1} が {2} より後に書かれています。ビーム軸のスペクトルは前のモデルのものです。"
                          "「Ｘ線スペクトル」を押すか orvane-prepare を実行してから計算してください。",
                          "{1} was written after {2}: the beam-axis spectrum belongs to the model chosen "
                          "before. Press \"X-ray spectrum\" or run orvane-prepare, then calculate."},
                         {kModelChoiceFile, kBeamSpectrumFile}));
}

}  // namespace

void RunEngine(std::istream& in, std::ostream& out, const RunHooks& hooks) {
  // The other cores' threads start while the files are read, so the calculation finds them running.
  StartHelperThreads(FieldThreads(0));
  // One run at a time in a folder: a second engine ends here, before it prints or writes anything.
  std::optional<RunLock> lock(RunLock::Acquire());
  for (const char* output : {kBeamAxisSummaryFile, kFieldResultFile}) RemoveStaleTemporaries(output);
  for (const Bilingual& line : kStartLines) out << Text(line) << '\n';
  out.flush();

  // Everything is read, checked and computed before either output is touched, so a run that fails
  // for any reason leaves "Beam_Axis.dat" and "Result.dat" as they were, and the pair always matches.
  InputText inputs[4];
  const AttenuationTable table =
      ParseAttenuationTableFixed(ReadInput(inputs[0], kAttenuationTableFile), kAttenuationTableFile);
  const BeamSpectrum axis = ParseBeamSpectrum(ReadInput(inputs[1], kBeamSpectrumFile), kBeamSpectrumFile);
  const RunParameters params =
      ParseRunParameters(ReadInput(inputs[2], kRunParametersFile), kRunParametersFile);
  const EmissionModel model = ReadModelInput(inputs[3]);
  CheckSpectrumAfterChoice();

  auto result = std::make_unique<FieldResult>();
  float axisHvlCm = 0;
  ComputeFieldFromInputs(table, axis, params, axisHvlCm, *result, {}, model);

  // Both results are formatted, written and flushed side by side, then replace the old ones together.
  std::optional<StagedFile> beamAxis, fieldResult;
  ForEachItem(2, FieldThreads(0), nullptr, [&](int file) {
    if (file == 0)
      beamAxis.emplace(kBeamAxisSummaryFile, FormatBeamAxisSummary(axis.relative, axis.peak, axisHvlCm));
    else
      fieldResult.emplace(kFieldResultFile, FormatFieldResult(*result));
  });
  // The front end refuses a "Result.dat" older than "Beam_Axis.dat" (a run stopped between the two),
  // and the two were written side by side, in either order: the result's time comes last.
  fieldResult->RenewTime();
  if (hooks.beforeCommit) hooks.beforeCommit();
  CheckInputsUnchanged(inputs);
  // "Beam_Axis.dat" first, so that a reader never finds a new "Result.dat" beside an old axis file.
  CommitTogether({&*beamAxis, &*fieldResult});
  // Both results are complete: the front end may load them while this console waits for Enter.
  lock.reset();

  for (const Bilingual& line : kEndLines) out << Text(line) << '\n';
  out.flush();
  std::string answer;
  std::getline(in, answer);
  out << kGoodbye << '\n';
  out.flush();
}

}  // namespace orvane
