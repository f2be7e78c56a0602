#pragma once
// Rows of numbers pasted from a spreadsheet or read from a CSV file: the measurements' import.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Each line one row of numbers separated by tabs or commas (blanks around them allowed); blank lines
// and lines starting with '#' skipped, and a first row holding anything but numbers taken as the
// header. Every row must hold `minColumns` to `maxColumns` numbers. Throws FileError naming `sourceName`
// and the line of anything else.
std::vector<std::vector<double>> ParseMeasurementTable(std::string_view text, const std::string& sourceName,
                                                       size_t minColumns, size_t maxColumns);

}  // namespace orvane
