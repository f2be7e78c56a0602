/*
 * Reads and writes the 300-row attenuation table. The engine reads it by fixed columns and the
 * front end reads it free-form, and the generator writes text that both readers must accept. The
 * fixed-column parser checks each row's energy field, its four 13-column coefficient fields and
 * that nothing follows column 58. It then runs the free-form split on the same lines, so a row the
 * two readers would read differently is refused. Bin i takes row i by position alone, and the
 * energy read from a row is never stored. MissingTableAdvice only looks for the file in the
 * working folder.
 */
#include "attenuation_table.h"

#include <filesystem>

#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = attenuation_format;

namespace {
// The description of a row's content that both readers put into their error messages.
constexpr Bilingual kRowFields{"5 つの数（エネルギーと 4 つの係数）",
                               "five numbers (the energy and four coefficients)"};
}

std::string MissingTableAdvice() {
  std::error_code error;
  // The error_code overload returns false rather than throwing when the folder cannot be examined,
  // so that case also yields the advice.
  if (std::filesystem::exists(kAttenuationTableFile, error)) return {};
  return Text(
      {"このフォルダに {1}（減弱係数の表）がありません。Orvane に付いている表（インストール先の "
       "share/orvane/{1}）をこのフォルダにコピーしてから、もう一度実行してください。",
       "There is no {1} (the attenuation table) in this folder: copy the table that comes with Orvane "
       "(share/orvane/{1} where it is installed) here, then run this again."},
      {kAttenuationTableFile});
}

AttenuationTable ReadAttenuationTableFixed(const std::string& path) {
  return ParseAttenuationTableFixed(ReadLines(path), FileNameOf(path));
}

AttenuationTable ParseAttenuationTableFixed(const std::vector<std::string>& lines, const std::string& name) {
  if (lines.size() < kBins)
    throw FileError(name, static_cast<int>(lines.size()) + 1,
                    Text({"{1} 行あるはずが、{2} 行で終わっています。ファイルが途中で切れています",
                          "expected {1} rows, the file ends after {2}"},
                         {std::to_string(kBins), std::to_string(lines.size())}));
  AttenuationTable table;
  // Column c of the file fills table column c, in the order target, aluminium, copper, air.
  BinArray<float>* columns[] = {&table.muTarget, &table.muAl, &table.muCu, &table.muEnAir};
  for (int i = 1; i <= kBins; ++i) {
    const std::string& line = lines[i - 1];
    // Columns 1-6, the energy: read as a number and ignored (row i is bin i by position alone).
    const std::string energy = line.substr(0, layout::kEnergyWidth);
    if (!ParseNumberFloat(energy))
      throw FileError(name, i,
                      Text({"1〜6 桁目はエネルギー（数）のはずが '{1}' です",
                            "expected the energy (a number) in columns 1-6, found '{1}'"},
                           {energy}));
    for (int c = 0; c < 4; ++c) {
      // For example, c = 2 gives first = 7 + 2 * 13 = 33 and last = 45, the copper columns.
      const int first = layout::kFirstCoefficientColumn + c * layout::kCoefficientWidth;  // 1-based
      const int last = first + layout::kCoefficientWidth - 1;
      // A line that stops before the field's first column gives an empty field, which the message
      // shows as ''. A line that stops inside the field gives only the characters present.
      const std::string field =
          line.size() >= static_cast<size_t>(first) ? line.substr(first - 1, layout::kCoefficientWidth) : "";
      const auto value = ParseNumberFloat(field);
      if (!value)
        throw FileError(name, i,
                        Text({"{1}〜{2} 桁目は数のはずが '{3}' です",
                              "expected a number in columns {1}-{2}, found '{3}'"},
                             {std::to_string(first), std::to_string(last), field}));
      (*columns[c])[i] = *value;
    }
    // 6 + 4 * 13 = 58, the 0-based index just past the fourth coefficient, so only spaces and tabs
    // may follow column 58.
    const size_t lastColumn = layout::kFirstCoefficientColumn - 1 + 4 * layout::kCoefficientWidth;
    if (line.find_first_not_of(" \t", lastColumn) != std::string::npos)
      throw FileError(name, i,
                      Text({"{1} 桁目の後には何もないはずが '{2}' があります",
                            "expected nothing after column {1}, found '{2}'"},
                           {std::to_string(lastColumn), line.substr(lastColumn)}));
    // The five numbers stand apart, so the front end's free-form read finds the same ones.
    NumbersOfLine(lines, i, name, 5, Text(kRowFields));
  }
  return table;
}

AttenuationTableOf<double> ReadAttenuationTableFree(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string name = FileNameOf(path);
  AttenuationTableOf<double> table;
  for (int i = 1; i <= kBins; ++i) {
    // Element 0 of the five numbers is the energy and is dropped; elements 1-4 fill the four
    // columns in file order.
    const std::vector<double> row = NumbersOfLine(lines, i, name, 5, Text(kRowFields));
    table.muTarget[i] = row[1];
    table.muAl[i] = row[2];
    table.muCu[i] = row[3];
    table.muEnAir[i] = row[4];
  }
  return table;
}

std::string FormatAttenuationTable(const AttenuationTableOf<double>& table) {
  std::string text;
  const FieldFit fit{layout::kCoefficientWidth, true, true};
  for (int i = 1; i <= kBins; ++i) {
    // The energy column is written from the bin's own energy, not taken from the table, so row i
    // always names bin i.
    text += FormatFixed(BinEnergyKeV(i), layout::kEnergyWidth, layout::kEnergyDecimals);
    for (const BinArray<double>* column : {&table.muTarget, &table.muAl, &table.muCu, &table.muEnAir}) {
      const double value = (*column)[i];
      // Each coefficient is put in exponent form and passed through CheckedField for its 13-column
      // field, using the same width the fixed-column parser cuts by.
      text += CheckedField(kAttenuationTableFile, i, value,
                           FormatExponent(value, layout::kCoefficientWidth, layout::kCoefficientDigits), fit);
    }
    text += kLineEnd;
  }
  return text;
}

}  // namespace orvane
