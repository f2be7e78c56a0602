/*
 * Keeps QA measurements in a text file of "key = value" lines and holds the rules a set of them
 * must meet. MeasurementsProblem runs the checks in a fixed order and returns the first problem,
 * named by kind and 1-based index. FormatQaMeasurements writes only a set it accepts.
 * ParseQaMeasurements reads the lines back through LineReader, applying the same per-item checks
 * and reporting the offending line. Within a value, fields are separated by ", " and each number
 * carries its unit, as in "80 kV, 2.9 mm Al, 0 mm Al added, 5 %". NormalisedHeel turns a heel
 * profile into kerma relative to the centre.
 */
#include "qa_measurements.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "bins.h"
#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "output_limits.h"
#include "text_file.h"
#include "tube_calibration.h"

namespace orvane {
namespace {

constexpr std::string_view kAssign = " = ";
constexpr std::string_view kSeparator = ", ";
constexpr const char* kDateKey = "date";
constexpr const char* kInstrumentKey = "instrument";
constexpr const char* kNoteKey = "note";
constexpr const char* kHvlKey = "hvl";
constexpr const char* kOutputKey = "output";
constexpr const char* kHeelKey = "heel";
constexpr const char* kHeelPointKey = "heel_point";
constexpr const char* kNormalised = "normalised";
constexpr const char* kNotNormalised = "not normalised";
constexpr const char* kKvUnit = "kV";
constexpr const char* kHvlUnit = "mm Al";
constexpr const char* kAddedUnit = "mm Al added";
constexpr const char* kOutputUnit = "uGy/mAs";
constexpr const char* kCmUnit = "cm";
constexpr const char* kPercentUnit = "%";

// A line break inside the date, instrument or note would split its "key = value" line on writing.
// Bytes from 0x80 up pass, so UTF-8 text is kept.
bool HasLineBreakOrControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string NotFinite(std::string_view what) {
  return Text({"{1}が有限の数ではありません", "the {1} is not a finite number"}, {what});
}

// Each check returns its problem, empty when sound.
std::string KvProblem(double kv) {
  // Finiteness is tested first because a NaN fails both range comparisons and would otherwise
  // pass.
  if (!std::isfinite(kv)) return NotFinite(Text({"管電圧", "voltage"}));
  if (kv < kVoltageRangeKv.low || kv > kVoltageRangeKv.high)
    return Text(
        {"管電圧 {1} kV が {2}〜{3} kV の外です", "the voltage {1} kV lies outside {2}..{3} kV"},
        {FormatShortest(kv), FormatShortest(kVoltageRangeKv.low), FormatShortest(kVoltageRangeKv.high)});
  return {};
}

std::string PositiveProblem(double v, const Bilingual& what) {
  if (!std::isfinite(v)) return NotFinite(Text(what));
  // Refuses 0 as well as negative values.
  if (!(v > 0))
    return Text({"{1}は 0 より大きくなければなりません", "the {1} must be more than 0"}, {Text(what)});
  return {};
}

std::string UncertaintyProblem(double percent) {
  // The bounds are open: 0 % and 100 % are refused, while 0.5 % and 99 % are accepted.
  if (!std::isfinite(percent) || !(percent > 0) || !(percent < 100))
    return Text({"不確かさ {1} % は 0 より大きく 100 より小さくなければなりません",
                 "the uncertainty {1} % must be more than 0 and less than 100"},
                {FormatShortest(percent)});
  return {};
}

// The distance from the focus within the calibration's bounds, by their one rule.
std::string DistanceOf(double cm) { return orvane::DistanceProblem(Text({"距離", "the distance"}), cm); }

// Every candidate is computed before the call. The first non-empty one in list order is returned,
// so the order of the list decides which problem is reported.
std::string FirstOf(std::initializer_list<std::string> problems) {
  for (const std::string& p : problems)
    if (!p.empty()) return p;
  return {};
}

// An added filtration of 0 mm is allowed. Its check comes third, after voltage and HVL1 and before
// the uncertainty.
std::string HvlProblem(const HvlMeasurement& h) {
  std::string added;
  if (!std::isfinite(h.addedAlMm))
    added = NotFinite(Text({"付加ろ過", "added filtration"}));
  else if (h.addedAlMm < 0)
    added = std::string(
        Text({"付加ろ過は 0 mm 以上でなければなりません", "the added filtration must be 0 mm or more"}));
  return FirstOf({KvProblem(h.kv), PositiveProblem(h.hvlMm, {"HVL1", "HVL1"}), added,
                  UncertaintyProblem(h.uncertaintyPercent)});
}

// The output as the calibration takes it: positive, at a sound distance, a figure some tube gives.
std::string OutputMeasurementProblem(const OutputMeasurement& o) {
  std::string problem =
      FirstOf({KvProblem(o.kv), orvane::OutputProblem(Text({"出力", "the output"}), o.outputUGyPerMas),
               DistanceOf(o.distanceCm)});
  // The check against the reference distance runs only once voltage, output and distance are each
  // sound, since it combines output and distance.
  if (problem.empty()) problem = OutputAtReferenceProblem(o.outputUGyPerMas, o.distanceCm);
  return problem.empty() ? UncertaintyProblem(o.uncertaintyPercent) : problem;
}

std::string HeelHeaderProblem(const HeelProfile& h) {
  return FirstOf({KvProblem(h.kv), DistanceOf(h.distanceCm), UncertaintyProblem(h.uncertaintyPercent)});
}

// A point's position in the plane 100 cm from the focus must lie within the field the engine computes.
std::string PointProblem(const HeelPoint& p, double distanceCm) {
  if (!std::isfinite(p.positionCm)) return NotFinite(Text({"位置", "position"}));
  // The field's half-width scales with the distance from the focus: at twice the reference
  // distance the limit is twice as wide.
  const double limitCm = kFieldHalfWidthMm * kCmPerMm * distanceCm / kReferenceDistanceCm;
  // The factor 1 + 1e-12 lets a point lying on the edge through when the scaled limit rounds just
  // below it.
  if (std::abs(p.positionCm) > limitCm * (1 + 1e-12))
    return Text({"位置 {1} cm は照射野の外です（焦点から {2} cm では中心から {3} cm まで）",
                 "the position {1} cm lies outside the field (up to {3} cm from the centre at {2} cm from "
                 "the focus)"},
                {FormatShortest(p.positionCm), FormatShortest(distanceCm),
                 FormatShortest(std::round(limitCm * 1000) / 1000)});
  return PositiveProblem(p.relativeKerma, {"相対空気カーマ", "relative air kerma"});
}

// The profile as a whole, once its points are sound.
std::string ProfileProblem(const HeelProfile& h) {
  // MeasurementsProblem reaches this only after the header and every point have passed.
  if (static_cast<int>(h.points.size()) < kMinHeelPoints)
    return Text({"ヒール効果のプロファイルには {1} 点以上が要ります（{2} 点です）",
                 "the heel profile needs at least {1} points (it has {2})"},
                {std::to_string(kMinHeelPoints), std::to_string(h.points.size())});
  // Positions are compared exactly, pair by pair, so 1.0 and 1.0000001 both stand.
  for (size_t i = 0; i < h.points.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (h.points[i].positionCm == h.points[j].positionCm)
        return Text({"位置 {1} cm が二度あります", "the position {1} cm is given twice"},
                    {FormatShortest(h.points[i].positionCm)});
  // NormalisedHeel divides an unnormalised profile by its value at 0 cm, which needs a point at or
  // below 0 and one at or above 0. Positions 1 to 5 cm are refused; -3 to 5 cm are accepted.
  if (!h.normalised) {
    const auto [low, high] = std::minmax_element(
        h.points.begin(), h.points.end(), [](auto& a, auto& b) { return a.positionCm < b.positionCm; });
    if (low->positionCm > 0 || high->positionCm < 0)
      return std::string(
          Text({"中心で正規化されていないプロファイルは中心（0 cm）をはさまなければなりません",
                "a profile not normalised to the centre must reach across the centre (0 cm)"}));
  }
  return {};
}

// The index is 0-based and shown 1-based, so the third HVL reads "HVL 3".
std::string Named(const Bilingual& what, size_t index, const std::string& problem) {
  return Text({"{1} {2}: {3}", "{1} {2}: {3}"}, {Text(what), std::to_string(index + 1), problem});
}

constexpr Bilingual kHvlName{"HVL", "HVL"};
constexpr Bilingual kOutputName{"出力", "output"};
constexpr Bilingual kHeelName{"ヒール効果のプロファイル", "heel profile"};
constexpr Bilingual kPointName{"ヒール効果の点", "heel point"};

// Heel points count, but the heel's own header does not.
size_t MeasurementCount(const QaMeasurements& m) {
  return m.hvls.size() + m.outputs.size() + (m.heel ? m.heel->points.size() : 0);
}

std::string CountProblem(size_t count) {
  if (count <= static_cast<size_t>(kMaxMeasurements)) return {};
  return Text(
      {"測定（HVL、出力、ヒール効果の点の合計）が {1} 件を超えています。一度にあてはめられるのは {1} "
       "件までです",
       "more than {1} measurements (HVLs, outputs and heel points together): one fit takes at most {1}"},
      {std::to_string(kMaxMeasurements)});
}

std::string TextProblem(const QaMeasurements& m) {
  for (const std::string* t : {&m.date, &m.instrument, &m.note})
    if (HasLineBreakOrControl(*t))
      return std::string(
          Text({"日付、測定器、メモのどれかに改行か制御文字が入っています",
                "the date, the instrument or the note holds a line break or a control character"}));
  return {};
}

std::string Field(double value, const char* unit) { return FormatShortest(value) + " " + unit; }

// Splits "a, b, c" into its fields.
std::vector<std::string_view> Fields(std::string_view value) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Splits only on a comma followed by a space, so "80 kV,2.9 mm Al" stays one field and fails the
  // count in Expect.
  for (size_t end; (end = value.find(kSeparator, start)) != std::string_view::npos;
       start = end + kSeparator.size())
    fields.push_back(value.substr(start, end - start));
  fields.push_back(value.substr(start));
  return fields;
}

// Reads one line's value for ParseQaMeasurements and throws FileError with that line's number. It
// keeps references to the file name and key and a view of the value, so it must not outlive the
// strings it was built from.
class LineReader {
 public:
  LineReader(const std::string& fileName, int line, const std::string& key, std::string_view value)
      : fileName_(fileName), line_(line), key_(key), value_(value), fields_(Fields(value)) {}

  // Throws unless the value holds exactly `count` fields.
  void Expect(size_t count, const char* layout) const {
    if (fields_.size() != count) Fail(layout);
  }
  // Field `index` as a number followed by " unit".
  double Number(size_t index, const char* unit, const char* layout) const {
    const std::string_view f = fields_[index];
    const std::string suffix = std::string(" ") + unit;
    // The field must be a number, one space and the unit, with something before the space. "80 kV"
    // gives 80, while "80kV" or " kV" fails.
    if (f.size() <= suffix.size() || f.substr(f.size() - suffix.size()) != suffix) Fail(layout);
    const std::optional<double> v = ParseNumber(f.substr(0, f.size() - suffix.size()));
    if (!v) Fail(layout);
    return *v;
  }
  std::string_view FieldAt(size_t index) const { return fields_[index]; }
  // [[noreturn]] lets Number go on to return *v right after its failure checks.
  [[noreturn]] void Fail(const char* layout) const {
    throw FileError(fileName_, line_,
                    Text({"{1} には「{2}」が要ります: '{3}'", "expected \"{2}\" for {1}, found '{3}'"},
                         {key_, layout, value_}));
  }
  void Check(const std::string& problem) const {
    if (!problem.empty()) throw FileError(fileName_, line_, problem);
  }

 private:
  const std::string& fileName_;
  int line_;
  const std::string& key_;
  std::string_view value_;
  std::vector<std::string_view> fields_;
};

// Layouts shown in the error message for a malformed line.
constexpr const char* kHvlLayout = "KV kV, HVL mm Al, ADDED mm Al added, U %";
constexpr const char* kOutputLayout = "KV kV, OUTPUT uGy/mAs, DISTANCE cm, U %";
constexpr const char* kHeelLayout = "KV kV, DISTANCE cm, U %, normalised|not normalised";
constexpr const char* kPointLayout = "POSITION cm, RELATIVE_KERMA";

}  // namespace

std::string MeasurementsProblem(const QaMeasurements& m) {
  // The order is count, text boxes, HVLs, outputs, heel header, points, then the profile as a
  // whole. Points come after the header because their field limit uses its distance.
  if (std::string p = CountProblem(MeasurementCount(m)); !p.empty()) return p;
  if (std::string p = TextProblem(m); !p.empty()) return p;
  for (size_t i = 0; i < m.hvls.size(); ++i)
    if (std::string p = HvlProblem(m.hvls[i]); !p.empty()) return Named(kHvlName, i, p);
  for (size_t i = 0; i < m.outputs.size(); ++i)
    if (std::string p = OutputMeasurementProblem(m.outputs[i]); !p.empty()) return Named(kOutputName, i, p);
  if (m.heel) {
    if (std::string p = HeelHeaderProblem(*m.heel); !p.empty())
      return Text({"{1}: {2}", "{1}: {2}"}, {Text(kHeelName), p});
    for (size_t i = 0; i < m.heel->points.size(); ++i)
      if (std::string p = PointProblem(m.heel->points[i], m.heel->distanceCm); !p.empty())
        return Named(kPointName, i, p);
    if (std::string p = ProfileProblem(*m.heel); !p.empty())
      return Text({"{1}: {2}", "{1}: {2}"}, {Text(kHeelName), p});
  }
  return {};
}

std::string FormatQaMeasurements(const QaMeasurements& m) {
  // Checked before any text is built, so an invalid set raises a FileError naming the measurements
  // file and nothing is written.
  if (const std::string problem = MeasurementsProblem(m); !problem.empty())
    throw FileError(Text({"{1}: {2}。何も書き込んでいません。", "{1}: {2}; nothing was written"},
                         {kQaMeasurementsFile, problem}));
  std::string text;
  auto line = [&](const char* key, const std::string& value) {
    text.append(key).append(kAssign).append(value).append(kLineEnd);
  };
  auto join = [](std::initializer_list<std::string> fields) {
    std::string joined;
    for (const std::string& f : fields) joined.append(joined.empty() ? "" : kSeparator).append(f);
    return joined;
  };
  // Date, instrument and note are written even when empty, because the parser demands all three.
  line(kDateKey, m.date);
  line(kInstrumentKey, m.instrument);
  line(kNoteKey, m.note);
  for (const HvlMeasurement& h : m.hvls)
    line(kHvlKey, join({Field(h.kv, kKvUnit), Field(h.hvlMm, kHvlUnit), Field(h.addedAlMm, kAddedUnit),
                        Field(h.uncertaintyPercent, kPercentUnit)}));
  for (const OutputMeasurement& o : m.outputs)
    line(kOutputKey, join({Field(o.kv, kKvUnit), Field(o.outputUGyPerMas, kOutputUnit),
                           Field(o.distanceCm, kCmUnit), Field(o.uncertaintyPercent, kPercentUnit)}));
  if (m.heel) {
    line(kHeelKey, join({Field(m.heel->kv, kKvUnit), Field(m.heel->distanceCm, kCmUnit),
                         Field(m.heel->uncertaintyPercent, kPercentUnit),
                         m.heel->normalised ? kNormalised : kNotNormalised}));
    // Points follow their heel line, the order ParseQaMeasurements needs. Relative kerma is
    // unitless, so it carries no unit suffix.
    for (const HeelPoint& p : m.heel->points)
      line(kHeelPointKey, join({Field(p.positionCm, kCmUnit), FormatShortest(p.relativeKerma)}));
  }
  return text;
}

void WriteQaMeasurements(const std::string& path, const QaMeasurements& m) {
  WriteFileAtomically(path, FormatQaMeasurements(m));
}

QaMeasurements ParseQaMeasurements(const std::vector<std::string>& lines, const std::string& fileName) {
  QaMeasurements m;
  // Each holds the 1-based line where its key first appeared. 0 means not yet seen, which both the
  // duplicate check and the final missing-key check rely on.
  int dateLine = 0, instrumentLine = 0, noteLine = 0, heelLine = 0;
  int number = 0;
  auto once = [&](int& seenOn, const std::string& key, std::string& target, const std::string& value) {
    if (seenOn != 0)
      throw FileError(
          fileName, number,
          Text({"{1} が二度書かれています（最初は {2} 行目）", "{1} is given twice (first on line {2})"},
               {key, std::to_string(seenOn)}));
    seenOn = number;
    target = value;
  };
  for (const std::string& text : lines) {
    ++number;
    // Key and value are split at the first " = ", so a note may itself contain " = ".
    const size_t assign = text.find(kAssign);
    if (assign == std::string::npos)
      throw FileError(
          fileName, number,
          Text({"「キー = 値」の行ではありません: '{1}'", "expected \"key = value\", found '{1}'"}, {text}));
    const std::string key = text.substr(0, assign), value = text.substr(assign + kAssign.size());
    const LineReader r(fileName, number, key, value);
    if (key == kDateKey) {
      once(dateLine, key, m.date, value);
    } else if (key == kInstrumentKey) {
      once(instrumentLine, key, m.instrument, value);
    } else if (key == kNoteKey) {
      once(noteLine, key, m.note, value);
    } else if (key == kHvlKey) {
      r.Expect(4, kHvlLayout);
      const HvlMeasurement h{r.Number(0, kKvUnit, kHvlLayout), r.Number(1, kHvlUnit, kHvlLayout),
                             r.Number(2, kAddedUnit, kHvlLayout), r.Number(3, kPercentUnit, kHvlLayout)};
      r.Check(HvlProblem(h));
      m.hvls.push_back(h);
    } else if (key == kOutputKey) {
      r.Expect(4, kOutputLayout);
      const OutputMeasurement o{r.Number(0, kKvUnit, kOutputLayout), r.Number(1, kOutputUnit, kOutputLayout),
                                r.Number(2, kCmUnit, kOutputLayout),
                                r.Number(3, kPercentUnit, kOutputLayout)};
      r.Check(OutputMeasurementProblem(o));
      m.outputs.push_back(o);
    } else if (key == kHeelKey) {
      // The heel header's duplicate check is done here rather than through once, since the header
      // fills a HeelProfile, not a string.
      if (heelLine != 0)
        throw FileError(
            fileName, number,
            Text({"{1} が二度書かれています（最初は {2} 行目）", "{1} is given twice (first on line {2})"},
                 {key, std::to_string(heelLine)}));
      heelLine = number;
      r.Expect(4, kHeelLayout);
      HeelProfile h;
      h.kv = r.Number(0, kKvUnit, kHeelLayout);
      h.distanceCm = r.Number(1, kCmUnit, kHeelLayout);
      h.uncertaintyPercent = r.Number(2, kPercentUnit, kHeelLayout);
      if (r.FieldAt(3) != kNormalised && r.FieldAt(3) != kNotNormalised) r.Fail(kHeelLayout);
      h.normalised = r.FieldAt(3) == kNormalised;
      r.Check(HeelHeaderProblem(h));
      m.heel = h;
    } else if (key == kHeelPointKey) {
      // A heel_point line before the heel line is refused, since a point's limit needs the heel's
      // distance.
      if (!m.heel)
        throw FileError(fileName, number,
                        Text({"{1} の前に {2} がありません", "{1} comes before any {2}"}, {key, kHeelKey}));
      r.Expect(2, kPointLayout);
      // Relative kerma is read as the whole field, with no unit.
      const std::optional<double> kerma = ParseNumber(r.FieldAt(1));
      if (!kerma) r.Fail(kPointLayout);
      const HeelPoint p{r.Number(0, kCmUnit, kPointLayout), *kerma};
      r.Check(PointProblem(p, m.heel->distanceCm));
      m.heel->points.push_back(p);
    } else {
      throw FileError(fileName, number, Text({"知らないキーです: '{1}'", "unknown key '{1}'"}, {key}));
    }
    // Here, before a long file is read on: the line that goes beyond the limit is named.
    if (const std::string p = CountProblem(MeasurementCount(m)); !p.empty())
      throw FileError(fileName, number, p);
  }
  // The profile as a whole is judged only after the last line, so its problem is reported on the
  // heel line.
  if (m.heel)
    if (const std::string p = ProfileProblem(*m.heel); !p.empty()) throw FileError(fileName, heelLine, p);
  // A missing key is reported at the line after the last, where the file ends.
  for (auto [seenOn, key] :
       {std::pair{dateLine, kDateKey}, {instrumentLine, kInstrumentKey}, {noteLine, kNoteKey}})
    if (seenOn == 0)
      throw FileError(
          fileName, number + 1,
          Text({"{1} が書かれないままファイルが終わっています", "the file ends without {1}"}, {key}));
  if (const std::string p = TextProblem(m); !p.empty()) throw FileError(fileName, dateLine, p);
  return m;
}

std::optional<QaMeasurements> ReadQaMeasurements(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw. A path whose existence cannot be checked reads as
  // absent and gives nullopt, like a missing file.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return ParseQaMeasurements(ReadLines(path), FileNameOf(path));
}

std::vector<double> NormalisedHeel(const HeelProfile& heel) {
  std::vector<double> kerma;
  for (const HeelPoint& p : heel.points) kerma.push_back(p.relativeKerma);
  if (heel.normalised) return kerma;
  // The centre: the nearest points at or below and at or above 0 cm, interpolated linearly.
  const HeelPoint* below = nullptr;
  const HeelPoint* above = nullptr;
  for (const HeelPoint& p : heel.points) {
    if (p.positionCm <= 0 && (!below || p.positionCm > below->positionCm)) below = &p;
    if (p.positionCm >= 0 && (!above || p.positionCm < above->positionCm)) above = &p;
  }
  if (!below || !above) return kerma;  // refused by MeasurementsProblem
  const double span = above->positionCm - below->positionCm;
  // With -2 cm at 0.9 and 2 cm at 1.1, the centre is 0.9 + 0.2 × 2 / 4 = 1.0. A point at exactly 0
  // cm is both below and above, so the span is 0 and its own kerma is the centre.
  const double centre = span == 0 ? below->relativeKerma
                                  : below->relativeKerma + (above->relativeKerma - below->relativeKerma) *
                                                               (0 - below->positionCm) / span;
  // Every value is divided, so a point at the centre itself becomes 1.
  for (double& k : kerma) k /= centre;
  return kerma;
}

}  // namespace orvane
