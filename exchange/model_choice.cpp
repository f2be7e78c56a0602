/*
 * Reads, writes and words the working folder's model-choice file. Reading goes from
 * ReadModelChoice or ReadModelChoiceRevision to ParseModelChoiceRevision, which uses ModelOfLine
 * and RevisionOfLine, both built on ValueOfLine and Trimmed. A missing file gives the default
 * model at its present revision rather than an error. Writing always goes through
 * FormatModelChoice: WriteModelChoice writes it whole, while ChooseModel stages it and commits it
 * under the inputs lock only when the file differs. The remaining functions build names, captions
 * and messages from physics::kEmissionModels, in its order.
 */
#include "model_choice.h"

#include <algorithm>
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

// Only blanks and tabs are stripped, at both ends, and an empty or all-blank text gives an empty
// view; for " ab " first is 1 and last is 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The value of a "key = value" line, nullopt when the line has another key.
std::optional<std::string_view> ValueOfLine(std::string_view line, std::string_view key) {
  // The split is at the first '=', so "model = a=b" has the value "a=b". The key is matched after
  // trimming and by exact case.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != key) return std::nullopt;
  return Trimmed(line.substr(equals + 1));
}

// The value of a "model = name" line, nullopt when the line is anything else.
std::optional<EmissionModel> ModelOfLine(std::string_view line) {
  const std::optional<std::string_view> name = ValueOfLine(line, kKey);
  // A "model" line naming no known model also gives nullopt, so the caller cannot tell it from a
  // line with another key.
  return name ? physics::ModelNamed(*name) : std::nullopt;
}

// The value of a "revision = N" line (N = 1, 2, ... in decimal digits), nullopt for anything else.
std::optional<int> RevisionOfLine(std::string_view line) {
  const std::optional<std::string_view> digits = ValueOfLine(line, kRevisionKey);
  // An empty value, a leading zero (so "0" and "02") and more than six digits are refused, which
  // keeps the sum below 1000000 and within int. "12" gives 0*10+1 = 1, then 1*10+2 = 12.
  if (!digits || digits->empty() || digits->size() > 6 || digits->front() == '0') return std::nullopt;
  int revision = 0;
  for (char c : *digits) {
    if (c < '0' || c > '9') return std::nullopt;
    revision = revision * 10 + (c - '0');
  }
  return revision;
}

// A word of each model, in the models' order, joined as a sentence lists them ("a、b か c", "a, b or
// c"): `last` before the last word, a comma before the others.
template <typename Word>
std::string Choice(Word word, const Bilingual& last) {
  // With models a, b and c, k = 1 appends the comma (because 2 < 3) and k = 2 appends `last`. With
  // two models only `last` is used, and one model gets no separator.
  const size_t n = physics::kEmissionModels.size();
  std::string text;
  for (size_t k = 0; k < n; ++k) {
    if (k > 0) text.append(Text(k + 1 < n ? Bilingual{"、", ", "} : last));
    text.append(word(physics::kEmissionModels[k]));
  }
  return text;
}

// The lines the model file may hold: "「model = tucker」か「model = nist」".
std::string ChoiceLines() {
  return Choice(
      [](const physics::EmissionModelEntry& entry) {
        return Text({"「{1} = {2}」", "\"{1} = {2}\""}, {kKey, entry.name});
      },
      {"か", " or "});
}

}  // namespace

std::string FormatModelChoice(EmissionModel model) {
  // The revision written is always the model's present one, so a freshly written file reads back
  // as Current().
  std::string text(kKey);
  text.append(" = ").append(physics::ModelName(model)).append(kLineEnd);
  text.append(kRevisionKey).append(" = ").append(std::to_string(ModelRevision(model))).append(kLineEnd);
  return text;
}

void WriteModelChoice(const std::string& path, EmissionModel model) {
  WriteFileAtomically(path, FormatModelChoice(model));
}

bool ChoiceIs(EmissionModel model, const std::string& path) {
  // A file that cannot be read or parsed counts as no match, so ChooseModel rewrites it. A missing
  // file reads as the default model at its present revision and so matches that model.
  try {
    const ModelChoice choice = ReadModelChoiceRevision(path);
    return choice.model == model && choice.Current();
  } catch (const FileError&) {
    return false;
  }
}

bool ChoiceIsOtherRevisionOf(EmissionModel model, const std::string& path) {
  // A missing file never matches here, because it reads as the present revision.
  try {
    const ModelChoice choice = ReadModelChoiceRevision(path);
    return choice.model == model && !choice.Current();
  } catch (const FileError&) {
    return false;
  }
}

void ChooseModel(EmissionModel model, const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / kModelChoiceFile).string();
  // The text is staged before the lock is taken, so the lock is held only while the file is
  // compared and committed. Acquire throws RunInProgressError while a calculation runs, and then
  // nothing is committed.
  StagedFile choice(path, FormatModelChoice(model));
  const InputsLock lock = InputsLock::Acquire(folder);
  // The comparison runs under the lock, so it sees any file that another writer has just
  // committed.
  if (!ChoiceIs(model, path)) choice.Commit();
}

EmissionModel ReadModelChoice(const std::string& path) {
  std::error_code error;
  // The error_code form never throws; when existence cannot be decided it returns false, and the
  // default model is used.
  if (!std::filesystem::exists(path, error)) return physics::kDefaultEmissionModel;
  return ParseModelChoice(ReadLines(path), FileNameOf(path));
}

EmissionModel ParseModelChoice(const std::vector<std::string>& lines, const std::string& name) {
  // The revision is dropped, but a malformed second line still throws here.
  return ParseModelChoiceRevision(lines, name).model;
}

ModelChoice ReadModelChoiceRevision(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    return {physics::kDefaultEmissionModel, ModelRevision(physics::kDefaultEmissionModel)};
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
  // The file exists but is empty, which is refused rather than treated as the default.
  if (lines.empty())
    throw FileError(
        Text({"{1}: 1 行目がありません（{2}が要ります）。", "{1}: line 1 is missing (it must be {2})."},
             {name, ChoiceLines()}));
  const std::optional<EmissionModel> model = ModelOfLine(lines[0]);
  if (!model)
    throw FileError(Text({"{1}: 1 行目に「{2}」とありますが、{3}でなければなりません。",
                          "{1}: line 1 holds \"{2}\"; it must be {3}."},
                         {name, lines[0], ChoiceLines()}));
  // A lone "model = nist" line, with the second line missing or blank, gives {nist, 1}; where
  // nist's present revision is 2, ChoiceIs is false and ChoiceIsOtherRevisionOf is true.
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
  // Any line after the revision is left to RefuseLinesAfter, starting from index 2.
  RefuseLinesAfter(lines, 2, name);
  return {*model, *revision};
}

EmissionModel ModelOption(const std::string& value) {
  const std::optional<EmissionModel> model = physics::ModelNamed(value);
  // The same wording as every other place that names a bad model, through UnknownModelMessage.
  if (!model) throw UsageError(UnknownModelMessage("--model", value));
  return *model;
}

std::string ModelLabel(EmissionModel model) { return std::string(physics::ModelName(model)); }

std::string ModelDescription(EmissionModel model) {
  const physics::EmissionModelEntry& entry = physics::EntryOf(model);
  return Text({"{1}（{2}）", "{1} ({2})"}, {entry.name, Text(entry.description)});
}

std::string ModelCaption(EmissionModel model) {
  const physics::EmissionModelEntry& entry = physics::EntryOf(model);
  return Text({"{1}: {2}（{3}）", "{1}: {2} ({3})"},
              {entry.name, Text(entry.description), Text(entry.menuNote)});
}

std::string ModelNames(std::string_view separator) {
  std::string names;
  // The separator goes before every name except the first.
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels)
    names.append(names.empty() ? "" : separator).append(entry.name);
  return names;
}

std::string ModelNameChoice() {
  // These separators have blanks around " か ", unlike ChoiceLines, whose "か" sits between
  // brackets.
  return Choice([](const physics::EmissionModelEntry& entry) { return std::string(entry.name); },
                {" か ", " or "});
}

std::string ModelsInEnglish() {
  std::string text;
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) {
    // The last entry is found by address. Only the English fields are used, with ", " before every
    // name except the first and " or " before the last.
    if (!text.empty()) text.append(&entry == &physics::kEmissionModels.back() ? " or " : ", ");
    text.append("'").append(entry.name).append("' (").append(entry.description.en);
    if (entry.model == physics::kDefaultEmissionModel) text.append(", the default");
    text.append(")");
  }
  return text;
}

std::string ModelHelpLines(int indent) {
  size_t width = 0;
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels)
    width = std::max(width, entry.name.size());
  std::string lines;
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) {
    lines.append(static_cast<size_t>(indent), ' ').append(entry.name);
    // Names are padded to the widest name plus two blanks so the descriptions line up. With names
    // of 6 and 4 characters, the longer name gets 2 blanks and the shorter one 4.
    lines.append(width + 2 - entry.name.size(), ' ').append(Text(entry.description));
    if (entry.model == physics::kDefaultEmissionModel) lines.append(Text({"（既定）", " (default)"}));
    lines.append("\n");
  }
  return lines;
}

std::string UnknownModelMessage(std::string_view what, std::string_view given) {
  return Text({"{1} は {2} です（'{3}' ではなく）", "{1} is {2}, not '{3}'"},
              {what, ModelNameChoice(), given});
}

}  // namespace orvane
