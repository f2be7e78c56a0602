#pragma once
// Reads an exported field CSV back and compares it with the text of "Result.dat", value for value:
// every row of the whole field, the mirrored half included. Parses both texts on its own (no code of
// the exporter), so a wrong row, column, sign or rounding shows as the first difference.
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

inline bool ParseDouble(std::string_view text, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Empty when the text of "Result.dat" is laid out exactly: 308 lines, each block a reference line of one
// 11-character field and 76 rows of 151 such fields; else the first line that is not.
inline std::string ResultLayoutProblem(const std::vector<std::string>& resultLines) {
  if (resultLines.size() != 308)
    return "Result.dat has " + std::to_string(resultLines.size()) + " lines, not 308";
  for (size_t i = 0; i < resultLines.size(); ++i) {
    const size_t width = i % 77 == 0 ? 11 : 151 * 11;
    if (resultLines[i].size() != width)
      return "Result.dat, line " + std::to_string(i + 1) + ": " + std::to_string(resultLines[i].size()) +
             " characters, not " + std::to_string(width);
  }
  return {};
}

// Value of block b (0..3), column ix (1..151), row iy (1..76) as "Result.dat" writes it.
inline double ResultValue(const std::vector<std::string>& resultLines, int block, int ix, int iy) {
  const std::string& line = resultLines.at(77 * block + iy);
  double value = NAN;
  ParseDouble(std::string_view(line).substr(11 * (ix - 1), 11), value);
  return value;
}

// The data rows (after the '#' lines and the header row), each split at its commas.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& csv, std::string* header) {
  std::vector<std::vector<std::string>> rows;
  bool headerSeen = false;
  for (const std::string& line : SplitLines(csv)) {
    if (!headerSeen && !line.empty() && line[0] == '#') continue;
    if (!headerSeen) {
      if (header) *header = line;
      headerSeen = true;
      continue;
    }
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

inline constexpr const char* kFieldCsvHeader =
    "x_mm,y_mm,photon_fluence_rel,energy_fluence_rel,air_kerma_rel,hvl_mm_al,hvl_rel";

// Empty when `csv` holds `rows` = {y values} x 151 columns of Result.dat; else the first difference.
inline std::string CompareFieldCsv(const std::string& csv, const std::string& resultText, double axisHvlMm,
                                   int firstYMm, int lastYMm) {
  const std::vector<std::string> resultLines = SplitLines(resultText);
  if (const std::string problem = ResultLayoutProblem(resultLines); !problem.empty()) return problem;
  std::string header;
  const auto rows = CsvRows(csv, &header);
  if (header != kFieldCsvHeader) return "header row: " + header;
  const size_t expected = size_t((lastYMm - firstYMm) / 2 + 1) * 151;
  if (rows.size() != expected)
    return "rows: " + std::to_string(rows.size()) + ", expected " + std::to_string(expected);
  size_t n = 0;
  for (int yMm = firstYMm; yMm <= lastYMm; yMm += 2) {
    for (int ix = 1; ix <= 151; ++ix, ++n) {
      const std::vector<std::string>& r = rows[n];
      const std::string where = "row " + std::to_string(n + 1) + " (x " +
                                std::to_string(-150 + 2 * (ix - 1)) + ", y " + std::to_string(yMm) + "): ";
      if (r.size() != 7) return where + "fields " + std::to_string(r.size());
      if (r[0] != std::to_string(-150 + 2 * (ix - 1)) || r[1] != std::to_string(yMm))
        return where + r[0] + "," + r[1];
      const int iy = std::abs(yMm) / 2 + 1;
      const int columnOfBlock[4] = {2, 3, 4, 6};
      for (int block = 0; block < 4; ++block) {
        double value = NAN;
        if (!ParseDouble(r[columnOfBlock[block]], value) || value != ResultValue(resultLines, block, ix, iy))
          return where + "block " + std::to_string(block + 1) + " holds " + r[columnOfBlock[block]];
      }
      double hvlMm = NAN;
      const double expectedMm = ResultValue(resultLines, 3, ix, iy) * axisHvlMm;
      if (!ParseDouble(r[5], hvlMm) || std::fabs(hvlMm - expectedMm) > 1e-12 * std::fabs(expectedMm))
        return where + "HVL mm " + r[5];
    }
  }
  return {};
}

}  // namespace orvane::test
