/*
 * Reads the tab-separated table of typical outputs and turns its rows into calibrations.
 * ParseTypicalOutputs skips "#" lines, requires the exact header before any row, then checks each
 * row in turn: seven fields, positive angle, kV and output, one of the two filtration labels, and
 * voltage and angle inside the ranges the engine computes. The first bad line throws FileError
 * with the file name and its own line number. Rows of other models are checked but dropped, so the
 * result holds only the default model's rows, in file order. TypicalCalibration makes one row a
 * calibration at the reference distance, marked typical.
 */
#include "typical_output.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "bins.h"
#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace {

constexpr std::string_view kHeader =
    "model\tanode_angle_deg\tkv\tfiltration\tkerma_uGy_per_mAs\thvl1_mm_al\tmean_energy_keV";
constexpr int kFields = 7;
constexpr std::string_view kDefaultModel = "casim";
constexpr std::string_view kAluminiumOnly = "2.5Al";
constexpr std::string_view kWithCopper = "2.5Al+0.1Cu";
constexpr double kTableCopperMm = 0.1;

// Splits a row into exactly seven fields, or returns nullopt. Six tabs give seven fields; "a\tb"
// or a row with an eighth field both fail.
std::optional<std::array<std::string_view, kFields>> SplitRow(std::string_view line) {
  std::array<std::string_view, kFields> fields;
  for (int f = 0; f < kFields; ++f) {
    const size_t tab = line.find('\t');
    // Every field but the last must end at a tab, and the last must hold none. Either kind of
    // mismatch ends the split.
    if ((tab == std::string_view::npos) != (f == kFields - 1)) return std::nullopt;
    fields[f] = line.substr(0, tab);
    if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
  }
  return fields;
}

}  // namespace

std::vector<TypicalOutput> ParseTypicalOutputs(const std::vector<std::string>& lines,
                                               const std::string& fileName) {
  std::vector<TypicalOutput> rows;
  // Counts every line, comments and blanks included, so errors name the line as it stands in the
  // file.
  int number = 0;
  bool header = false;
  for (const std::string& line : lines) {
    ++number;
    // An empty line is not a comment. Before the header it fails the header check; after it,
    // SplitRow finds no tab and the row error below is thrown.
    if (!line.empty() && line[0] == '#') continue;
    if (!header) {
      if (line != kHeader)
        throw FileError(
            fileName, number,
            Text({"表の見出しの行ではありません: '{1}'", "expected the table's header, found '{1}'"},
                 {line}));
      header = true;
      continue;
    }
    const auto fields = SplitRow(line);
    // A failed split leaves every optional empty, so the single check below reports it. The HVL
    // and mean-energy fields must be present but are never parsed.
    const std::optional<double> angle = fields ? ParseNumber((*fields)[1]) : std::nullopt;
    const std::optional<double> kv = fields ? ParseNumber((*fields)[2]) : std::nullopt;
    const std::optional<double> output = fields ? ParseNumber((*fields)[4]) : std::nullopt;
    const std::string_view filtration = fields ? (*fields)[3] : std::string_view();
    // The negated comparisons also reject NaN. Output must be finite here; angle and kV get the
    // same treatment from the range check below.
    if (!angle || !kv || !output || !(*angle > 0) || !(*kv > 0) || !(*output > 0) ||
        !std::isfinite(*output) || (filtration != kAluminiumOnly && filtration != kWithCopper))
      throw FileError(
          fileName, number,
          Text({"タブで区切った 7 "
                "つの値（モデル、角度、kV、ろ過、µGy/mAs、HVL、平均エネルギー）の行ではありません: '{1}'",
                "expected 7 tab-separated values (model, angle, kV, filtration, µGy/mAs, HVL, mean "
                "energy), found '{1}'"},
               {line}));
    // The conditions Orvane computes: the dialog offers every row, and a row it could not use is no row of
    // the table.
    const auto outside = [](double value, BoxRange range) {
      // Written as a negation so that NaN and infinities count as outside.
      return !(value >= range.low && value <= range.high);
    };
    if (outside(*kv, kVoltageRangeKv) || outside(*angle, kAngleRangeDegrees))
      throw FileError(
          fileName, number,
          Text({"{1} kV、{2}° の行ですが、Orvane が計算するのは {3}〜{4} kV、{5}〜{6}° です: '{7}'",
                "the row is for {1} kV and {2}°, outside the {3} to {4} kV and {5} to {6}° that Orvane "
                "computes: '{7}'"},
               {FormatShortest(*kv), FormatShortest(*angle), FormatShortest(kVoltageRangeKv.low),
                FormatShortest(kVoltageRangeKv.high), FormatShortest(kAngleRangeDegrees.low),
                FormatShortest(kAngleRangeDegrees.high), line}));
    if ((*fields)[0] != kDefaultModel) continue;
    rows.push_back({*angle, *kv, filtration == kWithCopper ? kTableCopperMm : 0.0, *output});
  }
  // No header means every line was a comment or there were none; the error names the line after
  // the last.
  if (!header)
    throw FileError(fileName, number + 1,
                    std::string(Text({"表の見出しがないままファイルが終わっています",
                                      "the file ends without the table's header"})));
  return rows;
}

std::vector<TypicalOutput> ReadTypicalOutputs(const std::string& path) {
  return ParseTypicalOutputs(ReadLines(path), FileNameOf(path));
}

TubeCalibration TypicalCalibration(const TypicalOutput& row, const std::string& date) {
  TubeCalibration c;
  c.outputUGyPerMas = row.outputUGyPerMas;
  c.distanceCm = kReferenceDistanceCm;
  c.kv = row.kv;
  c.angleDegrees = row.angleDegrees;
  c.inherentMm = kTypicalInherentMm;
  // The 2.5 mm Al goes in inherentMm, so no aluminium is added.
  c.addedAlMm = 0;
  c.addedCuMm = row.copperMm;
  c.date = date;
  c.typical = true;
  c.note = kTypicalNote;
  return c;
}

}  // namespace orvane
