/*
 * Builds the markdown of the section on output across tube voltage, the K lines' share tables, and
 * an SVG plot of each model's output over the peer's. VoltageSection and VoltagePlotSvg read the
 * same VoltageSeries: its voltages, the peer's outputs and one output vector per model, all
 * indexed alike, and both work on the ratio ours / peer. Model columns and curves follow
 * ModelNameAt's order, and model 0 is drawn dashed. LineShareSection only formats rows computed
 * elsewhere.
 */
#include "validation_voltage.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace orvane::validation {
namespace {

std::string Fixed(double value, int decimals) { return FormatFixed(value, 1, decimals); }

// Lowest and highest ratio of a model's series, with their voltages: "0.971 (50 kV) to 1.026 (148 kV)".
std::string RatioRange(const VoltageSeries& s, int model) {
  // low and high hold indices, not ratios, and each ratio is recomputed from its index. The
  // comparisons are strict, so ties keep the first voltage: ratios 0.98, 0.97, 0.97 give low = 1.
  size_t low = 0, high = 0;
  for (size_t k = 0; k < s.kv.size(); ++k) {
    const double r = s.ours[model][k] / s.peer[k];
    if (r < s.ours[model][low] / s.peer[low]) low = k;
    if (r > s.ours[model][high] / s.peer[high]) high = k;
  }
  return Fixed(s.ours[model][low] / s.peer[low], 3) + " (" + FormatShortest(s.kv[low]) + " kV) to " +
         Fixed(s.ours[model][high] / s.peer[high], 3) + " (" + FormatShortest(s.kv[high]) + " kV)";
}

// Defaults to one decimal, the precision of the per cent figures in the line-share tables.
std::string Number(double value, int decimals = 1) { return Fixed(value, decimals); }

}  // namespace

std::string VoltageSection(const std::string& calibration, const std::vector<VoltageSeries>& series,
                           const std::string& plotFile) {
  std::string page =
      "\n## Output across tube voltage\n\n"
      "A physicist calibrates the output once and reads it at other voltages. Both models are calibrated "
      "once with SpekPy 2.5.3's output at " +
      calibration +
      ", and their outputs from 50 to 148 kV (`orvane-series --model tucker` and `--model nist` with that "
      "calibration) are given over SpekPy's (`casim`, the outputs in the tables above). In the plot `tucker` "
      "is dashed, `nist` solid, and the grey band is ±3 %.\n\n"
      "![Output over SpekPy's across tube voltage, both models](" +
      plotFile + ")\n\n| kV |";
  // One column per series and model. The series' conditions label only model 0's column, giving
  // "16°, 2.5 mm Al: <model 0> | <model 1> |".
  for (const VoltageSeries& s : series)
    for (int m = 0; m < kModelCount; ++m)
      page.append(" ").append(m ? "" : s.conditions + ": ").append(ModelNameAt(m)).append(" |");
  page += "\n|---:|";
  for (size_t k = 0; k < series.size() * kModelCount; ++k) page += "---:|";
  page += "\n";
  // Rows follow the first series' voltages, and every other series is read at the same row index.
  // So series must be non-empty, and each series needs at least as many voltages as the first, in
  // the same order.
  for (size_t row = 0; row < series.front().kv.size(); ++row) {
    page += "| " + FormatShortest(series.front().kv[row]) + " |";
    for (const VoltageSeries& s : series)
      for (int m = 0; m < kModelCount; ++m)
        page.append(" ").append(Fixed(s.ours[m][row] / s.peer[row], 3)).append(" |");
    page += "\n";
  }
  page += "\nThe ratio's range from 50 to 148 kV:\n\n";
  // within counts, per model, the points where |ratio − 1| ≤ 0.03, adding the comparison's bool as
  // 0 or 1. A ratio of 1.029 counts and 1.031 does not. points counts each voltage of each series
  // once, shared by all models.
  int within[kModelCount] = {}, points = 0;
  for (const VoltageSeries& s : series) {
    page += "- " + s.conditions + ":";
    for (int m = 0; m < kModelCount; ++m) page += (m ? "; " : " ") + ModelNameAt(m) + " " + RatioRange(s, m);
    page += ".\n";
    for (size_t k = 0; k < s.kv.size(); ++k, ++points)
      for (int m = 0; m < kModelCount; ++m) within[m] += std::fabs(s.ours[m][k] / s.peer[k] - 1.0) <= 0.03;
  }
  page += "\nWithin ±3 % of SpekPy's:";
  // Only the first model's clause states the total, so the sentence reads "<model 0> at 10 of
  // these 12 points, <model 1> at 11".
  for (int m = 0; m < kModelCount; ++m)
    page += (m ? ", " : " ") + ModelNameAt(m) + " at " + std::to_string(within[m]) +
            (m ? "" : " of these " + std::to_string(points) + " points");
  page += ".\n";
  return page;
}

std::string LineShareSection(const std::vector<LineShareRow>& photons,
                             const std::vector<LineShareRow>& kerma) {
  // One column per model plus SpekPy's, so the separator loop runs kModelCount + 1 times. A row
  // without a peer value shows a dash.
  const auto table = [](const std::vector<LineShareRow>& rows) {
    std::string out = "| conditions |";
    for (int m = 0; m < kModelCount; ++m) out.append(" ").append(ModelNameAt(m)).append(" |");
    out += " SpekPy |\n|---|";
    for (int m = 0; m <= kModelCount; ++m) out += "---:|";
    out += "\n";
    for (const LineShareRow& r : rows) {
      out += "| " + r.conditions + " |";
      for (int m = 0; m < kModelCount; ++m) out.append(" ").append(Number(r.ours[m])).append(" % |");
      out.append(" ").append(r.peer ? Number(*r.peer) + " %" : std::string("—")).append(" |\n");
    }
    return out;
  };
  return "\n### The K lines' share\n\n"
         "The K lines' share of the beam-axis photon fluence (K-alpha and K-beta together) on the conditions "
         "for which SpekPy's share is stated (`data/peer-spekpy-2.5.3.tsv`):\n\n" +
         table(photons) + "\nTheir share of the beam-axis air kerma across voltage:\n\n" + table(kerma);
}

std::string VoltagePlotSvg(const std::vector<VoltageSeries>& series) {
  constexpr double kWidth = 800, kHeight = 440, kLeft = 60, kRight = 260, kTop = 20, kBottom = 50;
  constexpr const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b"};
  // The ratio axis starts at 0.97 to 1.03, so the ±3 % band always fits. It then widens to take in
  // every model's ratio.
  double kvLow = 1e9, kvHigh = -1e9, low = 0.97, high = 1.03;
  for (const VoltageSeries& s : series)
    for (size_t k = 0; k < s.kv.size(); ++k) {
      kvLow = std::min(kvLow, s.kv[k]), kvHigh = std::max(kvHigh, s.kv[k]);
      for (int m = 0; m < kModelCount; ++m) {
        low = std::min(low, s.ours[m][k] / s.peer[k]);
        high = std::max(high, s.ours[m][k] / s.peer[k]);
      }
    }
  // Rounding outward to multiples of 0.02 puts grid lines on even hundredths. For example, 0.963
  // becomes 0.96, and 1.041 / 0.02 = 52.05 rounds up to 53, giving 1.06.
  low = std::floor(low / 0.02) * 0.02, high = std::ceil(high / 0.02) * 0.02;
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
  const auto x = [&](double kv) { return Fixed(kLeft + (kv - kvLow) / (kvHigh - kvLow) * plotWidth, 1); };
  // SVG y grows downward, so the ratio high maps to kTop and low maps to the plot's bottom edge.
  const auto y = [&](double r) { return Fixed(kTop + (high - r) / (high - low) * plotHeight, 1); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(kWidth, 0) + "\" height=\"" +
                    Fixed(kHeight, 0) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n"
                    "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  // The grey band spans ratio 1.03 down to 0.97, a height of 0.06 in ratio scaled to pixels.
  svg += "<rect x=\"" + x(kvLow) + "\" y=\"" + y(1.03) + "\" width=\"" + Fixed(plotWidth, 1) +
         "\" height=\"" + Fixed(0.06 / (high - low) * plotHeight, 1) + "\" fill=\"#e8e8e8\"/>\n";
  // The 1e-9 slack keeps the top grid line when repeated 0.02 steps overshoot high by rounding.
  // The line at ratio 1 is drawn darker than the rest.
  for (double r = low; r <= high + 1e-9; r += 0.02) {
    svg += "<line x1=\"" + x(kvLow) + "\" x2=\"" + x(kvHigh) + "\" y1=\"" + y(r) + "\" y2=\"" + y(r) +
           "\" stroke=\"" + (std::fabs(r - 1) < 1e-9 ? "#606060" : "#d0d0d0") + "\"/>\n";
    svg += "<text x=\"" + Fixed(kLeft - 6, 0) + "\" y=\"" + y(r) + "\" dy=\"4\" text-anchor=\"end\">" +
           Fixed(r, 2) + "</text>\n";
  }
  // Labels every multiple of 10 kV inside the range, starting at the first one at or above kvLow.
  for (double kv = std::ceil(kvLow / 10) * 10; kv <= kvHigh; kv += 10)
    svg += "<text x=\"" + x(kv) + "\" y=\"" + Fixed(kHeight - kBottom + 18, 0) +
           "\" text-anchor=\"middle\">" + FormatShortest(kv) + "</text>\n";
  svg += "<text x=\"" + Fixed(kLeft + plotWidth / 2, 0) + "\" y=\"" + Fixed(kHeight - 10, 0) +
         "\" text-anchor=\"middle\">tube voltage (kV)</text>\n"
         "<text transform=\"translate(16," +
         Fixed(kTop + plotHeight / 2, 0) +
         ") rotate(-90)\" text-anchor=\"middle\">output / SpekPy's (calibrated once)</text>\n";
  for (size_t k = 0; k < series.size(); ++k) {
    const VoltageSeries& s = series[k];
    // The colours repeat after six series. Within a series, the models share one colour and differ
    // only by the dash.
    const std::string colour = kColours[k % std::size(kColours)];
    for (int m = 0; m < kModelCount; ++m) {
      svg += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
             (m == 0 ? " stroke-dasharray=\"6 4\"" : "") + " points=\"";
      for (size_t j = 0; j < s.kv.size(); ++j)
        svg.append(j ? " " : "").append(x(s.kv[j])).append(",").append(y(s.ours[m][j] / s.peer[j]));
      svg += "\"/>\n";
      // Legend entries are 20 px apart, with two slots per series. For example, series 1 with
      // model 0 sits at 20 + 10 + 2·20 = 70.
      const double legendY = kTop + 10 + (2 * k + m) * 20;
      const std::string legendX = Fixed(kWidth - kRight + 16, 0);
      svg += "<line x1=\"" + legendX + "\" x2=\"" + Fixed(kWidth - kRight + 46, 0) + "\" y1=\"" +
             Fixed(legendY, 0) + "\" y2=\"" + Fixed(legendY, 0) + "\" stroke=\"" + colour +
             "\" stroke-width=\"2\"" + (m == 0 ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
      svg += "<text x=\"" + Fixed(kWidth - kRight + 52, 0) + "\" y=\"" + Fixed(legendY, 0) + "\" dy=\"4\">" +
             ModelNameAt(m) + ", " + s.conditions + "</text>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace orvane::validation
