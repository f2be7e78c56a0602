/*
 * Checks tube outputs, distances and exposures against the bounds in output_limits.h. Each check
 * returns an empty string when the figure is acceptable, or otherwise a sentence in the user's
 * language that names where the figure came from and its value. An output measured at another
 * distance is first brought to 100 cm, then refused outside the possible range or warned of
 * outside the usual one.
 */
#include "output_limits.h"

#include <cmath>

#include "language.h"
#include "number_text.h"

namespace orvane {
namespace {

std::string Shortest(double value) { return FormatShortest(value); }

std::string UsualRange() {
  return Text({"{1}〜{2} µGy/mAs", "{1} to {2} µGy/mAs"},
              {Shortest(kUsualOutputLowUGyPerMas), Shortest(kUsualOutputHighUGyPerMas)});
}

}  // namespace

double OutputAtReference(double outputUGyPerMas, double distanceCm) {
  // Inverse square law: 50 µGy/mAs measured at 50 cm gives a scale of 0.5, so 50 × 0.25 = 12.5
  // µGy/mAs at 100 cm.
  const double scale = distanceCm / kReferenceDistanceCm;
  return outputUGyPerMas * scale * scale;
}

std::string OutputProblem(std::string_view name, double uGyPerMas) {
  // NaN and infinities fail isfinite, and zero or negative outputs fail the second test.
  if (std::isfinite(uGyPerMas) && uGyPerMas > 0) return {};
  return Text({"{1} は 0 より大きい有限の数（µGy/mAs）でなければなりません（{2}）",
               "{1} must be a finite number more than 0 µGy/mAs (it is {2})"},
              {name, Shortest(uGyPerMas)});
}

std::string DistanceProblem(std::string_view name, double cm) {
  // Both bounds are inclusive, so 10 cm and 1000 cm are accepted.
  if (std::isfinite(cm) && cm >= kMinCalibrationDistanceCm && cm <= kMaxDistanceCm) return {};
  return Text(
      {"{1} は {2}〜{3} cm でなければなりません（{4}）", "{1} must be from {2} to {3} cm (it is {4})"},
      {name, Shortest(kMinCalibrationDistanceCm), Shortest(kMaxDistanceCm), Shortest(cm)});
}

std::string OutputAtReferenceProblem(double outputUGyPerMas, double distanceCm) {
  const double atReference = OutputAtReference(outputUGyPerMas, distanceCm);
  // The accepted range runs from 5/100 = 0.05 to 250 × 100 = 25000 µGy/mAs, both inclusive.
  if (atReference >= kPossibleOutputLowUGyPerMas && atReference <= kPossibleOutputHighUGyPerMas) return {};
  return Text({"100 cm で {1} µGy/mAs という出力の X 線管はありません（管球の出力は 100 cm でおよそ {2}、"
               "{3} 未満と {4} を超える値は受け付けません）。単位と桁を確かめてください",
               "{1} µGy/mAs at 100 cm is no X-ray tube's output (tubes give about {2} there; below {3} "
               "or above {4} is refused): check the unit and the digits"},
              {Shortest(atReference), UsualRange(), Shortest(kPossibleOutputLowUGyPerMas),
               Shortest(kPossibleOutputHighUGyPerMas)});
}

std::string MasProblem(std::string_view name, double mAs) {
  // Zero is refused, while exactly kMaxExposureMas (10000 mAs) is accepted.
  if (std::isfinite(mAs) && mAs > 0 && mAs <= kMaxExposureMas) return {};
  return Text({"{1} は 0 より大きく {2} mAs 以下の有限の数でなければなりません（{3}）",
               "{1} must be a finite number more than 0 and at most {2} mAs (it is {3})"},
              {name, Shortest(kMaxExposureMas), Shortest(mAs)});
}

std::string OutputWarning(double outputUGyPerMas, double distanceCm) {
  const double atReference = OutputAtReference(outputUGyPerMas, distanceCm);
  if (atReference >= kUsualOutputLowUGyPerMas && atReference <= kUsualOutputHighUGyPerMas) return {};
  return Text(
      {"100 cm で {1} µGy/mAs は X 線管のふつうの出力（およそ {2}）の外です。単位と距離を確かめてください",
       "{1} µGy/mAs at 100 cm lies outside what X-ray tubes give (about {2}): check the unit "
       "and the distance"},
      {FormatPattern(atReference, atReference < 1 ? "0.000" : "0.0"), UsualRange()});
}

}  // namespace orvane
