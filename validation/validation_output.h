#pragma once
// The validation page's section on absolute output: Orvane calibrated once against the peer's output
// at one condition, then both across tube voltage.
#include <string>
#include <vector>

namespace orvane::validation {

struct OutputRow {
  double kv = 0;
  double orvaneOutput = 0, peerOutput = 0;  // uGy/mAs at 100 cm
  double orvaneHvlMm = 0, peerHvlMm = 0;    // beam-axis HVL, mm Al
};

struct OutputSeries {
  std::string conditions;  // "16°, 2.5 mm Al"
  std::vector<OutputRow> rows;
};

// `calibration` names the one condition the factor was taken at ("80 kV, 16°, 2.5 mm Al: 81.98 µGy/mAs").
std::string OutputSection(const std::string& calibration, const std::vector<OutputSeries>& series);

}  // namespace orvane::validation
