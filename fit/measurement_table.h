#pragma once
// Rows of numbers pasted from a spreadsheet or read from a CSV file: the measurements' import.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Each line one row of numbers separated by tabs or commas (blanks around them allowed); blank lines
// and lines starting with '#' skipped, full-width digits and signs read as ASCII, and a first row in
// which no cell is a number taken as the header. Every other row must hold `minColumns` to `maxColumns`
// numbers. Throws FileError naming `sourceName` and the line of anything else.
std::vector<std::vector<double>> ParseMeasurementTable(std::string_view text, const std::string& sourceName,
                                                       size_t minColumns, size_t maxColumns);

}  // namespace orvane
