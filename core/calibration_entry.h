#pragma once
// The tube output calibration as typed in its dialog: each box read strictly, refused with a reason
// that names the box, and the output it gives for other conditions. Plain C++, so the dialog's rules
// are tested without a window.
#include <array>
#include <optional>
#include <string>

#include "language.h"
#include "spectrum_model.h"
#include "tube_calibration.h"

namespace orvane {

enum class CalibrationBox { Output, Distance, Kv, Angle, Inherent, AddedAl, AddedCu, Date, Note };
inline constexpr int kCalibrationBoxes = 9;

// The one rule for the date of a measurement, wherever it is typed: a calendar date written YYYY-MM-DD
// (full-width digits and "－" read as ASCII; the date kept is AsciiNumberText of it).
bool IsCalendarDate(const std::string& text);

// The box's caption, which the messages quote.
std::string_view CalibrationBoxName(CalibrationBox box);

struct CalibrationEntry {
  std::array<std::string, kCalibrationBoxes> text;  // by CalibrationBox
  bool typical = false;                             // a published figure, not a measurement of this tube

  std::string& operator[](CalibrationBox box) { return text[static_cast<int>(box)]; }
  const std::string& operator[](CalibrationBox box) const { return text[static_cast<int>(box)]; }
};

// The boxes of a calibration already made.
CalibrationEntry EntryOf(const TubeCalibration& c);
// An empty measurement at 100 cm with the conditions the form shows (kV, angle, filters as typed) and
// `date`.
CalibrationEntry NewEntry(const ConditionBoxes& formConditions, const std::string& date);

// The entry after the user typed `text` into `box`. An output typed by the user makes the entry a
// measurement, without the typical figure's note. Typing into a condition of a typical figure (the
// distance, the voltage, the angle or a filter; even the same text again) leaves no published figure:
// the output is cleared for the measured one to be typed, and the note with it. The date and the note
// change only themselves.
CalibrationEntry AfterEdit(CalibrationEntry entry, CalibrationBox box, const std::string& text);

// What the boxes make: the calibration and its scale factor (µGy/mAs at 100 cm per unit of beam-axis
// air-kerma sum), or the first problem, naming its box. The date must be a calendar date written as
// 2026-12-12.
struct EntryCheck {
  std::optional<TubeCalibration> calibration;
  double factor = 0;
  CalibrationBox box = CalibrationBox::Output;  // where the problem is
  std::string problem;                          // empty when sound
  std::string warning;  // a sound output outside what tubes usually give (OutputWarning), else empty
};
// The factor is `model`'s.
EntryCheck CheckEntry(const CalibrationEntry& entry, const ModelTable& table,
                      EmissionModel model = EmissionModel::kTucker);

// The dialog's result line: the output at 100 cm for the conditions now in `formConditions` (brought
// into range as "Ｘ線スペクトル" does, the form itself left alone), marked typical when it is; or why
// there is none; by emission model `model`.
std::string EntryResultText(const CalibrationEntry& entry, const ConditionBoxes& formConditions,
                            const ModelTable& table, EmissionModel model = EmissionModel::kTucker);

}  // namespace orvane
