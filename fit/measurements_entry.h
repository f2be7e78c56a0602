#pragma once
// The QA measurements as typed in their window: each cell read strictly, refused with a reason that
// names the table, the row and the column. Plain C++, so the window's rules are tested without it.
#include <optional>
#include <string>
#include <vector>

#include "qa_measurements.h"

namespace orvane {

// Columns of the window's tables.
enum class HvlColumn { Kv, HvlMm, AddedAlMm, Uncertainty };
enum class OutputColumn { Kv, Output, DistanceCm, Uncertainty };
enum class HeelColumn { PositionCm, RelativeKerma };
inline constexpr int kHvlColumns = 4, kOutputColumns = 4, kHeelColumns = 2;

struct MeasurementsEntry {
  std::string date, instrument, note;
  std::vector<std::vector<std::string>> hvls, outputs, heelPoints;  // rows of cells, by column
  std::string heelKv, heelDistanceCm, heelUncertainty;
  bool heelNormalised = true;
};

// The cells of measurements already made.
MeasurementsEntry EntryOf(const QaMeasurements& m);

// What the cells make, or the first problem. A row whose cells are all empty is skipped; an empty
// added filtration is 0 mm, an empty distance 100 cm, an empty uncertainty the default; a heel profile
// is there when its table holds a row. `table` and `row` (0-based) point at the problem: 0 HVL,
// 1 output, 2 heel (row -1: the heel's voltage, distance or uncertainty), 3 date, instrument or note.
struct MeasurementsCheck {
  std::optional<QaMeasurements> measurements;
  int table = 0, row = 0;
  std::string problem;  // empty when sound
};
MeasurementsCheck CheckEntry(const MeasurementsEntry& entry);

// The cells of a table pasted or imported (tab- or comma-separated, a header line allowed), each row
// padded to `columns` cells. Throws FileError naming `sourceName` and the line.
std::vector<std::vector<std::string>> PastedRows(const std::string& text, const std::string& sourceName,
                                                 int minColumns, int columns);

}  // namespace orvane
