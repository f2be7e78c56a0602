#include "tube_calibration.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "file_error.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace {

constexpr std::string_view kAssign = " = ";
constexpr const char* kMeasured = "measured";
constexpr const char* kTypical = "typical";

struct NumberKey {
  const char* key;
  const char* unit;
  double TubeCalibration::*value;
};
constexpr std::array<NumberKey, 7> kNumberKeys{{
    {"output", "uGy/mAs", &TubeCalibration::outputUGyPerMas},
    {"distance", "cm", &TubeCalibration::distanceCm},
    {"tube_voltage", "kV", &TubeCalibration::kv},
    {"target_angle", "deg", &TubeCalibration::angleDegrees},
    {"inherent_filtration", "mm Al", &TubeCalibration::inherentMm},
    {"added_aluminium", "mm Al", &TubeCalibration::addedAlMm},
    {"added_copper", "mm Cu", &TubeCalibration::addedCuMm},
}};
constexpr const char* kDateKey = "date";
constexpr const char* kSourceKey = "source";
constexpr const char* kNoteKey = "note";
constexpr int kKeys = static_cast<int>(kNumberKeys.size()) + 3;

bool HasLineBreakOrControl(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// The problem of one number, empty when sound.
std::string NumberProblem(const NumberKey& k, double v) {
  const std::string name = k.key;
  if (!std::isfinite(v)) return name + " is not a finite number";
  if (&k == &kNumberKeys[0] && !(v > 0)) return "the output must be more than 0 uGy/mAs";
  if (&k == &kNumberKeys[1] && !(v >= kMinCalibrationDistanceCm))
    return "the distance must be at least " + FormatShortest(kMinCalibrationDistanceCm) + " cm";
  if ((&k == &kNumberKeys[2] || &k == &kNumberKeys[3]) && !(v > 0)) return name + " must be more than 0";
  if (v < 0) return name + " must be 0 or more";
  return {};
}

}  // namespace

std::string CalibrationProblem(const TubeCalibration& c) {
  for (const NumberKey& k : kNumberKeys)
    if (std::string problem = NumberProblem(k, c.*k.value); !problem.empty()) return problem;
  if (HasLineBreakOrControl(c.date)) return "the date holds a line break or a control character";
  if (HasLineBreakOrControl(c.note)) return "the note holds a line break or a control character";
  return {};
}

std::string FormatTubeCalibration(const TubeCalibration& c) {
  if (const std::string problem = CalibrationProblem(c); !problem.empty())
    throw FileError(std::string(kTubeCalibrationFile) + ": " + problem + "; nothing was written");
  std::string text;
  for (const NumberKey& k : kNumberKeys)
    text.append(k.key).append(kAssign).append(FormatShortest(c.*k.value)).append(" ").append(k.unit).append(
        kLineEnd);
  text.append(kDateKey).append(kAssign).append(c.date).append(kLineEnd);
  text.append(kSourceKey).append(kAssign).append(c.typical ? kTypical : kMeasured).append(kLineEnd);
  text.append(kNoteKey).append(kAssign).append(c.note).append(kLineEnd);
  return text;
}

void WriteTubeCalibration(const std::string& path, const TubeCalibration& c) {
  WriteFileAtomically(path, FormatTubeCalibration(c));
}

TubeCalibration ParseTubeCalibration(const std::vector<std::string>& lines, const std::string& fileName) {
  TubeCalibration c;
  std::array<int, kKeys> seenOnLine{};  // 0: not yet seen
  int number = 0;
  auto seen = [&](int key, const std::string& name) {
    if (seenOnLine[key] != 0)
      throw FileError(fileName, number, name + " is given twice (first on line " +
                                            std::to_string(seenOnLine[key]) + ")");
    seenOnLine[key] = number;
  };
  for (const std::string& line : lines) {
    ++number;
    const size_t assign = line.find(kAssign);
    if (assign == std::string::npos)
      throw FileError(fileName, number, "expected \"key = value\", found '" + line + "'");
    const std::string key = line.substr(0, assign), value = line.substr(assign + kAssign.size());
    int index = 0;
    for (const NumberKey& k : kNumberKeys) {
      if (key == k.key) {
        seen(index, key);
        const std::string unit = std::string(" ") + k.unit;
        const bool unitEnds = value.size() > unit.size() && value.compare(value.size() - unit.size(), unit.size(), unit) == 0;
        const std::optional<double> v =
            unitEnds ? ParseNumber(std::string_view(value).substr(0, value.size() - unit.size())) : std::nullopt;
        if (!v) throw FileError(fileName, number, "expected a number and \"" + std::string(k.unit) + "\" for " + key + ", found '" + value + "'");
        if (const std::string problem = NumberProblem(k, *v); !problem.empty())
          throw FileError(fileName, number, problem);
        c.*k.value = *v;
        break;
      }
      ++index;
    }
    if (index < static_cast<int>(kNumberKeys.size())) continue;
    if (key == kDateKey) {
      seen(index, key);
      c.date = value;
    } else if (key == kSourceKey) {
      seen(index + 1, key);
      if (value != kMeasured && value != kTypical)
        throw FileError(fileName, number, "expected \"measured\" or \"typical\" for source, found '" + value + "'");
      c.typical = value == kTypical;
    } else if (key == kNoteKey) {
      seen(index + 2, key);
      c.note = value;
    } else {
      throw FileError(fileName, number, "unknown key '" + key + "'");
    }
  }
  const char* names[kKeys] = {kNumberKeys[0].key, kNumberKeys[1].key, kNumberKeys[2].key, kNumberKeys[3].key,
                              kNumberKeys[4].key, kNumberKeys[5].key, kNumberKeys[6].key, kDateKey,
                              kSourceKey,         kNoteKey};
  for (int key = 0; key < kKeys; ++key)
    if (seenOnLine[key] == 0)
      throw FileError(fileName, number + 1, std::string("the file ends without ") + names[key]);
  return c;
}

std::optional<TubeCalibration> ReadTubeCalibration(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return ParseTubeCalibration(ReadLines(path), FileNameOf(path));
}

}  // namespace orvane
