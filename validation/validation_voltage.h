#pragma once
// The validation page's section on output across tube voltage: both emission models, calibrated once
// against the peer's output at one condition, beside the peer's outputs from 50 to 148 kV, as a table
// and a plot (an SVG file beside the page), and the K lines' share of the beam.
#include <optional>
#include <string>
#include <vector>

#include "emission_model.h"

namespace orvane::validation {

// The emission models, a column each, in the order of their table.
inline constexpr int kModelCount = static_cast<int>(physics::kEmissionModels.size());
inline std::string ModelNameAt(int m) { return std::string(physics::kEmissionModels[m].name); }

struct VoltageSeries {
  std::string conditions;  // "16°, 2.5 mm Al"
  std::vector<double> kv;
  std::vector<double> peer;               // uGy/mAs at 100 cm
  std::vector<double> ours[kModelCount];  // each model calibrated once, uGy/mAs
};

// The K lines' share (per cent) of a beam-axis spectrum: each model's, and the peer's when known.
struct LineShareRow {
  std::string conditions;
  double ours[kModelCount] = {};
  std::optional<double> peer;
};

// `plotFile` is the SVG's name as the page links it.
std::string VoltageSection(const std::string& calibration, const std::vector<VoltageSeries>& series,
                           const std::string& plotFile);
// The lines' share of the photon fluence where the peer states it, and of the air kerma across voltage.
std::string LineShareSection(const std::vector<LineShareRow>& photons,
                             const std::vector<LineShareRow>& kerma);
// The plot: each model's output over the peer's against tube voltage, one colour per series.
std::string VoltagePlotSvg(const std::vector<VoltageSeries>& series);

}  // namespace orvane::validation
