#include "model_choice.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "file_error.h"
#include "language.h"
#include "run_lock.h"
#include "text_file.h"

namespace orvane {
namespace {

constexpr std::string_view kKey = "model";
constexpr std::string_view kRevisionKey = "revision";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The value of a "key = value" line, nullopt when the line has another key.
std::optional<std::string_view> ValueOfLine(std::string_view line, std::string_view key) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != key) return std::nullopt;
  return Trimmed(line.substr(equals + 1));
}

// The value of a "model = name" line, nullopt when the line is anything else.
std::optional<EmissionModel> ModelOfLine(std::string_view line) {
  const std::optional<std::string_view> name = ValueOfLine(line, kKey);
  return name ? physics::ModelNamed(*name) : std::nullopt;
}

// The value of a "revision = N" line (N = 1, 2, ... in decimal digits), nullopt for anything else.
std::optional<int> RevisionOfLine(std::string_view line) {
  const std::optional<std::string_view> digits = ValueOfLine(line, kRevisionKey);
  if (!digits || digits->empty() || digits->size() > 6 || digits->front() == '0') return std::nullopt;
  int revision = 0;
  for (char c : *digits) {
    if (c < '0' || c > '9') return std::nullopt;
    revision = revision * 10 + (c - '0');
  }
  return revision;
}

}  // namespace

std::string FormatModelChoice(EmissionModel model) {
  std::string text(kKey);
  text.append(" = ").append(physics::ModelName(model)).append(kLineEnd);
  text.append(kRevisionKey).append(" = ").append(std::to_string(ModelRevision(model))).append(kLineEnd);
  return text;
}

void WriteModelChoice(const std::string& path, EmissionModel model) {
  WriteFileAtomically(path, FormatModelChoice(model));
}

bool ChoiceIs(EmissionModel model, const std::string& path) {
  try {
    const ModelChoice choice = ReadModelChoiceRevision(path);
    return choice.model == model && choice.Current();
  } catch (const FileError&) {
    return false;
  }
}

bool ChoiceIsOtherRevisionOf(EmissionModel model, const std::string& path) {
  try {
    const ModelChoice choice = ReadModelChoiceRevision(path);
    return choice.model == model && !choice.Current();
  } catch (const FileError&) {
    return false;
  }
}

void ChooseModel(EmissionModel model, const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / kModelChoiceFile).string();
  StagedFile choice(path, FormatModelChoice(model));
  const InputsLock lock = InputsLock::Acquire(folder);
  if (!ChoiceIs(model, path)) choice.Commit();
}

EmissionModel ReadModelChoice(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return EmissionModel::kTucker;
  return ParseModelChoice(ReadLines(path), FileNameOf(path));
}

EmissionModel ParseModelChoice(const std::vector<std::string>& lines, const std::string& name) {
  return ParseModelChoiceRevision(lines, name).model;
}

ModelChoice ReadModelChoiceRevision(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    return {EmissionModel::kTucker, ModelRevision(EmissionModel::kTucker)};
  return ParseModelChoiceRevision(ReadLines(path), FileNameOf(path));
}

std::string StaleRevisionReason(const ModelChoice& choice, const std::string& fileName) {
  return Text(
      {"{1} はモデル {2} の改訂 {3} を記録しています。このモデルはその後変わりました（今は改訂 {4}）。",
       "{1} records revision {3} of the model {2}, which has changed since (it is now revision {4})."},
      {fileName, std::string(physics::ModelName(choice.model)), std::to_string(choice.revision),
       std::to_string(ModelRevision(choice.model))});
}

ModelChoice ParseModelChoiceRevision(const std::vector<std::string>& lines, const std::string& name) {
  if (lines.empty())
    throw FileError(Text({"{1}: 1 行目がありません（「model = tucker」か「model = nist」が要ります）。",
                          "{1}: line 1 is missing (it must be \"model = tucker\" or \"model = nist\")."},
                         {name}));
  const std::optional<EmissionModel> model = ModelOfLine(lines[0]);
  if (!model)
    throw FileError(
        Text({"{1}: 1 行目に「{2}」とありますが、「model = tucker」か「model = nist」でなければなりません。",
              "{1}: line 1 holds \"{2}\"; it must be \"model = tucker\" or \"model = nist\"."},
             {name, lines[0]}));
  if (lines.size() < 2 || lines[1].find_first_not_of(" \t") == std::string::npos) {
    RefuseLinesAfter(lines, 1, name);
    return {*model, 1};  // written before models had revisions
  }
  const std::optional<int> revision = RevisionOfLine(lines[1]);
  if (!revision)
    throw FileError(
        Text({"{1}: 2 行目に「{2}」とありますが、「revision = 2」のような改訂番号でなければなりません。",
              "{1}: line 2 holds \"{2}\"; it must be a revision such as \"revision = 2\"."},
             {name, lines[1]}));
  RefuseLinesAfter(lines, 2, name);
  return {*model, *revision};
}

EmissionModel ModelOption(const std::string& value) {
  const std::optional<EmissionModel> model = physics::ModelNamed(value);
  if (!model)
    throw UsageError(
        Text({"--model は tucker か nist です（'{1}' ではなく）", "--model is tucker or nist, not '{1}'"},
             {value}));
  return *model;
}

std::string ModelLabel(EmissionModel model) { return std::string(physics::ModelName(model)); }

std::string ModelDescription(EmissionModel model) {
  return std::string(model == EmissionModel::kNist
                         ? Text({"nist（Seltzer–Berger の制動放射断面積）",
                                 "nist (Seltzer-Berger bremsstrahlung cross-section)"})
                         : Text({"tucker（Tucker の半経験式）", "tucker (Tucker's semi-empirical model)"}));
}

}  // namespace orvane
