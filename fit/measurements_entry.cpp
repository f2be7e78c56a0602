/*
 * Turns the measurements window's text cells into QaMeasurements and back. EntryOf writes each
 * stored number as its shortest text. CheckEntry reads the cells back, refusing the first
 * unreadable one through a Refusal it throws and catches itself. It then checks the date, runs
 * MeasurementsProblem over the whole set and points the window at the table and row to blame.
 * PastedRows turns ParseMeasurementTable's numbers into the same cell form, so a paste lands as
 * typed text.
 */
#include "measurements_entry.h"

#include "calibration_entry.h"
#include "language.h"
#include "measurement_table.h"
#include "number_text.h"
#include "tube_calibration.h"

namespace orvane {
namespace {

// Indexed by the table number that Refusal and MeasurementsCheck carry: 0 HVL, 1 output, 2 heel.
constexpr Bilingual kTableNames[] = {{"HVL", "HVL"}, {"出力", "output"}, {"ヒール効果", "heel profile"}};
// Column names in HvlColumn order; the next two arrays follow OutputColumn and HeelColumn the same
// way.
constexpr Bilingual kHvlNames[] = {{"管電圧 kV", "kV"},
                                   {"HVL1 mm Al", "HVL1 mm Al"},
                                   {"付加 Al mm", "added Al mm"},
                                   {"不確かさ %", "uncertainty %"}};
constexpr Bilingual kOutputNames[] = {{"管電圧 kV", "kV"},
                                      {"出力 µGy/mAs", "output µGy/mAs"},
                                      {"距離 cm", "distance cm"},
                                      {"不確かさ %", "uncertainty %"}};
constexpr Bilingual kHeelNames[] = {{"位置 cm", "position cm"}, {"相対空気カーマ", "relative air kerma"}};

// Blanks as a box may hold them: ASCII blanks and the full-width space of a Japanese input method.
bool IsBlank(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (text.substr(i, 3) == "\u3000") {
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// Thrown by Cell and caught only in CheckEntry. It carries the table, the 0-based row and the
// message the check reports.
struct Refusal {
  int table, row;
  std::string problem;
};

// A cell's number; `fallback` for an empty cell when there is one.
double Cell(const std::vector<std::string>& row, int column, int table, int rowIndex, const Bilingual& name,
            std::optional<double> fallback) {
  // A column past the row's end reads as an empty cell, so a short row takes the fallbacks of its
  // missing columns.
  const std::string text = column < static_cast<int>(row.size()) ? row[column] : std::string();
  if (IsBlank(text) && fallback) return *fallback;
  const std::optional<double> v = ReadWholeNumber(text);
  // A negative row index marks one of the heel's single boxes, whose message names no row. Table
  // rows are shown 1-based, so row index 2 reads as "row 3".
  if (!v && rowIndex < 0)
    throw Refusal{table, rowIndex,
                  Text({"{1}の「{2}」が数ではありません: '{3}'", "{1}, {2}: '{3}' is not a number"},
                       {Text(kTableNames[table]), Text(name), text})};
  if (!v)
    throw Refusal{
        table, rowIndex,
        Text({"{1} の {2} 行目の「{3}」が数ではありません: '{4}'", "{1} row {2}, {3}: '{4}' is not a number"},
             {Text(kTableNames[table]), std::to_string(rowIndex + 1), Text(name), text})};
  return *v;
}

// A row with no cells at all also counts as empty.
bool Empty(const std::vector<std::string>& row) {
  for (const std::string& cell : row)
    if (!IsBlank(cell)) return false;
  return true;
}

std::string NumberText(double v) { return FormatShortest(v); }

}  // namespace

MeasurementsEntry EntryOf(const QaMeasurements& m) {
  MeasurementsEntry e;
  e.date = m.date;
  e.instrument = m.instrument;
  e.note = m.note;
  for (const HvlMeasurement& h : m.hvls)
    e.hvls.push_back(
        {NumberText(h.kv), NumberText(h.hvlMm), NumberText(h.addedAlMm), NumberText(h.uncertaintyPercent)});
  for (const OutputMeasurement& o : m.outputs)
    e.outputs.push_back({NumberText(o.kv), NumberText(o.outputUGyPerMas), NumberText(o.distanceCm),
                         NumberText(o.uncertaintyPercent)});
  // Without a heel profile its boxes stay empty, and heelNormalised keeps its default of true.
  if (m.heel) {
    e.heelKv = NumberText(m.heel->kv);
    e.heelDistanceCm = NumberText(m.heel->distanceCm);
    e.heelUncertainty = NumberText(m.heel->uncertaintyPercent);
    e.heelNormalised = m.heel->normalised;
    for (const HeelPoint& p : m.heel->points)
      e.heelPoints.push_back({NumberText(p.positionCm), NumberText(p.relativeKerma)});
  }
  return e;
}

MeasurementsCheck CheckEntry(const MeasurementsEntry& e) {
  MeasurementsCheck check;
  QaMeasurements m;
  m.date = e.date;
  m.instrument = e.instrument;
  m.note = e.note;
  // Rows as the table shows them, empty ones aside, for pointing at a problem found afterwards.
  std::vector<int> hvlRows, outputRows, heelRows;
  try {
    for (int r = 0; r < static_cast<int>(e.hvls.size()); ++r) {
      const auto& row = e.hvls[r];
      // Skipped rows make m.hvls shorter than the table, so hvlRows records the table row of each
      // kept entry. If row 0 is blank and row 1 filled, m.hvls[0] comes from table row 1.
      if (Empty(row)) continue;
      m.hvls.push_back({Cell(row, 0, 0, r, kHvlNames[0], {}), Cell(row, 1, 0, r, kHvlNames[1], {}),
                        Cell(row, 2, 0, r, kHvlNames[2], 0.0),
                        Cell(row, 3, 0, r, kHvlNames[3], kDefaultHvlUncertaintyPercent)});
      hvlRows.push_back(r);
    }
    for (int r = 0; r < static_cast<int>(e.outputs.size()); ++r) {
      const auto& row = e.outputs[r];
      if (Empty(row)) continue;
      m.outputs.push_back({Cell(row, 0, 1, r, kOutputNames[0], {}), Cell(row, 1, 1, r, kOutputNames[1], {}),
                           Cell(row, 2, 1, r, kOutputNames[2], kReferenceDistanceCm),
                           Cell(row, 3, 1, r, kOutputNames[3], kDefaultOutputUncertaintyPercent)});
      outputRows.push_back(r);
    }
    HeelProfile heel;
    for (int r = 0; r < static_cast<int>(e.heelPoints.size()); ++r) {
      const auto& row = e.heelPoints[r];
      if (Empty(row)) continue;
      heel.points.push_back({Cell(row, 0, 2, r, kHeelNames[0], {}), Cell(row, 1, 2, r, kHeelNames[1], {})});
      heelRows.push_back(r);
    }
    // The heel's voltage, distance and uncertainty are read only when some point row is filled.
    // Otherwise those boxes are ignored, whatever they hold.
    if (!heel.points.empty()) {
      // Each single box is wrapped as a one-cell row, so Cell reads it at column 0 with row -1.
      heel.kv = Cell({e.heelKv}, 0, 2, -1, {"管電圧 kV", "kV"}, {});
      heel.distanceCm = Cell({e.heelDistanceCm}, 0, 2, -1, {"距離 cm", "distance cm"}, kReferenceDistanceCm);
      heel.uncertaintyPercent = Cell({e.heelUncertainty}, 0, 2, -1, {"不確かさ %", "uncertainty %"},
                                     kDefaultHeelUncertaintyPercent);
      heel.normalised = e.heelNormalised;
      m.heel = heel;
    }
  } catch (const Refusal& refusal) {
    check.table = refusal.table;
    check.row = refusal.row;
    check.problem = refusal.problem;
    return check;
  }
  // The date as the calibration dialog and orvane-fit --date take it: a fitted calibration is noted with it.
  if (!IsCalendarDate(e.date)) {
    check.table = 3;
    check.problem = Text({"測定日「{1}」は 2026-12-12 の形の日付にしてください。",
                          "The date of the measurements \"{1}\" must be written as 2026-12-12."},
                         {e.date});
    return check;
  }
  // Full-width digits in the date are stored as ASCII once IsCalendarDate has accepted the text.
  m.date = AsciiNumberText(e.date);
  check.problem = MeasurementsProblem(m);
  if (check.problem.empty()) {
    check.measurements = m;
    return check;
  }
  // Point at the measurement the problem names: the first one that is refused on its own.
  auto pointAt = [&](int table, int row) {
    check.table = table;
    check.row = row;
  };
  // Table 3, row 0 is the default. When no lone HVL or output is refused and a heel profile
  // exists, its first row takes the pointer instead.
  pointAt(3, 0);
  for (size_t i = 0; i < m.hvls.size(); ++i) {
    QaMeasurements one;
    one.hvls = {m.hvls[i]};
    // The comma operator returns check after pointAt has set the table and row. Each measurement
    // is checked alone, so a problem of the whole set, such as the count, does not land on it.
    if (!MeasurementsProblem(one).empty()) return pointAt(0, hvlRows[i]), check;
  }
  for (size_t i = 0; i < m.outputs.size(); ++i) {
    QaMeasurements one;
    one.outputs = {m.outputs[i]};
    if (!MeasurementsProblem(one).empty()) return pointAt(1, outputRows[i]), check;
  }
  if (m.heel) pointAt(2, heelRows.empty() ? -1 : heelRows[0]);
  return check;
}

std::vector<std::vector<std::string>> PastedRows(const std::string& text, const std::string& sourceName,
                                                 int minColumns, int columns) {
  std::vector<std::vector<std::string>> rows;
  for (const std::vector<double>& numbers : ParseMeasurementTable(text, sourceName, minColumns, columns)) {
    // ParseMeasurementTable already caps a row at `columns` numbers, so the copy fits. Trailing
    // cells it lacks stay empty strings, which CheckEntry reads as blanks.
    std::vector<std::string> row(columns);
    for (size_t c = 0; c < numbers.size(); ++c) row[c] = FormatShortest(numbers[c]);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace orvane
