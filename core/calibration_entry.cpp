/*
 * Reads the tube calibration dialog's nine boxes into a TubeCalibration and reports what is wrong
 * with them. CheckEntry checks the boxes in a fixed order and returns at the first problem, moving
 * check.box along so the problem names its box. The order is output, distance, the two together,
 * voltage, angle, the three filters, the date, then the calibration as a whole and its factor.
 * AfterEdit keeps the typical flag and its note consistent as boxes are edited. EntryOf and
 * NewEntry fill the boxes from a calibration or from the form. EntryResultText turns a sound entry
 * into the output for the form's current conditions.
 */
#include "calibration_entry.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "condition_texts.h"
#include "number_text.h"
#include "tube_output.h"
#include "typical_output.h"

namespace orvane {
namespace {

// Indexed by the CalibrationBox value, so the order of the captions must follow the enum's.
constexpr std::array<Bilingual, kCalibrationBoxes> kBoxNames{{
    {"測定値 (µGy/mAs)", "Measured output (µGy/mAs)"},
    {"距離 (cm)", "Distance (cm)"},
    {"管電圧 (kV)", "Tube voltage (kV)"},
    {"ターゲット角度 (°)", "Target angle (°)"},
    {"固有ろ過 (mm Al)", "Inherent filtration (mm Al)"},
    {"付加 Al (mm)", "Added Al (mm)"},
    {"付加 Cu (mm)", "Added Cu (mm)"},
    {"日付", "Date"},
    {"メモ", "Note"},
}};

std::string Quoted(CalibrationBox box) { return Text({"「{1}」", "\"{1}\""}, {CalibrationBoxName(box)}); }

// A box that must hold one number; nullopt with the problem set.
std::optional<double> BoxNumber(const CalibrationEntry& e, CalibrationBox box, EntryCheck& check) {
  // The box is set before any test, so on failure check.box already names this box.
  check.box = box;
  const std::string& text = e[box];
  // A text of only spaces or tabs, once full-width forms are read as ASCII, is reported as empty
  // rather than as unreadable.
  if (AsciiNumberText(text).find_first_not_of(" \t") == std::string::npos) {
    check.problem = Text({"{1} が空です。", "{1} is empty."}, {Quoted(box)});
    return std::nullopt;
  }
  const std::optional<double> value = ReadWholeNumber(text);
  if (!value || std::isnan(*value)) {
    check.problem = Text({"{1} の「{2}」は数として読めません。", "{1} holds \"{2}\", which is not a number."},
                         {Quoted(box), text});
    return std::nullopt;
  }
  return value;
}

// A box's number that `rule` (a rule of output_limits.h, given the box's quoted name) accepts.
template <typename Rule>
std::optional<double> BoxFigure(const CalibrationEntry& e, CalibrationBox box, EntryCheck& check, Rule rule) {
  const std::optional<double> value = BoxNumber(e, box, check);
  if (!value) return std::nullopt;
  // The rule receives the box's quoted caption, so its message names the box the user typed into.
  if (std::string problem = rule(Quoted(box), *value); !problem.empty()) {
    check.problem = std::move(problem);
    return std::nullopt;
  }
  return value;
}

// The voltage and the angle: finite and more than 0 (the model's own range is checked after).
std::string MoreThanZero(const std::string& name, double value) {
  // NaN and infinities fail isfinite and are refused here, with the value shown in its shortest
  // form.
  if (std::isfinite(value) && value > 0) return {};
  return Text({"{1} は 0 より大きくなければなりません（{2}）。", "{1} must be more than 0 (it is {2})."},
              {name, FormatShortest(value)});
}

}  // namespace

bool IsCalendarDate(const std::string& text) {
  const std::string date = AsciiNumberText(text);
  // Only the exact shape YYYY-MM-DD passes: ten characters with dashes at positions 4 and 7. A
  // date of any other length, such as one with a one-digit month, is refused.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  int fields[3] = {};
  // The inner loop advances at over the digits and the outer step skips each dash, so the fields
  // start at 0, 5 and 8.
  for (int f = 0, at = 0; f < 3; ++f, ++at) {
    const int width = f == 0 ? 4 : 2;
    for (int i = 0; i < width; ++i, ++at) {
      if (date[at] < '0' || date[at] > '9') return false;
      fields[f] = fields[f] * 10 + (date[at] - '0');
    }
  }
  // ok() rejects months outside 1 to 12 and days past the month's end, leap years included:
  // 2024-02-29 passes and 2023-02-29 does not.
  return std::chrono::year_month_day(std::chrono::year(fields[0]), std::chrono::month(fields[1]),
                                     std::chrono::day(fields[2]))
      .ok();
}

CalibrationEntry AfterEdit(CalibrationEntry entry, CalibrationBox box, const std::string& text) {
  entry[box] = text;
  // Edits to the date and the note return here, so they never turn a typical figure into a
  // measurement.
  if (box == CalibrationBox::Date || box == CalibrationBox::Note) return entry;
  // Typing into a condition of a typical figure clears the output, since the published figure no
  // longer fits the conditions. Typing into the output itself keeps the new text.
  if (entry.typical && box != CalibrationBox::Output) entry[CalibrationBox::Output].clear();
  // The note is cleared only while it is still the typical figure's own note, so a note the user
  // wrote survives.
  if (entry.typical && entry[CalibrationBox::Note] == kTypicalNote) entry[CalibrationBox::Note].clear();
  entry.typical = false;
  return entry;
}

std::string_view CalibrationBoxName(CalibrationBox box) { return Text(kBoxNames[static_cast<int>(box)]); }

CalibrationEntry EntryOf(const TubeCalibration& c) {
  CalibrationEntry e;
  e[CalibrationBox::Output] = FormatShortest(c.outputUGyPerMas);
  e[CalibrationBox::Distance] = FormatShortest(c.distanceCm);
  e[CalibrationBox::Kv] = FormatShortest(c.kv);
  e[CalibrationBox::Angle] = FormatShortest(c.angleDegrees);
  e[CalibrationBox::Inherent] = FormatShortest(c.inherentMm);
  e[CalibrationBox::AddedAl] = FormatShortest(c.addedAlMm);
  e[CalibrationBox::AddedCu] = FormatShortest(c.addedCuMm);
  e[CalibrationBox::Date] = c.date;
  e[CalibrationBox::Note] = c.note;
  e.typical = c.typical;
  return e;
}

CalibrationEntry NewEntry(const ConditionBoxes& formConditions, const std::string& date) {
  CalibrationEntry e;
  // The distance starts at the reference distance while the output and note stay empty and typical
  // false, so a new entry waits for a measured output.
  e[CalibrationBox::Distance] = FormatShortest(kReferenceDistanceCm);
  e[CalibrationBox::Kv] = formConditions.Text(kVoltageBox);
  e[CalibrationBox::Angle] = formConditions.Text(kAngleBox);
  e[CalibrationBox::Inherent] = formConditions.Text(kInherentBox);
  e[CalibrationBox::AddedAl] = formConditions.Text(kAddedAlBox);
  e[CalibrationBox::AddedCu] = formConditions.Text(kAddedCuBox);
  e[CalibrationBox::Date] = date;
  return e;
}

EntryCheck CheckEntry(const CalibrationEntry& e, const ModelTable& table, EmissionModel model) {
  EntryCheck check;
  TubeCalibration c;
  const auto output = BoxFigure(e, CalibrationBox::Output, check, OutputProblem);
  if (!output) return check;
  const auto distance = BoxFigure(e, CalibrationBox::Distance, check, DistanceProblem);
  if (!distance) return check;
  // A problem with output and distance together is shown at the output box.
  check.box = CalibrationBox::Output;
  check.problem = OutputAtReferenceProblem(*output, *distance);
  if (!check.problem.empty()) return check;
  const auto kv = BoxFigure(e, CalibrationBox::Kv, check, MoreThanZero);
  if (!kv) return check;
  const auto angle = BoxFigure(e, CalibrationBox::Angle, check, MoreThanZero);
  if (!angle) return check;
  c.outputUGyPerMas = *output;
  c.distanceCm = *distance;
  c.kv = *kv;
  c.angleDegrees = *angle;
  // The three filters share ThicknessMm's reading and its ConditionError message, and are written
  // through member pointers into the calibration.
  const struct {
    CalibrationBox box;
    double TubeCalibration::*value;
  } filters[] = {{CalibrationBox::Inherent, &TubeCalibration::inherentMm},
                 {CalibrationBox::AddedAl, &TubeCalibration::addedAlMm},
                 {CalibrationBox::AddedCu, &TubeCalibration::addedCuMm}};
  for (const auto& f : filters) {
    check.box = f.box;
    try {
      c.*f.value = ThicknessMm(e[f.box], Quoted(f.box));
    } catch (const ConditionError& error) {
      check.problem = error.what();
      return check;
    }
  }
  check.box = CalibrationBox::Date;
  if (!IsCalendarDate(e[CalibrationBox::Date])) {
    check.problem = Text({"{1} には 2026-12-12 の形の日付を入れてください（「{2}」）。",
                          "{1} must hold a date written as 2026-12-12 (it holds \"{2}\")."},
                         {Quoted(CalibrationBox::Date), e[CalibrationBox::Date]});
    return check;
  }
  // The date is kept in its ASCII form, so full-width digits typed in the box are stored as ASCII.
  c.date = AsciiNumberText(e[CalibrationBox::Date]);
  c.note = e[CalibrationBox::Note];
  c.typical = e.typical;
  if (!c.typical && c.note == kTypicalNote) c.note.clear();  // the peer's note names a published figure
  check.box = CalibrationBox::Note;                          // the numbers and the date are sound by now
  if (std::string problem = CalibrationProblem(c); !problem.empty()) {
    check.problem = std::move(problem);
    return check;
  }
  // A voltage or angle outside what the form accepts, else the conditions as a whole.
  const FieldConditions measured = CalibrationConditions(c, model);
  const FieldConditions used = UsedConditions(measured);
  const bool angleOutside = used.angleDegrees != measured.angleDegrees;
  const bool kvOutside = used.kv != measured.kv;
  // Only when the angle alone was moved into range does the problem go to the angle box; in every
  // other case, both or neither moved included, it goes to the voltage box.
  check.box = angleOutside && !kvOutside ? CalibrationBox::Angle : CalibrationBox::Kv;
  try {
    // Any exception from CalibrationFactor becomes the problem, placed at the box chosen above.
    check.factor = CalibrationFactor(c, table, model);
  } catch (const std::exception& error) {
    check.problem = error.what();
    return check;
  }
  // The problem is cleared on success, so an entry is sound exactly when calibration is set.
  check.problem.clear();
  check.warning = OutputWarning(c.outputUGyPerMas, c.distanceCm);
  check.calibration = c;
  return check;
}

std::string EntryResultText(const CalibrationEntry& entry, const ConditionBoxes& formConditions,
                            const ModelTable& table, EmissionModel model) {
  const EntryCheck check = CheckEntry(entry, table, model);
  // Without a calibration, the result line is the check's problem text.
  if (!check.calibration) return check.problem;
  // The form's texts are copied, so clamping the copy below leaves the dialog's form untouched.
  ConditionTexts now(formConditions.Text(kVoltageBox), formConditions.Text(kAngleBox),
                     formConditions.Text(kInherentBox), formConditions.Text(kAddedAlBox),
                     formConditions.Text(kAddedCuBox));
  try {
    const double output =
        OutputOfSum(check.factor, BeamAxisFigures(table, ReadTypedConditions(now, model)).airKermaSum);
    ClampConditions(now);  // the voltage and angle as the form would show them
    const std::string conditions = Text({"{1} kV, {2}°, 固有ろ過 {3} mm Al, 付加 Al {4} mm, 付加 Cu {5} mm",
                                         "{1} kV, {2}°, {3} mm Al inherent, {4} mm Al, {5} mm Cu"},
                                        {now.Text(kVoltageBox), now.Text(kAngleBox), now.Text(kInherentBox),
                                         now.Text(kAddedAlBox), now.Text(kAddedCuBox)});
    const std::string value = FormatPattern(output, "0.00");
    // The warning gets its own line, and only when there is one.
    const std::string warning = check.warning.empty() ? std::string() : "\n" + check.warning;
    if (check.calibration->typical)
      return Text({"条件の画面の条件（{1}）での出力: {2} µGy/mAs（100 cm、代表値、実測ではありません）{3}",
                   "Output for the conditions form's conditions ({1}): {2} µGy/mAs at 100 cm (typical, not "
                   "measured){3}"},
                  {conditions, value, warning});
    return Text({"条件の画面の条件（{1}）での出力: {2} µGy/mAs（100 cm）{3}",
                 "Output for the conditions form's conditions ({1}): {2} µGy/mAs at 100 cm{3}"},
                {conditions, value, warning});
  } catch (const std::exception& error) {
    // A failure to read or compute the form's conditions gives a line with the reason instead of
    // an exception.
    return Text({"条件の画面の条件では出力を計算できません: {1}",
                 "No output for the conditions form's conditions: {1}"},
                {error.what()});
  }
}

}  // namespace orvane
