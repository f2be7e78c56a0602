/*
 * Builds the markdown section "Against measured beams". A Models object reads the attenuation
 * tables once and is handed to three table builders, each of which reads its own tab-separated
 * file. MeasuredTable sets each model's beam-axis HVL1, HVL2 and mean energy beside measured
 * beams, then sums up HVL1 by family of beams and states the tolerance. RqrTable uses bisection to
 * find the added aluminium that reaches each RQR quality's HVL1. HeelTable sets relative air kerma
 * along the anode-cathode axis beside the peer's. Every per-model array is sized by kModelCount,
 * and the columns follow the model order.
 */
#include "validation_measured.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "beam_quality.h"
#include "conditions_field.h"
#include "engine_inputs.h"
#include "hvl_tolerance.h"
#include "number_text.h"

namespace orvane::validation {
namespace {

// Column headers are named from kEmissionModels[m] but the values come from kAllEmissionModels[m],
// so both lists must hold the same models in the same order.
constexpr int kModelCount = static_cast<int>(physics::kEmissionModels.size());
constexpr EmissionModel ModelAt(int m) { return physics::kAllEmissionModels[m]; }

// The rows of a tab-separated file without its "#" lines and its header (first field `header`).
std::vector<std::vector<std::string>> Rows(const std::string& path, const std::string& header) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open file");
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind(header, 0) == 0) continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

double Number(const std::string& text, const std::string& where) {
  const std::optional<double> value = ParseNumber(text);
  if (!value) throw std::runtime_error(where + ": not a number: \"" + text + "\"");
  return *value;
}

std::string Fixed(double value, const char* pattern) { return FormatPattern(value, pattern); }
// The signed difference in per cent. For example, 3.1 against 3.0 gives 100 × (1.0333 − 1) ≈
// "+3.3".
std::string Percent(double ours, double reference) {
  const double p = 100.0 * (ours / reference - 1.0);
  return (p >= 0 ? "+" : "") + FormatPattern(p, "0.0");
}

// Text passes Percent(1 + p/100, 1), which gives p back. For example, a low of −4.2 and a high of
// 1.3 read "-4.2 … +1.3 %".
struct Range {
  double low = 1e300, high = -1e300;
  void Add(double v) { low = std::min(low, v), high = std::max(high, v); }
  std::string Text() const { return Percent(1 + low / 100, 1) + " … " + Percent(1 + high / 100, 1) + " %"; }
};

// Holds the condition tables read once at construction; Axis and Kerma only read them.
class Models {
 public:
  explicit Models(const std::string& tablePath) { ReadConditionTables(tables_, tablePath); }
  BeamAxisQuality Axis(EmissionModel model, double kv, double angle, double inherentMm, double alMm,
                       double cuMm) const {
    // The condition order is kV, angle, inherent filtration, added Al, added Cu, model.
    // MeasuredTable puts its Al plus the window into the inherent slot, and RqrTable puts 2.5 mm
    // there with the bisected Al added.
    return BeamAxisQualityAt(tables_.engine, tables_.model, {kv, angle, inherentMm, alMm, cuMm, model});
  }
  // Relative air kerma at x cm on the anode-cathode axis (y = 0).
  double Kerma(EmissionModel model, double kv, double angle, double alMm, double xCm) const {
    // The 2.5 mm Al goes in as added filtration with no inherent filtration. A point with no value
    // reads 0, and the fault it reports is not looked at.
    const EngineInputs inputs = EngineInputsOf(tables_.model, UsedConditions({kv, angle, 0, alMm, 0, model}));
    PointFault fault{};
    return RelativeAirKermaAt(tables_.engine, inputs, static_cast<float>(xCm), 0.0f, fault, model)
        .value_or(0);
  }

 private:
  ConditionTables tables_;
};

// Each model's column header, `first` before the first name ("| added Al: tucker | nist "), and the
// header's rule for `columns` columns.
std::string ModelColumns(const std::string& first = "") {
  std::string text;
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels)
    text += "| " + (text.empty() ? first : "") + std::string(entry.name) + " ";
  return text;
}
// For example, Rule(3) gives "|---|---|---|\n".
std::string Rule(int columns) {
  std::string rule;
  for (int k = 0; k < columns; ++k) rule += "|---";
  return rule + "|\n";
}

std::string MeasuredTable(Models& models, const std::string& path) {
  // The column count is beam, kV and filtration, then a measured column plus one per model for
  // each of HVL1, HVL2 and mean energy. With two models that is 3 + 9 = 12.
  std::string out = "| beam | kV | filtration | HVL1 measured " + ModelColumns() + "| HVL2 measured " +
                    ModelColumns() + "| mean energy measured " + ModelColumns() + "|\n" +
                    Rule(3 + 3 * (1 + kModelCount));
  Range hvl1[kModelCount][3];  // model; RQR, RQA, DIN
  for (const auto& f : Rows(path, "beam")) {
    if (f.size() != 11) throw std::runtime_error(path + ": a row without 11 fields");
    // The columns used are 0 beam, 1 kV, 2 angle, 4 Al, 5 Cu, 7 window as Al, and 8 to 10 the
    // measured HVL1, HVL2 and mean energy.
    const std::string& beam = f[0];
    const double kv = Number(f[1], path), angle = Number(f[2], path), al = Number(f[4], path),
                 cu = Number(f[5], path), window = Number(f[7], path);
    const double measured[3] = {Number(f[8], path), Number(f[9], path), Number(f[10], path)};
    BeamAxisQuality q[kModelCount];
    for (int m = 0; m < kModelCount; ++m) q[m] = models.Axis(ModelAt(m), kv, angle, al + window, 0, cu);
    // Families are chosen by substring: RQR first, then RQA, and anything else counts as DIN.
    const int family = beam.find("RQR") != std::string::npos   ? 0
                       : beam.find("RQA") != std::string::npos ? 1
                                                               : 2;
    // For example, a model's 2.91 mm against a measured 3.00 mm adds −3.0 to that model's range
    // for the family.
    for (int m = 0; m < kModelCount; ++m) hvl1[m][family].Add(100.0 * (q[m].hvl1Mm / measured[0] - 1.0));
    out += "| " + beam + " | " + f[1] + " | " + f[4] + " mm Al" + (cu > 0 ? " + " + f[5] + " mm Cu" : "") +
           " | ";
    for (int k = 0; k < 3; ++k) {
      const char* pattern = k == 2 ? "0.0" : "0.00";
      out += Fixed(measured[k], pattern) + " | ";
      for (int m = 0; m < kModelCount; ++m) {
        const double ours = k == 0 ? q[m].hvl1Mm : k == 1 ? q[m].hvl2Mm : q[m].meanEnergyKeV;
        out += Fixed(ours, pattern) + " (" + Percent(ours, measured[k]) + " %) | ";
      }
    }
    // Removes the trailing space after the last "| ".
    out.pop_back();
    out += "\n";
  }
  out += "\nHVL1 against the measured value, by family of beams:\n\n| beams " + ModelColumns() + "|\n" +
         Rule(1 + kModelCount);
  const char* families[] = {"RQR", "RQA", "DIN A and B"};
  for (int k = 0; k < 3; ++k) {
    out += std::string("| ") + families[k] + " ";
    for (int m = 0; m < kModelCount; ++m) out += "| " + hvl1[m][k].Text() + " ";
    out += "|\n";
  }
  out +=
      "\nThe tolerance each model's HVL1 is held to against these beams (a test checks it on several of "
      "them): ";
  // Fails the build if a model has no tolerance entry or an entry has no model.
  static_assert(std::size(kHvl1Tolerance) == kModelCount, "a tolerance for each model");
  for (int m = 0; m < kModelCount; ++m) {
    Range tolerance;
    // Passing the bounds through a Range reuses its format. For example, {−10, 1.5} reads "-10.0 …
    // +1.5 %".
    tolerance.Add(kHvl1Tolerance[m].lowPercent), tolerance.Add(kHvl1Tolerance[m].highPercent);
    out +=
        std::string(m ? ", " : "") + std::string(physics::kEmissionModels[m].name) + " " + tolerance.Text();
  }
  return out + ".\n";
}

// The added aluminium on 2.5 mm Al with which `model` reaches `hvl1Mm` (bisection to 0.0005 mm).
double AddedAluminium(Models& models, EmissionModel model, double kv, double angle, double hvl1Mm) {
  double low = 0, high = 10;
  while (high - low > 0.0005) {
    const double mid = (low + high) / 2;
    (models.Axis(model, kv, angle, 2.5, mid, 0).hvl1Mm < hvl1Mm ? low : high) = mid;
  }
  return (low + high) / 2;
}

std::string RqrTable(Models& models, const std::string& path) {
  // The columns are quality, kV, angle and HVL1, then each model's added Al plus SpekPy's, then
  // each model's homogeneity plus SpekPy's. The columns used are 0 to 3, 4 (the peer's added Al)
  // and 7 (the peer's homogeneity).
  std::string out = "| quality | kV | angle | HVL1 " + ModelColumns("added Al: ") + "| SpekPy " +
                    ModelColumns("homogeneity: ") + "| SpekPy |\n" + Rule(4 + 2 * (kModelCount + 1));
  for (const auto& f : Rows(path, "quality")) {
    if (f.size() != 9) throw std::runtime_error(path + ": a row without 9 fields");
    const double kv = Number(f[1], path), angle = Number(f[2], path), target = Number(f[3], path);
    double added[kModelCount], homogeneity[kModelCount];
    for (int m = 0; m < kModelCount; ++m) {
      added[m] = AddedAluminium(models, ModelAt(m), kv, angle, target);
      const BeamAxisQuality q = models.Axis(ModelAt(m), kv, angle, 2.5, added[m], 0);
      // HVL1/HVL2 is taken at the Al just found. For example, 2.9 / 3.8 ≈ 0.763.
      homogeneity[m] = q.hvl1Mm / q.hvl2Mm;
    }
    out += "| " + f[0] + " | " + f[1] + " | " + f[2] + "° | " + f[3] + " ";
    for (int m = 0; m < kModelCount; ++m) out += "| " + Fixed(added[m], "0.00") + " ";
    out += "| " + Fixed(Number(f[4], path), "0.00") + " ";
    for (int m = 0; m < kModelCount; ++m) out += "| " + Fixed(homogeneity[m], "0.000") + " ";
    out += "| " + Fixed(Number(f[7], path), "0.000") + " |\n";
  }
  return out;
}

std::string HeelTable(Models& models, const std::string& path) {
  // Only `casim` rows off the centre are shown. The columns used are 0 model, 1 angle, 2 kV, 3 x
  // and 4 the peer's kerma.
  std::string out = "| angle | kV | x (cm) | SpekPy " + ModelColumns() + "|\n" + Rule(4 + kModelCount);
  double squares[kModelCount] = {};
  int count = 0;
  for (const auto& f : Rows(path, "model")) {
    if (f.size() != 6) throw std::runtime_error(path + ": a row without 6 fields");
    const double x = Number(f[3], path);
    if (f[0] != "casim" || x == 0) continue;
    const double angle = Number(f[1], path), kv = Number(f[2], path), peer = Number(f[4], path);
    ++count;
    out +=
        "| " + f[1] + "° | " + f[2] + " | " + (x > 0 ? "+" : "") + f[3] + " | " + Fixed(peer, "0.000") + " ";
    for (int m = 0; m < kModelCount; ++m) {
      const double ours = models.Kerma(ModelAt(m), kv, angle, 2.5, x);
      squares[m] += (ours - peer) * (ours - peer);
      out += "| " + Fixed(ours, "0.000") + " ";
    }
    out += "|\n";
  }
  out += "\nRoot-mean-square difference from SpekPy over these " + std::to_string(count) + " points: ";
  for (int m = 0; m < kModelCount; ++m)
    out += std::string(m > 0 ? ", " : "") + std::string(physics::kEmissionModels[m].name) + " " +
           Fixed(std::sqrt(squares[m] / count), "0.000");
  return out + ".\n";
}

}  // namespace

std::string MeasuredBeamsSection(const MeasuredInputs& in) {
  // The tables are read once here and shared by all three tables.
  Models models(in.attenuationTable);
  std::string out = "\n## Against measured beams\n\n";
  out +=
      "Orvane offers two emission models of the target, chosen per working folder. `tucker`, the default, "
      "reproduces Tucker's published semi-empirical model exactly; `nist` replaces its bremsstrahlung shape "
      "by the Seltzer-Berger cross-section of tungsten, its energy-loss fit by tungsten's stopping power "
      "from NIST ESTAR and its single production depth by an exponential spread of depths, makes its K lines "
      "from the bremsstrahlung above the K edge, and matches measured beams better. The figures below are "
      "the beam-axis figures of both, from the library that `orvane-series` uses.\n\n";
  out +=
      "### Measured beam qualities (PTB)\n\nBeams of a 20° tungsten tube measured at PTB (U. Ankerhold, "
      "PTB-Dos-34, 2000; `data/measured-beams-ptb.tsv`): the tube's 1 mm beryllium window and 1 m of air are "
      "taken as their aluminium equivalent, added to the inherent filtration. HVL in mm Al, mean energy "
      "(photon fluence) in keV; in brackets the difference from the measured value.\n\n";
  out += MeasuredTable(models, in.measuredBeams);
  out +=
      "\n### IEC 61267 RQR qualities\n\nThe aluminium added to 2.5 mm Al with which each model reaches each "
      "RQR quality's HVL1 (RQR 10 at 148 kV), and the homogeneity coefficient HVL1/HVL2 there, beside SpekPy "
      "2.5.3 (`casim`, `data/peer-spekpy-2.5.3-rqr.tsv`).\n\n";
  out += RqrTable(models, in.peerRqr);
  out +=
      "\n### Heel effect\n\nRelative air kerma along the anode-cathode axis (x > 0 toward the anode) at 100 "
      "cm "
      "with 2.5 mm Al (taken as added filtration, crossed obliquely as SpekPy's is), beside SpekPy 2.5.3 "
      "(`casim`, `data/peer-spekpy-2.5.3-heel.tsv`).\n\n";
  out += HeelTable(models, in.peerHeel);
  return out;
}

}  // namespace orvane::validation
