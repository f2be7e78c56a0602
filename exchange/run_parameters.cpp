#include "run_parameters.h"

#include <charconv>
#include <cmath>

#include "bins.h"
#include "file_error.h"
#include "number_text.h"
#include "text_file.h"
#include "tucker_model.h"

namespace orvane {
namespace layout = run_parameters_format;

namespace {
constexpr const char* kFieldNames[] = {"the tube voltage (kV)", "the target angle (degrees)",
                                       "the inherent filtration (cm Al)", "the added aluminium (cm)",
                                       "the added copper (cm)"};
constexpr int kLines = 5;

// Shortest text of a single-precision value, as the engine holds it (messages only).
std::string Number(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The shallowest target angle the model takes, in degrees to two decimals (8.53).
std::string ShallowestAngleText() {
  return FormatFixed(std::atan(kMinTargetAngleTangent) / physics::kPi * 180.0, 1, 2);
}

}  // namespace

void CheckRunParameterRanges(const RunParameters& params, const std::string& name) {
  if (!std::isfinite(params.tubeVoltage) || params.tubeVoltage > kMaxModelKv ||
      params.tubeVoltage < kMinEngineKv)
    throw FileError(name, 1,
                    "a tube voltage of " + Number(params.tubeVoltage) + " kV is outside the model, which needs " +
                        FormatShortest(kMinEngineKv) + " to " + FormatShortest(kMaxModelKv) +
                        " kV (the energy bins end at " + FormatShortest(kMaxModelKv) + " keV)");
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  const double tanTheta = std::tan(static_cast<double>(theta));
  if (!std::isfinite(params.targetAngle) || !(tanTheta > kMinTargetAngleTangent) ||
      !(params.targetAngle < kMaxTargetAngleDegrees))
    throw FileError(name, 2,
                    "a target angle of " + Number(params.targetAngle) +
                        " degrees is outside the model, which needs more than " + ShallowestAngleText() +
                        " and less than " + FormatShortest(kMaxTargetAngleDegrees) + " degrees (tan of the angle above " +
                        FormatShortest(kMinTargetAngleTangent) + ", so that the outermost columns at X = +-" +
                        FormatShortest(kFieldHalfWidthMm * kCmPerMm) + " cm still see the target face)");
  const float thicknesses[] = {params.inherentFilter, params.addedAl, params.addedCu};
  for (int line = 3; line <= kLines; ++line) {
    const float thicknessCm = thicknesses[line - 3];
    if (!std::isfinite(thicknessCm)) throw FileError(name, line, "a filter thickness is not a number");
    if (thicknessCm < 0)
      throw FileError(name, line,
                      "a filter thickness of " + Number(thicknessCm) +
                          " cm is negative; no filter can be thinner than none");
  }
}

RunParameters ReadRunParameters(const std::string& path) {
  return ParseRunParameters(ReadLines(path), FileNameOf(path));
}

RunParameters ParseRunParameters(const std::vector<std::string>& lines, const std::string& name) {
  float values[kLines];
  for (int line = 1; line <= kLines; ++line)
    values[line - 1] = OnlyNumberOfLine(lines, line, name, kFieldNames[line - 1]);
  RefuseLinesAfter(lines, kLines, name);
  return {values[0], values[1], values[2], values[3], values[4]};
}

// One value per line, as the engine reads it: a line with more is refused, not shifted. What the engine
// would refuse, read as it reads the file, is refused too.
RunParametersOf<double> ReadRunParametersFree(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string name = FileNameOf(path);
  double values[kLines];
  for (int line = 1; line <= kLines; ++line)
    values[line - 1] = NumbersOfLine(lines, line, name, 1, kFieldNames[line - 1])[0];
  CheckRunParameterRanges(ParseRunParameters(lines, name), name);
  return {values[0], values[1], values[2], values[3], values[4]};
}

std::string FormatRunParameters(const RunParametersOf<double>& p) {
  const double values[] = {p.tubeVoltage, p.targetAngle, p.inherentFilter, p.addedAl, p.addedCu};
  const char* patterns[] = {layout::kVoltagePattern, layout::kAnglePattern, layout::kAluminiumPattern,
                            layout::kAluminiumPattern, layout::kCopperPattern};
  std::string text;
  for (int i = 0; i < 5; ++i)
    text += CheckedField(kRunParametersFile, i + 1, values[i], FormatPattern(values[i], patterns[i]),
                         {0, false, true}) +
            std::string(kLineEnd);
  return text;
}

RunParameters RunParametersAsRead(const RunParametersOf<double>& p) {
  return ParseRunParameters(SplitLines(FormatRunParameters(p)), kRunParametersFile);
}

void WriteRunParameters(const std::string& path, const RunParametersOf<double>& p) {
  WriteFileAtomically(path, FormatRunParameters(p));
}

}  // namespace orvane
