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

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The value of a "model = name" line, nullopt when the line is anything else.
std::optional<EmissionModel> ModelOfLine(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != kKey) return std::nullopt;
  return physics::ModelNamed(Trimmed(line.substr(equals + 1)));
}

}  // namespace

std::string FormatModelChoice(EmissionModel model) {
  std::string text(kKey);
  text.append(" = ").append(physics::ModelName(model)).append(kLineEnd);
  return text;
}

void WriteModelChoice(const std::string& path, EmissionModel model) {
  WriteFileAtomically(path, FormatModelChoice(model));
}

bool ChoiceIs(EmissionModel model, const std::string& path) {
  try {
    return ReadModelChoice(path) == model;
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
  RefuseLinesAfter(lines, 1, name);
  return *model;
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
