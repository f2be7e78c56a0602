#include "run_parameters.h"

#include "file_error.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = run_parameters_format;

namespace {
constexpr const char* kFieldNames[] = {"the tube voltage (kV)", "the target angle (degrees)",
                                       "the inherent filtration (cm Al)", "the added aluminium (cm)",
                                       "the added copper (cm)"};
}

RunParameters ReadRunParameters(const std::string& path) {
  return ParseRunParameters(ReadLines(path), FileNameOf(path));
}

RunParameters ParseRunParameters(const std::vector<std::string>& lines, const std::string& name) {
  float values[5];
  for (int line = 1; line <= 5; ++line)
    values[line - 1] = OnlyNumberOfLine(lines, line, name, kFieldNames[line - 1]);
  return {values[0], values[1], values[2], values[3], values[4]};
}

// One value per line, as the engine reads it: a line with more is refused, not shifted.
RunParametersOf<double> ReadRunParametersFree(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string name = FileNameOf(path);
  double values[5];
  for (int line = 1; line <= 5; ++line)
    values[line - 1] = NumbersOfLine(lines, line, name, 1, kFieldNames[line - 1])[0];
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
