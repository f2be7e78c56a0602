/*
 * Formats, writes, parses and checks the tube-calibration "key = value" file. kNumberKeys ties
 * each numeric key to its unit and to the TubeCalibration member it fills through a pointer to
 * member, so one table drives formatting, parsing and the per-number checks. FormatTubeCalibration
 * refuses any calibration CalibrationProblem objects to before building text, and
 * WriteTubeCalibration writes the text atomically. ParseTubeCalibration accepts keys in any order
 * and records the line where each first appears, to refuse repeats and missing keys; it checks
 * output against distance only after every line is read.
 */
#include "tube_calibration.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace {

// A blank is required on each side, so a line written "key=value" has no match and is refused.
constexpr std::string_view kAssign = " = ";
constexpr const char* kMeasured = "measured";
constexpr const char* kTypical = "typical";

struct NumberKey {
  const char* key;
  const char* unit;
  // Points to the double member this key fills; it is read and written as c.*value.
  double TubeCalibration::*value;
};
// Order matters. NumberProblem singles out entries 0 to 3 by address, and ParseTubeCalibration's
// seenOnLine slots and names use these indices, with date, source and note taking slots 7, 8 and
// 9.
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
// Seven numbers plus date, source and note: ten slots.
constexpr int kKeys = static_cast<int>(kNumberKeys.size()) + 3;

constexpr Bilingual kDateControl{"日付に改行か制御文字が入っています",
                                 "the date holds a line break or a control character"};
constexpr Bilingual kNoteControl{"メモに改行か制御文字が入っています",
                                 "the note holds a line break or a control character"};

bool HasLineBreakOrControl(const std::string& text) {
  // Bytes are tested as unsigned, so UTF-8 bytes of 0x80 and above pass. Tab is below 0x20 and is
  // refused too.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// The problem of one number, empty when sound.
std::string NumberProblem(const NumberKey& k, double v) {
  // Compared by address, so k must be an element of kNumberKeys itself. Output and distance go to
  // their own checks and skip the generic ones below.
  if (&k == &kNumberKeys[0]) return OutputProblem(k.key, v);
  if (&k == &kNumberKeys[1]) return DistanceProblem(k.key, v);
  if (!std::isfinite(v)) return Text({"{1} が有限の数ではありません", "{1} is not a finite number"}, {k.key});
  // Voltage and angle must be strictly positive. For example, 0 kV is refused, while 0 mm of added
  // copper is accepted by the line below.
  if ((&k == &kNumberKeys[2] || &k == &kNumberKeys[3]) && !(v > 0))
    return Text({"{1} は 0 より大きくなければなりません", "{1} must be more than 0"}, {k.key});
  if (v < 0) return Text({"{1} は 0 以上でなければなりません", "{1} must be 0 or more"}, {k.key});
  return {};
}

}  // namespace

// Reports only the first problem: the numbers in table order, then output against distance, then
// the date, then the note.
std::string CalibrationProblem(const TubeCalibration& c) {
  for (const NumberKey& k : kNumberKeys)
    if (std::string problem = NumberProblem(k, c.*k.value); !problem.empty()) return problem;
  if (std::string problem = OutputAtReferenceProblem(c.outputUGyPerMas, c.distanceCm); !problem.empty())
    return problem;
  if (HasLineBreakOrControl(c.date)) return std::string(Text(kDateControl));
  if (HasLineBreakOrControl(c.note)) return std::string(Text(kNoteControl));
  return {};
}

std::string FormatTubeCalibration(const TubeCalibration& c) {
  if (const std::string problem = CalibrationProblem(c); !problem.empty())
    throw FileError(Text({"{1}: {2}。何も書き込んでいません。", "{1}: {2}; nothing was written"},
                         {kTubeCalibrationFile, problem}));
  std::string text;
  for (const NumberKey& k : kNumberKeys)
    text.append(k.key)
        .append(kAssign)
        .append(FormatShortest(c.*k.value))
        .append(" ")
        .append(k.unit)
        .append(kLineEnd);
  // The date and note are written as given. CalibrationProblem has already refused control
  // characters, so neither can break the line structure.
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
  // Holds the 1-based line of each key's first appearance. Line numbers start at 1, so 0 safely
  // marks a key not yet seen.
  std::array<int, kKeys> seenOnLine{};  // 0: not yet seen
  int number = 0;
  // number is captured by reference, so the lambda reports the line being parsed at the moment it
  // is called.
  auto seen = [&](int key, const std::string& name) {
    if (seenOnLine[key] != 0)
      throw FileError(
          fileName, number,
          Text({"{1} が二度書かれています（最初は {2} 行目）", "{1} is given twice (first on line {2})"},
               {name, std::to_string(seenOnLine[key])}));
    seenOnLine[key] = number;
  };
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // as some editors begin a UTF-8 file
  for (std::string_view line : lines) {
    ++number;
    // The byte-order mark is stripped only on the first line; anywhere else it would become part
    // of the key.
    if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      line.remove_prefix(kByteOrderMark.size());
    // The first " = " splits the line, so a note's value may itself contain " = ".
    const size_t assign = line.find(kAssign);
    if (assign == std::string::npos)
      throw FileError(
          fileName, number,
          Text({"「キー = 値」の行ではありません: '{1}'", "expected \"key = value\", found '{1}'"}, {line}));
    const std::string key(line.substr(0, assign)), value(line.substr(assign + kAssign.size()));
    // Counts the table entries tried. On a match it stops at that entry's position; otherwise it
    // ends at the table size, which then serves as the base slot for date, source and note.
    int index = 0;
    for (const NumberKey& k : kNumberKeys) {
      if (key == k.key) {
        seen(index, key);
        const std::string unit = std::string(" ") + k.unit;
        // The value must be longer than " unit", so something precedes the unit. For distance,
        // "100 cm" leaves "100", while "cm" and "100cm" fail.
        const bool unitEnds =
            value.size() > unit.size() && value.compare(value.size() - unit.size(), unit.size(), unit) == 0;
        const std::optional<double> v =
            unitEnds ? ParseNumber(std::string_view(value).substr(0, value.size() - unit.size()))
                     : std::nullopt;
        if (!v)
          throw FileError(fileName, number,
                          Text({"{2} には数値と「{1}」が要ります: '{3}'",
                                "expected a number and \"{1}\" for {2}, found '{3}'"},
                               {k.unit, key, value}));
        // The number is checked per line so the error names its line. The check that pairs output
        // with distance waits until both are known.
        if (const std::string problem = NumberProblem(k, *v); !problem.empty())
          throw FileError(fileName, number, problem);
        c.*k.value = *v;
        break;
      }
      ++index;
    }
    // A numeric key was handled, so the date/source/note branches are skipped.
    if (index < static_cast<int>(kNumberKeys.size())) continue;
    if (key == kDateKey) {
      seen(index, key);
      if (HasLineBreakOrControl(value)) throw FileError(fileName, number, std::string(Text(kDateControl)));
      c.date = value;
    } else if (key == kSourceKey) {
      seen(index + 1, key);
      // An exact, case-sensitive match: "Measured" or a trailing blank is refused.
      if (value != kMeasured && value != kTypical)
        throw FileError(fileName, number,
                        Text({"source は「measured」か「typical」です: '{1}'",
                              "expected \"measured\" or \"typical\" for source, found '{1}'"},
                             {value}));
      c.typical = value == kTypical;
    } else if (key == kNoteKey) {
      seen(index + 2, key);
      if (HasLineBreakOrControl(value)) throw FileError(fileName, number, std::string(Text(kNoteControl)));
      c.note = value;
    } else {
      throw FileError(fileName, number, Text({"知らないキーです: '{1}'", "unknown key '{1}'"}, {key}));
    }
  }
  const char* names[kKeys] = {
      kNumberKeys[0].key, kNumberKeys[1].key, kNumberKeys[2].key, kNumberKeys[3].key, kNumberKeys[4].key,
      kNumberKeys[5].key, kNumberKeys[6].key, kDateKey,           kSourceKey,         kNoteKey};
  for (int key = 0; key < kKeys; ++key)
    if (seenOnLine[key] == 0)
      throw FileError(
          fileName, number + 1,
          Text({"{1} が書かれないままファイルが終わっています", "the file ends without {1}"}, {names[key]}));
  if (const std::string problem = OutputAtReferenceProblem(c.outputUGyPerMas, c.distanceCm); !problem.empty())
    throw FileError(fileName, seenOnLine[0], problem);
  return c;
}

std::optional<TubeCalibration> ReadTubeCalibration(const std::string& path) {
  std::error_code error;
  // exists with an error_code returns false when the check itself fails, so that case also yields
  // nullopt. A file that exists but cannot be read throws from ReadLines.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return ParseTubeCalibration(ReadLines(path), FileNameOf(path));
}

}  // namespace orvane
