// Command1's handling of the condition boxes: the filter boxes read as thicknesses, the range clamps,
// and the engine's two input files written together.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "beam_spectrum.h"
#include "file_error.h"
#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "run_lock.h"
#include "run_parameters.h"
#include "spectrum_model.h"
#include "text_file.h"

namespace orvane {
namespace {

double BoxNumber(const ConditionBoxes& boxes, int box) { return ReadLeadingNumber(boxes.Text(box)); }

// The boxes as the user sees them named on the conditions form.
constexpr ConditionNames kFormNames = {{
    {"", ""},
    {"Ｘ線管電圧 (Text1)", "Tube voltage (Text1)"},
    {"固有ろ過（AL当量） (Text2)", "Inherent (Al eq.) (Text2)"},
    {"アルミ付加フィルタ (Text3)", "Added Al filter (Text3)"},
    {"銅付加フィルタ (Text4)", "Added Cu filter (Text4)"},
    {"ターゲット角度 (Text5)", "Target angle (Text5)"},
}};

bool IsBlankText(const std::string& text) {
  return AsciiNumberText(text).find_first_not_of(" \t\r\n") == std::string::npos;
}

bool IsThickness(double mm) { return std::isfinite(mm) && mm >= 0; }

[[noreturn]] void RefuseThickness(const std::string& boxName, const std::string& text) {
  throw ConditionError(
      Text({"{1} に「{2}」と入っていますが、厚さとして読めません。ミリメートル単位の 0 以上の数を "
            "1 つ（例: 2.5）指定してください。空欄は 0 mm です。",
            "{1} holds \"{2}\", which is not a thickness: give one number of millimetres, 0 or "
            "more (such as 2.5); an empty text means 0 mm."},
           {boxName, text}));
}

// A voltage or angle brought into its box's range; each test is strict, so the ends themselves stay as
// given.
double Clamped(double value, int box) {
  const BoxRange range = BoxRangeOf(box);
  if (value > range.high) return range.high;
  if (value < range.low) return range.low;
  return value;
}

}  // namespace

std::string ConditionBoxes::Name(int box) const { return std::string(orvane::Text(kFormNames.at(box))); }

double ThicknessMm(const std::string& text, const std::string& boxName) {
  if (IsBlankText(text)) return 0.0;  // an empty box is no filter
  const std::optional<double> mm = ReadWholeNumber(text);
  if (!mm || !IsThickness(*mm)) RefuseThickness(boxName, text);
  return *mm;
}

// No number reads as 0, the lower end.
double ClampedBoxNumber(const std::string& text, int box) { return Clamped(ReadLeadingNumber(text), box); }

void ClampConditions(ConditionBoxes& boxes) {
  for (int box : {kVoltageBox, kAngleBox}) {
    const double value = ClampedBoxNumber(boxes.Text(box), box);
    if (value != BoxNumber(boxes, box)) boxes.SetText(box, FormatShortest(value));
  }
}

FieldConditions ReadTypedConditions(const ConditionBoxes& boxes, EmissionModel model) {
  FieldConditions c;
  c.inherentMm = ThicknessMm(boxes.Text(kInherentBox), boxes.Name(kInherentBox));
  c.addedAlMm = ThicknessMm(boxes.Text(kAddedAlBox), boxes.Name(kAddedAlBox));
  c.addedCuMm = ThicknessMm(boxes.Text(kAddedCuBox), boxes.Name(kAddedCuBox));
  c.kv = ClampedBoxNumber(boxes.Text(kVoltageBox), kVoltageBox);
  c.angleDegrees = ClampedBoxNumber(boxes.Text(kAngleBox), kAngleBox);
  c.model = model;
  return c;
}

FieldConditions UsedConditions(const FieldConditions& c, const ConditionNames* names) {
  const auto name = [names](int box) {
    return names ? std::string(Text(names->at(box))) : std::string(Text(kFormNames.at(box)));
  };
  const std::pair<int, double> thicknesses[] = {
      {kInherentBox, c.inherentMm}, {kAddedAlBox, c.addedAlMm}, {kAddedCuBox, c.addedCuMm}};
  for (const auto& [box, mm] : thicknesses)
    if (!IsThickness(mm))
      RefuseThickness(name(box), std::isinf(mm) ? (mm > 0 ? "inf" : "-inf") : FormatShortest(mm));
  FieldConditions used = c;
  used.kv = Clamped(c.kv, kVoltageBox);
  used.angleDegrees = Clamped(c.angleDegrees, kAngleBox);
  return used;
}

std::string BroughtIntoRangeText(const std::string& name, const std::vector<std::string>& typed,
                                 const std::string& used) {
  if (typed.size() == 1)
    return Text(
        {"{1} の {2} は範囲の外なので、{3} を使いました。", "{1}: {2} is outside the range; {3} is used."},
        {name, typed.front(), used});
  return Text({"{1} の {2} 個の値（{3} から {4}）は範囲の外なので、{5} を使いました。",
               "{1}: {2} values ({3} to {4}) are outside the range; {5} is used."},
              {name, std::to_string(typed.size()), typed.front(), typed.back(), used});
}

std::vector<std::string> BroughtIntoRange(const std::vector<double>& kvs, double angleDegrees,
                                          const ConditionNames& names) {
  std::vector<std::string> said;
  const auto say = [&](int box, const std::vector<double>& values) {
    std::vector<std::string> below, above;
    for (double value : values)
      if (const double used = Clamped(value, box); used != value)
        (used > value ? below : above).push_back(FormatShortest(value));
    const std::string name(Text(names.at(box)));
    const BoxRange range = BoxRangeOf(box);
    if (!below.empty()) said.push_back(BroughtIntoRangeText(name, below, FormatShortest(range.low)));
    if (!above.empty()) said.push_back(BroughtIntoRangeText(name, above, FormatShortest(range.high)));
  };
  say(kVoltageBox, kvs);
  say(kAngleBox, {angleDegrees});
  return said;
}

FieldConditions ReadConditionBoxes(ConditionBoxes& boxes, EmissionModel model) {
  for (int box : {kInherentBox, kAddedAlBox, kAddedCuBox}) ThicknessMm(boxes.Text(box), boxes.Name(box));
  ClampConditions(boxes);
  return ReadTypedConditions(boxes, model);
}

void WriteEngineInputs(const ModelSpectrum& axis, const ModelTable& table, const FieldConditions& c,
                       bool makeFolderChoice) {
  // The choice is staged first, so the spectrum is never older than the choice it was computed for. A
  // choice of this model recorded by another revision of it is renewed with the spectrum, which is
  // the present revision's.
  std::optional<StagedFile> choice;
  if (makeFolderChoice || ChoiceIsOtherRevisionOf(c.model))
    choice.emplace(kModelChoiceFile, FormatModelChoice(c.model));
  StagedFile spectrum(kBeamSpectrumFile, BeamSpectrumText(axis, table));
  StagedFile conditions(kRunParametersFile, FormatRunParameters(RunParametersFor(c)));
  // The inputs go in under the inputs lock: never beside another writer's half, never under a run.
  const InputsLock lock = InputsLock::Acquire();
  std::vector<StagedFile*> files;
  if (choice && !ChoiceIs(c.model)) files.push_back(&*choice);
  files.push_back(&spectrum);
  files.push_back(&conditions);
  CommitTogether(files);  // a rename that fails puts the files before it back
}

BeamAxisInputs WriteBeamAxisInputs(const ModelTable& table, ConditionBoxes& boxes, EmissionModel model,
                                   bool makeFolderChoice) {
  if (IsRunInProgress()) throw RunInProgressError();  // before a box is touched
  BeamAxisInputs inputs;
  inputs.used = ReadConditionBoxes(boxes, model);
  inputs.axis = BeamAxisSpectrum(table, inputs.used);
  WriteEngineInputs(inputs.axis, table, inputs.used, makeFolderChoice);
  return inputs;
}

FieldConditions ComputeBeamAxisSpectrum(Module1& m, ConditionBoxes& boxes, EmissionModel model) {
  const BeamAxisInputs inputs = WriteBeamAxisInputs(m.Table, boxes, model);
  m.EmittedSpectrum = inputs.axis.emitted;
  m.PhotonSpectrum = inputs.axis.photons;
  m.SpectrumPeak = inputs.axis.peak;
  m.PointX = 0;
  m.PointY = 0;
  m.SpectrumMode = 1;
  return inputs.used;
}

}  // namespace orvane
