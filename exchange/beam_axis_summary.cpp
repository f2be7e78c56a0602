#include "beam_axis_summary.h"

#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = beam_axis_format;

std::string FormatBeamAxisSummary(const BinArray<float>& relative, float peak, float axisHvlCm) {
  std::string text;
  const char* file = kBeamAxisSummaryFile;
  for (int i = 1; i <= kBins; ++i) {
    text += FormatFixed(BinEnergyKeV(i), layout::kEnergyWidth, layout::kEnergyDecimals);
    text += layout::kSeparator;
    text += CheckedField(file, i, relative[i],
                         FormatFixed(relative[i], layout::kValueWidth, layout::kValueDecimals),
                         {layout::kValueWidth});
    text += kLineEnd;
  }
  text += CheckedField(file, kBins + 1, peak, FormatExponent(peak, layout::kPeakWidth, layout::kPeakDigits),
                       {layout::kPeakWidth});
  text += kLineEnd;
  // The HVL line comes from AxisHvlMmText, so the file and AxisHvlMmAsWritten hold the same text.
  text += AxisHvlMmText(axisHvlCm);
  text += kLineEnd;
  return text;
}

float AxisHvlMm(float axisHvlCm) {
  // The product is formed in double, so the only rounding after the multiplication is the final
  // conversion to float.
  return static_cast<float>(static_cast<double>(axisHvlCm) * layout::kCmToMm);
}

std::string AxisHvlMmText(float axisHvlCm) {
  const float axisHvlMm = AxisHvlMm(axisHvlCm);
  return CheckedField(kBeamAxisSummaryFile, kBins + 2, axisHvlMm,
                      FormatFixed(axisHvlMm, layout::kHvlWidth, layout::kHvlDecimals), {layout::kHvlWidth});
}

// Parsing the written text gives the number with the file's three decimals, not the unrounded
// float.
double AxisHvlMmAsWritten(float axisHvlCm) { return ParseNumber(AxisHvlMmText(axisHvlCm)).value(); }

void WriteBeamAxisSummary(const std::string& path, const BinArray<float>& relative, float peak,
                          float axisHvlCm) {
  WriteFileAtomically(path, FormatBeamAxisSummary(relative, peak, axisHvlCm));
}

// Each line holds what the layout puts there and nothing more: an extra value is refused, not shifted.
namespace {
BeamAxisSummary ParseBeamAxisSummary(const std::vector<std::string>& lines, const std::string& name) {
  BeamAxisSummary summary;
  for (int i = 1; i <= kBins; ++i) {
    // Element 0 is the energy and is dropped; only the relative value at element 1 is kept.
    summary.relative[i] = NumbersOfLine(lines, i, name, 2,
                                        Text({"2 つの数（エネルギーとスペクトルの値）",
                                              "two numbers (the energy and the spectrum value)"}))[1];
    // Written as a negated comparison so that a NaN is refused along with negative values.
    if (!(summary.relative[i] >= 0))
      throw FileError(
          name, i,
          Text({"スペクトルの値 {1} が負です。負の光子フルエンスを持つスペクトルはありません",
                "the spectrum value {1} is negative; a spectrum holds no negative photon fluence"},
               {FormatShortest(summary.relative[i])}));
  }
  summary.peak = NumbersOfLine(lines, kBins + 1, name, 1, Text({"ピーク値", "the peak value"}))[0];
  summary.axisHvlMm = NumbersOfLine(
      lines, kBins + 2, name, 1, Text({"ビーム軸の半価層（mm）", "the beam-axis half-value layer (mm)"}))[0];
  // The negated form refuses zero and NaN as well as negative values.
  if (!(summary.axisHvlMm > 0))
    throw FileError(name, kBins + 2,
                    Text({"ビーム軸の半価層が {1} mm です。半価層は正の値です",
                          "the beam-axis half-value layer is {1} mm; a half-value layer is positive"},
                         {FormatShortest(summary.axisHvlMm)}));
  RefuseLinesAfter(lines, kBins + 2, name);
  return summary;
}
}  // namespace

BeamAxisSummary ReadBeamAxisSummary(const std::string& path) {
  return ParseBeamAxisSummary(ReadLines(path), FileNameOf(path));
}

BeamAxisSummary BeamAxisSummaryAsRead(const BinArray<float>& relative, float peak, float axisHvlCm) {
  // The file name is given only so that any error message reads as if the text came from the file.
  return ParseBeamAxisSummary(SplitLines(FormatBeamAxisSummary(relative, peak, axisHvlCm)),
                              kBeamAxisSummaryFile);
}

}  // namespace orvane
