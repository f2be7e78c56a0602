#include "loaded_run.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "beam_spectrum.h"
#include "file_error.h"
#include "language.h"
#include "run_lock.h"
#include "text_file.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// What a refusal says happened and what to do, worded for each Advice.
struct RefusalWords {
  Bilingual calculateAgain;
  Bilingual stillRunning;  // {1} the lock file, {2} the result file
  Bilingual inputNewer;    // {1} an input, {2} a result, {3} calculateAgain
};

constexpr RefusalWords kWords[] = {
    {{"「照射野内分布の計算」を押して計算し直し、コンソールに「計算が終了しました」と出てから"
      "「計算結果の表示」を押してください。",
      "Press \"Calculate field\" to calculate again, wait until its console says \"The calculation has "
      "finished\", "
      "then press \"Show results\"."},
     {"このフォルダでは Orvane-Calc がまだ計算中です（{1} があります）。{2} はまだできていません。"
      "コンソールに「計算が終了しました」と出てから、もう一度「計算結果の表示」を押してください。",
      "Orvane-Calc is still calculating in this folder (it holds {1}), so {2} is not complete "
      "yet. Wait until its console says \"The calculation has finished\", then press \"Show "
      "results\" again."},
     {"{1} が {2} より後に書かれています（「Ｘ線スペクトル」がもう一度押されたか、前回の計算が"
      "終わらなかったためです）。計算結果は別の条件のものです。{3}",
      "{1} was written after {2} (\"X-ray spectrum\" was pressed again, or the last "
      "calculation did not finish): the results were computed for other conditions. {3}"}},
    {{"このフォルダで orvane-prepare（条件を付けて）と Orvane-Calc を順に実行して計算し直し、"
      "Orvane-Calc が終わってから、もう一度試してください。",
      "Calculate again: run orvane-prepare (with the conditions) and then Orvane-Calc in this folder, and "
      "try "
      "again once Orvane-Calc has ended."},
     {"このフォルダでは Orvane-Calc がまだ計算中です（{1} があります）。{2} はまだできていません。"
      "Orvane-Calc が終わってから、もう一度試してください。",
      "Orvane-Calc is still calculating in this folder (it holds {1}), so {2} is not complete "
      "yet. Wait until Orvane-Calc has ended, then try again."},
     {"{1} が {2} より後に書かれています（条件が書き直されたか、前回の計算が終わらなかったためです）。"
      "計算結果は別の条件のものです。{3}",
      "{1} was written after {2} (the conditions were written again, or the last calculation did not "
      "finish): the results were computed for other conditions. {3}"}},
};

// `file` in `folder`; the bare name in the current folder, so messages read as they always have.
std::string InFolder(const std::string& folder, const char* file) {
  return folder == "." ? std::string(file) : (fs::path(folder) / file).string();
}

// When `file` was written; nullopt when it is missing. Throws FileError when it is something other than a
// file (a device's time says nothing of a run).
std::optional<fs::file_time_type> WriteTime(const std::string& folder, const char* file) {
  if (const std::string problem = NotAFileProblem(InFolder(folder, file)); !problem.empty())
    throw FileError(std::string(file) + ": " + problem);
  std::error_code missing;
  const auto time = fs::last_write_time(InFolder(folder, file), missing);
  if (missing) return std::nullopt;
  return time;
}

// The results must have been computed from the inputs now in the folder, by a run that has ended.
void CheckResultsAreCurrent(const std::string& folder, Advice advice) {
  const RefusalWords& words = kWords[static_cast<int>(advice)];
  const std::string_view calculateAgain = Text(words.calculateAgain);
  if (IsRunInProgress(folder)) throw FileError(Text(words.stillRunning, {kRunLockFile, kFieldResultFile}));
  const auto resultTime = WriteTime(folder, kFieldResultFile);
  if (!resultTime)
    throw FileError(Text({"{1}: ファイルを開けません（ここではまだ計算が終わっていません）。{2}",
                          "{1}: cannot open file (no calculation has finished here yet). {2}"},
                         {kFieldResultFile, calculateAgain}));
  const auto axisTime = WriteTime(folder, kBeamAxisSummaryFile);
  for (const char* input : {kRunParametersFile, kBeamSpectrumFile, kModelChoiceFile}) {
    const auto inputTime = WriteTime(folder, input);
    if (!inputTime)
      continue;  // a missing "B2F.dat" is reported when it is read; no choice is the first model
    for (const auto& [output, outputTime] :
         {std::pair{kFieldResultFile, resultTime}, std::pair{kBeamAxisSummaryFile, axisTime}}) {
      if (outputTime && *inputTime > *outputTime)
        throw FileError(Text(words.inputNewer, {input, output, calculateAgain}));
    }
  }
  if (axisTime && *axisTime > *resultTime)
    throw FileError(Text({"{1} が {2} より古くなっています。計算が終わる前に止まりました。{3}",
                          "{1} is older than {2}: the calculation stopped before it had finished. {3}"},
                         {kFieldResultFile, kBeamAxisSummaryFile, calculateAgain}));
}

}  // namespace

void ReadRun(LoadedRun& run, const std::string& folder, Advice advice) {
  CheckResultsAreCurrent(folder, advice);
  try {
    // Results of a model whose physics has changed since are not the present model's.
    const ModelChoice choice = ReadModelChoiceRevision(InFolder(folder, kModelChoiceFile));
    if (!choice.Current()) throw FileError(StaleRevisionReason(choice, kModelChoiceFile));
    run.conditions = ReadRunParametersFree(InFolder(folder, kRunParametersFile));
    run.result = ReadFieldResult(InFolder(folder, kFieldResultFile));
    run.axis = ReadBeamAxisSummary(InFolder(folder, kBeamAxisSummaryFile));
    run.model = choice.model;
  } catch (const FileError& damaged) {
    // A missing or damaged file: these results cannot be shown, a new calculation writes them again.
    throw FileError(Text({"{1}\nこの計算結果は使えません。{2}", "{1}\nThese results cannot be used. {2}"},
                         {damaged.what(), Text(kWords[static_cast<int>(advice)].calculateAgain)}));
  }
  CheckResultsAreCurrent(folder,
                         advice);  // an engine started while the files were read may have replaced some
}

}  // namespace orvane
