#include "run_parameters.h"

#include <cmath>

#include "bins.h"
#include "file_error.h"
#include "float_chars.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"
#include "tucker_model.h"

namespace orvane {
namespace layout = run_parameters_format;

namespace {
// Indexed by line minus one. The order must match RunParameters and the values array in
// FormatRunParameters, since every loop here pairs them by position.
constexpr Bilingual kFieldNames[] = {{"管電圧（kV）", "the tube voltage (kV)"},
                                     {"ターゲット角度（度）", "the target angle (degrees)"},
                                     {"固有ろ過（cm Al）", "the inherent filtration (cm Al)"},
                                     {"付加アルミニウム（cm）", "the added aluminium (cm)"},
                                     {"付加銅（cm）", "the added copper (cm)"}};
constexpr int kLines = 5;

// Shortest text of a single-precision value, as the engine holds it (messages only).
std::string Number(float value) {
  char text[32];
  // The string spans from the buffer start to the end pointer ToChars reports, because the buffer
  // is never null-terminated.
  return std::string(text, ToChars(text, text + sizeof text, value).ptr);
}

// The shallowest target angle the model takes, in degrees to two decimals (8.53).
std::string ShallowestAngleText() {
  // The arctangent of the minimum tangent, converted from radians to degrees and printed with two
  // decimals.
  return FormatFixed(std::atan(kMinTargetAngleTangent) / physics::kPi * 180.0, 1, 2);
}

}  // namespace

void CheckRunParameterRanges(const RunParameters& params, const std::string& name) {
  // isfinite comes first because NaN fails both comparisons and would otherwise pass. Infinities
  // are refused here too.
  if (!std::isfinite(params.tubeVoltage) || params.tubeVoltage > kMaxModelKv ||
      params.tubeVoltage < kMinEngineKv)
    throw FileError(
        name, 1,
        Text({"管電圧 {1} kV はモデルの範囲（{2}〜{3} kV、エネルギーの区分が {3} keV までのため）の外です。"
              "範囲の中の管電圧で条件を書き直してください",
              "a tube voltage of {1} kV is outside the model, which needs {2} to {3} kV (the energy "
              "bins end at {3} keV)"},
             {Number(params.tubeVoltage), FormatShortest(kMinEngineKv), FormatShortest(kMaxModelKv)}));
  // The angle is rounded to float before the tangent is taken, so the test sees the same
  // single-precision angle that params holds.
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  const double tanTheta = std::tan(static_cast<double>(theta));
  // The comparisons are negated so that a NaN tangent or angle fails them. The tangent gives the
  // lower bound. The degree bound separately refuses 90 degrees and above, where the tangent is
  // huge or changes sign.
  if (!std::isfinite(params.targetAngle) || !(tanTheta > kMinTargetAngleTangent) ||
      !(params.targetAngle < kMaxTargetAngleDegrees))
    throw FileError(
        name, 2,
        Text({"ターゲット角度 {1} 度はモデルの範囲の外です。{2} 度より大きく {3} 度より小さい角度が要ります"
              "（角度の tan が {4} より大きくないと、X = ±{5} cm の端の列からターゲット面が見えません）。"
              "範囲の中の角度で条件を書き直してください",
              "a target angle of {1} degrees is outside the model, which needs more than {2} and less "
              "than {3} degrees (tan of the angle above {4}, so that the outermost columns at X = +-{5} "
              "cm still see the target face)"},
             {Number(params.targetAngle), ShallowestAngleText(), FormatShortest(kMaxTargetAngleDegrees),
              FormatShortest(kMinTargetAngleTangent), FormatShortest(kFieldHalfWidthMm * kCmPerMm)}));
  const float thicknesses[] = {params.inherentFilter, params.addedAl, params.addedCu};
  for (int line = 3; line <= kLines; ++line) {
    const float thicknessCm = thicknesses[line - 3];
    if (!std::isfinite(thicknessCm))
      throw FileError(
          name, line,
          std::string(Text({"フィルタの厚さが数ではありません", "a filter thickness is not a number"})));
    // This runs only after the finiteness test, because NaN < 0 is false and NaN would slip past a
    // sign check alone.
    if (thicknessCm < 0)
      throw FileError(name, line,
                      Text({"フィルタの厚さ {1} cm が負です。厚さは 0 以上です",
                            "a filter thickness of {1} cm is negative; no filter can be thinner than none"},
                           {Number(thicknessCm)}));
  }
}

RunParameters ReadRunParameters(const std::string& path) {
  return ParseRunParameters(ReadLines(path), FileNameOf(path));
}

RunParameters ParseRunParameters(const std::vector<std::string>& lines, const std::string& name) {
  // Every element is filled before use, since each iteration either stores a value or throws.
  float values[kLines];
  for (int line = 1; line <= kLines; ++line)
    values[line - 1] = OnlyNumberOfLine(lines, line, name, Text(kFieldNames[line - 1]));
  // This runs after all five reads, so a short file is reported at its first missing line before
  // anything RefuseLinesAfter finds.
  RefuseLinesAfter(lines, kLines, name);
  // Aggregate order follows RunParameters: voltage, angle, inherent filter, added Al, added Cu.
  return {values[0], values[1], values[2], values[3], values[4]};
}

// One value per line, as the engine reads it: a line with more is refused, not shifted. What the engine
// would refuse, read as it reads the file, is refused too.
RunParametersOf<double> ReadRunParametersFree(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string name = FileNameOf(path);
  double values[kLines];
  for (int line = 1; line <= kLines; ++line)
    values[line - 1] = NumbersOfLine(lines, line, name, 1, Text(kFieldNames[line - 1]))[0];
  // The same lines are parsed again as floats and only range-checked; the result is discarded. The
  // ranges therefore apply to the float-rounded values, not to the doubles returned.
  CheckRunParameterRanges(ParseRunParameters(lines, name), name);
  return {values[0], values[1], values[2], values[3], values[4]};
}

std::string FormatRunParameters(const RunParametersOf<double>& p) {
  const double values[] = {p.tubeVoltage, p.targetAngle, p.inherentFilter, p.addedAl, p.addedCu};
  const char* patterns[] = {layout::kVoltagePattern, layout::kAnglePattern, layout::kAluminiumPattern,
                            layout::kAluminiumPattern, layout::kCopperPattern};
  std::string text;
  // The bound 5 matches the five entries of values and patterns.
  for (int i = 0; i < 5; ++i)
    text += CheckedField(kRunParametersFile, i + 1, values[i], FormatPattern(values[i], patterns[i]),
                         {0, false, true}) +
            std::string(kLineEnd);
  return text;
}

RunParameters RunParametersAsRead(const RunParametersOf<double>& p) {
  // Round-trips through exactly the text a write would produce, so the result carries the same
  // rounding as the written file.
  return ParseRunParameters(SplitLines(FormatRunParameters(p)), kRunParametersFile);
}

void WriteRunParameters(const std::string& path, const RunParametersOf<double>& p) {
  // Formatting happens before staging, so a CheckedField failure throws before any temporary file
  // exists.
  WriteFileAtomically(path, FormatRunParameters(p));
}

}  // namespace orvane
