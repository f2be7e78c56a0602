#include "beam_spectrum.h"

#include <cmath>
#include <optional>

#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = beam_spectrum_format;

// NaN and infinities fail isfinite; zero and subnormal floats fall below kSmallestAxisSum.
bool IsUsableAxisSum(float sum) { return std::isfinite(sum) && sum >= kSmallestAxisSum; }

bool AxisSumReadsUsable(double sum) {
  // The sum goes through the file's own pattern and a float parse. A double that rounds to a
  // subnormal, to zero or beyond float range is judged as the engine will see it, and a failed
  // parse counts as unusable.
  const std::optional<float> read = ParseNumberFloat(FormatPattern(sum, layout::kSumPattern));
  return read && IsUsableAxisSum(*read);
}

BeamSpectrum ReadBeamSpectrum(const std::string& path) {
  return ParseBeamSpectrum(ReadLines(path), FileNameOf(path));
}

BeamSpectrum ParseBeamSpectrum(const std::vector<std::string>& lines, const std::string& name) {
  BeamSpectrum spectrum;
  for (int i = 1; i <= kBins; ++i) {
    if (i > static_cast<int>(lines.size()))
      throw FileError(
          name, i,
          Text({"スペクトルの {1} 行目があるはずの所でファイルが終わっています。ファイルが途中で切れています",
                "the file ends where spectrum row {1} was expected"},
               {std::to_string(i)}));
    const std::string& line = lines[i - 1];
    // The energy only has to parse as a number; it is never stored.
    const std::string energy = line.substr(0, layout::kEnergyColumns);
    // Columns 8-15 include the space of the separator, so the 7-character pattern value sits in
    // columns 9-15. A line shorter than 8 characters gives an empty field.
    const std::string value = line.size() >= layout::kValueFirstColumn
                                  ? line.substr(layout::kValueFirstColumn - 1,
                                                layout::kValueLastColumn - layout::kValueFirstColumn + 1)
                                  : "";
    const auto parsedValue = ParseNumberFloat(value);
    if (!ParseNumberFloat(energy) || !parsedValue)
      throw FileError(name, i,
                      Text({"1〜15 桁目は「エネルギー, 値」のはずが '{1}' です",
                            "expected 'energy, value' in columns 1-15, found '{1}'"},
                           {line}));
    // Index 15 is 0-based, the first character after column 15; only spaces and tabs may follow.
    if (line.find_first_not_of(" \t", layout::kValueLastColumn) != std::string::npos)
      throw FileError(
          name, i,
          Text({"{1} 桁目の後には何もないはずが '{2}' があります",
                "expected nothing after column {1}, found '{2}'"},
               {std::to_string(layout::kValueLastColumn), line.substr(layout::kValueLastColumn)}));
    // The message quotes the field's own text rather than the parsed float.
    if (*parsedValue < 0)
      throw FileError(
          name, i,
          Text({"スペクトルの値 '{1}' が負です。負の光子フルエンスを持つスペクトルはありません",
                "the spectrum value '{1}' is negative; a spectrum holds no negative photon fluence"},
               {value}));
    spectrum.relative[i] = *parsedValue;
  }
  spectrum.peak = OnlyNumberOfLine(lines, kBins + 1, name, Text({"ピーク値", "the peak value"}));
  spectrum.photonFluenceSum =
      OnlyNumberOfLine(lines, kBins + 2, name, Text({"光子フルエンスの合計", "the photon-fluence sum"}));
  spectrum.energyFluenceSum = OnlyNumberOfLine(
      lines, kBins + 3, name, Text({"エネルギーフルエンスの合計", "the energy-fluence sum"}));
  spectrum.airKermaSum =
      OnlyNumberOfLine(lines, kBins + 4, name, Text({"空気カーマの合計", "the air-kerma sum"}));
  // A fifth line after the sums is an error, not ignored.
  RefuseLinesAfter(lines, kBins + 4, name);
  return spectrum;
}

std::string FormatBeamSpectrum(const BinArray<double>& relative, double peak, double photonFluenceSum,
                               double energyFluenceSum, double airKermaSum) {
  std::string text;
  // The width is 15 - 8 = 7, the seven characters of "0.00000" in columns 9-15.
  const FieldFit valueFit{layout::kValueLastColumn - layout::kValueFirstColumn, false, true};  // columns 9-15
  for (int i = 1; i <= kBins; ++i) {
    text += FormatPattern(BinEnergyKeV(i), layout::kEnergyPattern);
    text += layout::kSeparator;
    text += CheckedField(kBeamSpectrumFile, i, relative[i], FormatPattern(relative[i], layout::kValuePattern),
                         valueFit);
    text += kLineEnd;
  }
  int line = kBins;
  for (double value : {peak, photonFluenceSum, energyFluenceSum, airKermaSum}) {
    text += CheckedField(kBeamSpectrumFile, ++line, value, FormatPattern(value, layout::kSumPattern),
                         {0, false, true});
    text += kLineEnd;
  }
  return text;
}

BeamSpectrum BeamSpectrumAsRead(const BinArray<double>& relative, double peak, double photonFluenceSum,
                                double energyFluenceSum, double airKermaSum) {
  const std::string text =
      FormatBeamSpectrum(relative, peak, photonFluenceSum, energyFluenceSum, airKermaSum);
  // Formatting and parsing the same text makes every value carry exactly the rounding the engine
  // will read.
  return ParseBeamSpectrum(SplitLines(text), kBeamSpectrumFile);
}

void WriteBeamSpectrum(const std::string& path, const BinArray<double>& relative, double peak,
                       double photonFluenceSum, double energyFluenceSum, double airKermaSum) {
  WriteFileAtomically(path,
                      FormatBeamSpectrum(relative, peak, photonFluenceSum, energyFluenceSum, airKermaSum));
}

}  // namespace orvane
