/*
 * Splits pasted or file text into lines and each line into tab- or comma-separated cells, then
 * reads each cell as a number after turning full-width characters into ASCII.
 * ParseMeasurementTable counts every line itself, so a FileError points at the line as the source
 * shows it, with blank and comment lines included. The helpers only trim and split; every refusal
 * happens in ParseMeasurementTable.
 */
#include "measurement_table.h"

#include <optional>

#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A comma and a tab both separate, so "80,\t2.9" gives three cells with an empty one in the
// middle. Only empty cells at the end are dropped, and one cell always remains.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (size_t end; (end = line.find_first_of(",\t", start)) != std::string_view::npos; start = end + 1)
    cells.push_back(Trimmed(line.substr(start, end - start)));
  cells.push_back(Trimmed(line.substr(start)));
  while (cells.size() > 1 && cells.back().empty()) cells.pop_back();  // a spreadsheet's trailing tabs
  return cells;
}

}  // namespace

std::vector<std::vector<double>> ParseMeasurementTable(std::string_view text, const std::string& sourceName,
                                                       size_t minColumns, size_t maxColumns) {
  std::vector<std::vector<double>> rows;
  int number = 0;
  bool first = true;
  // The <= lets a last line without a newline be read. Text ending in '\n' gives one more empty
  // line, which is skipped.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    // Counted before the skip, so blank and '#' lines still advance the number reported in errors.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::vector<double> row;
    bool numbers = true, anyNumber = false;
    for (std::string_view cell : Cells(line)) {
      // Full-width digits and signs read as the boxes read them.
      const std::optional<double> v = ParseNumber(AsciiNumberText(cell));
      numbers = numbers && v;
      anyNumber = anyNumber || v;
      if (v) row.push_back(*v);
    }
    // Only a first row without a single number is a header: a row of measurements with one unreadable
    // cell is refused with its line rather than dropped.
    const bool header = first && !anyNumber;
    // Only the first non-blank, non-comment row can be the header. A later row of text is refused.
    first = false;
    if (header) continue;
    if (!numbers || row.size() < minColumns || row.size() > maxColumns)
      throw FileError(
          sourceName, number,
          minColumns == maxColumns
              ? Text({"{1} 個の数が要ります: '{2}'", "expected {1} numbers, found '{2}'"},
                     {std::to_string(minColumns), line})
              : Text({"{1}〜{2} 個の数が要ります: '{3}'", "expected {1} to {2} numbers, found '{3}'"},
                     {std::to_string(minColumns), std::to_string(maxColumns), line}));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace orvane
