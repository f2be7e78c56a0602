/*
 * Builds the section "Absolute output from one calibration". For each series, OutputSection writes
 * a table of Orvane's and the peer's output and HVL by kV. Alongside, two Spans track the extreme
 * output ratio and the extreme HVL difference, each with its kV. Within counts the voltages whose
 * ratio lies within a given percentage. The reading sentences gathered for each series are printed
 * together, after every table, under one heading.
 */
#include "validation_output.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace orvane::validation {
namespace {

std::string Fixed(double value, int decimals) { return FormatFixed(value, 1, decimals); }

// Both extremes start past any real value. Because the comparisons are strict, the first kV is
// kept on a tie.
struct Span {
  double lowest = 1e300, highest = -1e300;
  double lowestKv = 0, highestKv = 0;
  void Add(double value, double kv) {
    if (value < lowest) lowest = value, lowestKv = kv;
    if (value > highest) highest = value, highestKv = kv;
  }
  // "0.93 (40 kV) to 1.02 (148 kV)"
  std::string Text(int decimals) const {
    return Fixed(lowest, decimals) + " (" + FormatShortest(lowestKv) + " kV) to " + Fixed(highest, decimals) +
           " (" + FormatShortest(highestKv) + " kV)";
  }
  std::string PercentText() const;
};

// "at 9 of the 12 voltages, 60 to 148 kV": where the output ratio lies within `percent` of 1.
std::string Within(const OutputSeries& s, double percent) {
  // lowKv is the first matching row and highKv the last, in row order, so rows outside the
  // tolerance may lie between them. For example, ratios 0.93, 0.97 and 1.08 at 40, 60 and 80 kV
  // give "at one of the 3 voltages (60 kV)" at 5 %.
  double lowKv = 0, highKv = 0;
  int count = 0;
  for (const OutputRow& r : s.rows) {
    if (std::fabs(r.orvaneOutput / r.peerOutput - 1.0) * 100.0 <= percent) {
      if (count == 0) lowKv = r.kv;
      highKv = r.kv;
      ++count;
    }
  }
  const std::string of = " of the " + std::to_string(s.rows.size()) + " voltages";
  if (count == 0) return "at none" + of;
  if (count == 1) return "at one" + of + " (" + FormatShortest(lowKv) + " kV)";
  return "at " + std::to_string(count) + of + " (" + FormatShortest(lowKv) + " to " + FormatShortest(highKv) +
         " kV)";
}

std::string SignedPercent(double value) {
  // Writes a Unicode minus before the absolute value, so −2.34 reads "−2.3 %" and zero has no
  // sign.
  return (value < 0 ? "−" : value > 0 ? "+" : "") + Fixed(std::fabs(value), 1) + " %";
}

std::string Span::PercentText() const {
  return SignedPercent(lowest) + " (" + FormatShortest(lowestKv) + " kV) to " + SignedPercent(highest) +
         " (" + FormatShortest(highestKv) + " kV)";
}

}  // namespace

std::string OutputSection(const std::string& calibration, const std::vector<OutputSeries>& series) {
  std::string page =
      "\n## Absolute output from one calibration\n\n"
      "Orvane gives air kerma per mAs only from a measurement: one measured output fixes the constant of the "
      "model's beam-axis air-kerma sum, and every other voltage, filter and angle follows from the model "
      "(see the README, \"Tube output\"). Here the \"measurement\" is SpekPy 2.5.3's own output at one "
      "condition, " +
      calibration +
      ", and Orvane, calibrated with it once, is set beside SpekPy's "
      "outputs across 40 to 148 kV (figures in "
      "[`data/peer-spekpy-2.5.3-output.tsv`](../data/peer-spekpy-2.5.3-output.tsv), physics model 'casim'; "
      "Orvane's from `orvane-series` with that calibration). The ratio is Orvane's output over SpekPy's; "
      "the HVL is the beam-axis first half-value layer.\n";
  std::vector<std::string> readings;
  for (const OutputSeries& s : series) {
    page += "\n### " + s.conditions +
            "\n\n"
            "| kV | Orvane (µGy/mAs) | SpekPy (µGy/mAs) | ratio | HVL Orvane (mm Al) | SpekPy (mm Al) |\n"
            "|---:|---:|---:|---:|---:|---:|\n";
    Span ratio, hvl;
    for (const OutputRow& r : s.rows) {
      page += "| " + FormatShortest(r.kv) + " | " + Fixed(r.orvaneOutput, 2) + " | " +
              Fixed(r.peerOutput, 2) + " | " + Fixed(r.orvaneOutput / r.peerOutput, 3) + " | " +
              Fixed(r.orvaneHvlMm, 3) + " | " + Fixed(r.peerHvlMm, 3) + " |\n";
      ratio.Add(r.orvaneOutput / r.peerOutput, r.kv);
      // The HVL difference in per cent. For example, 3.10 against 3.00 gives +3.3.
      hvl.Add(100.0 * (r.orvaneHvlMm / r.peerHvlMm - 1.0), r.kv);
    }
    // Collected so that every series' reading comes after all the tables.
    readings.push_back("- " + s.conditions + ": the output ratio runs from " + ratio.Text(3) +
                       "; it is within 5 % of SpekPy's " + Within(s, 5) + " and within 10 % " +
                       Within(s, 10) + ". Orvane's HVL differs from SpekPy's by " + hvl.PercentText() +
                       ".\n");
  }
  page += "\n### How far one calibration carries\n\n";
  for (const std::string& r : readings) page += r;
  page +=
      "\nAt the calibration's own condition the two agree by construction. Away from it the ratio shows how "
      "the model's spectrum shape differs from SpekPy's with voltage, copper and angle: a calibration "
      "carries "
      "best to nearby voltages and the same filtration, and a tube used across a wide range of voltages or "
      "filters is better calibrated at the quality it is used at most. Measured tubes of one kind differ by "
      "about ±20 % from any model, which is why Orvane asks for a measurement rather than offering its own "
      "constant.\n";
  return page;
}

}  // namespace orvane::validation
