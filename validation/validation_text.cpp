#include "validation_text.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace orvane::validation {

namespace {

std::string Fixed(double value, int decimals) { return FormatFixed(value, 1, decimals); }
std::string Signed(double value, int decimals) {
  std::string text = value > 0 ? "+" : "";
  text += Fixed(value, decimals);
  return text;
}
std::string Percent(const Pair& p) { return Signed(100.0 * (p.orvane / p.peer - 1.0), 1) + " %"; }
std::string Cm(double value) { return value < 0 ? "−" + FormatShortest(-value) : FormatShortest(value); }

const PointRow& RowAt(const Condition& c, double xCm, double yCm) {
  for (const PointRow& row : c.rows)
    if (row.xCm == xCm && row.yCm == yCm) return row;
  return c.rows.front();
}

std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

// "lower than SpekPy's in all four conditions" or "lower in A and B, higher in C and D".
std::string Direction(const std::vector<Condition>& conditions, const std::vector<double>& orvaneMinusPeer) {
  std::vector<std::string> lower, higher, same;
  for (size_t i = 0; i < conditions.size(); ++i)
    (orvaneMinusPeer[i] < 0 ? lower : orvaneMinusPeer[i] > 0 ? higher : same).push_back(conditions[i].name);
  const std::string all = "in all " + std::string(conditions.size() == 4 ? "four" : "the") + " conditions";
  if (lower.size() == conditions.size()) return "lower than SpekPy's " + all;
  if (higher.size() == conditions.size()) return "higher than SpekPy's " + all;
  std::string text;
  if (!lower.empty()) text += "lower than SpekPy's in " + Names(lower);
  if (!higher.empty()) text += (text.empty() ? "" : ", ") + std::string("higher in ") + Names(higher);
  if (!same.empty()) text += (text.empty() ? "" : ", ") + std::string("equal in ") + Names(same);
  return text;
}

// "A 0.735 against 0.814, B ..." for one point of every condition.
std::string Figures(const std::vector<Condition>& conditions, double xCm, double yCm,
                    Pair PointRow::*quantity, int decimals) {
  std::string text;
  for (const Condition& c : conditions) {
    const Pair& p = RowAt(c, xCm, yCm).*quantity;
    text += (text.empty() ? "" : "; ") + c.name + " " + Fixed(p.orvane, decimals) + " against " +
            Fixed(p.peer, decimals);
  }
  return text;
}

std::vector<double> Differences(const std::vector<Condition>& conditions, double xCm, double yCm,
                                Pair PointRow::*quantity) {
  std::vector<double> d;
  for (const Condition& c : conditions)
    d.push_back((RowAt(c, xCm, yCm).*quantity).orvane - (RowAt(c, xCm, yCm).*quantity).peer);
  return d;
}

const char* const kModel = R"(# What the model is worth

This page compares Orvane's figures with those of an independent X-ray spectrum toolkit on the same
conditions, so that you can judge how far to trust them. Its tables and the reading of the differences are
written by `scripts/validation.sh` from the real programs (`orvane-prepare`, `Orvane-Calc`, `orvane-export`);
a test fails when this page differs from what the script writes. Do not edit it by hand.

## The model

- **Spectrum of the target.** Tucker's semi-empirical model of a tungsten target (D. M. Tucker, G. T. Barnes
  and D. P. Chakraborty, Med. Phys. 18 (1991) 211–218): the bremsstrahlung of each 0.5 keV bin is a sum over
  the electron energies from the photon energy up to the tube voltage, each term attenuated by the tungsten
  that the photon crosses on its way out. Above 70 kV four K lines (58.0, 59.5, 67.0 and 69.0 keV) are added
  as a share of the bremsstrahlung total that depends on the tube voltage only.
- **Electron depths.** An electron that has slowed from the tube voltage V to the energy T is taken to be at
  the Thomson–Whiddington depth d = (V² − T²)/(ρC) along a straight line, with the tungsten density
  ρ = 19.3 g/cm³ and a constant C that is a polynomial in V.
- **The path factor (the heel effect).** A photon emitted at the angle φ = arctan(X/100 cm) along the
  anode–cathode axis crosses d·G of tungsten, with G = √(1 − tan²φ)/(tan θ − tan φ) as Orvane uses it
  (θ the target angle). G grows toward the anode (X > 0), so the spectrum there is harder and weaker. The
  direction across the axis (Y) does not enter G.
- **To the field point.** The spectrum of the point's column is filtered by the inherent filtration once and
  by the added aluminium and copper R times (R = distance from the focal spot to the point / 100 cm), and
  scaled by the inverse square of that distance. Photon fluence, energy fluence and air kerma are sums over
  the bins (air kerma weighted with the energy-absorption coefficient of air, NIST), each relative to the
  same sum on the beam axis.
- **The half-value layer.** The aluminium thickness that halves the air kerma of the point's spectrum,
  counting photons above 10 keV: the transmission is computed in steps of 0.01 cm (up to 100 cm) and the
  50 % point is interpolated logarithmically between two steps.

## Known limits

- Electrons travel straight into the target: no diffusion, no backscatter. The K lines get no attenuation of
  their own and the same share in every direction.
- The heel effect acts along the anode–cathode axis only; across it, points differ only by distance,
  obliquity of the added filters and the inverse square.
- No scattered radiation (collimator, light-field mirror) and no attenuation in air; the inherent filtration
  counts the same in every direction.
- The engine computes in single precision and writes four significant digits; the beam-axis spectrum handed
  to it is rounded to five decimals of its peak. A half-value layer beyond 100 cm of aluminium is not found.

)";

}  // namespace

std::string ValidationPage(const std::vector<Condition>& conditions) {
  std::string page = kModel;
  page +=
      "## Orvane and SpekPy 2.5.3 on the same conditions\n\n"
      "The peer's figures are in [`data/peer-spekpy-2.5.3.tsv`](../data/peer-spekpy-2.5.3.tsv) (SpekPy "
      "2.5.3, "
      "physics model 'casim', attenuation data 'pene', 0.5 keV bins; provenance in its header and in "
      "[`data/README.md`](../data/README.md)). They were computed with Orvane's geometry: 100 cm, inverse "
      "square, X > 0 toward the anode, no air, aluminium R times the added filter plus the inherent one, "
      "copper "
      "R times, HVL with a perpendicular absorber. Relative values are relative to the beam centre; Orvane's "
      "are relative to its beam-axis sums, so its centre reads close to, not exactly, 1.\n\n"
      "Orvane's grid has a column every 2 mm: its values at X = ±2.5, ±7.5 and ±12.5 cm lie midway between "
      "two "
      "columns and are interpolated linearly (the mean of the two), marked with *.\n\n"
      "### Beam-axis half-value layer\n\n"
      "| | conditions | Orvane (mm Al) | SpekPy (mm Al) | Orvane against SpekPy "
      "|\n|---|---|---:|---:|---:|\n";
  for (const Condition& c : conditions)
    page += "| " + c.name + " | " + c.conditions + " | " + Fixed(c.axisHvlMm.orvane, 3) + " | " +
            Fixed(c.axisHvlMm.peer, 3) + " | " + Percent(c.axisHvlMm) + " |\n";

  for (const Condition& c : conditions) {
    page += "\n### " + c.name + ": " + c.conditions + "\n\n";
    page +=
        "| X (cm) | Y (cm) | photon fluence Orvane | SpekPy | air kerma Orvane | SpekPy | HVL Orvane (mm Al) "
        "| "
        "SpekPy | HVL / centre Orvane | SpekPy |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const PointRow& r : c.rows) {
      const std::string mark = r.interpolated ? "*" : "";
      page += "| " + Cm(r.xCm) + mark + " | " + Cm(r.yCm) + " | " + Fixed(r.photonFluence.orvane, 3) + " | " +
              Fixed(r.photonFluence.peer, 3) + " | " + Fixed(r.airKerma.orvane, 3) + " | " +
              Fixed(r.airKerma.peer, 3) + " | " + Fixed(r.hvlMm.orvane, 3) + " | " + Fixed(r.hvlMm.peer, 3) +
              " | " + Fixed(r.hvlRelative.orvane, 3) + " | " + Fixed(r.hvlRelative.peer, 3) + " |\n";
    }
  }

  std::vector<double> axisHvl;
  double smallest = 1e9, largest = -1e9;
  for (const Condition& c : conditions) {
    axisHvl.push_back(c.axisHvlMm.orvane - c.axisHvlMm.peer);
    const double percent = 100.0 * std::fabs(c.axisHvlMm.orvane / c.axisHvlMm.peer - 1.0);
    smallest = std::min(smallest, percent);
    largest = std::max(largest, percent);
  }
  double across = 0;
  for (const Condition& c : conditions)
    across = std::max(across, std::fabs(RowAt(c, 0, 15).airKerma.orvane - RowAt(c, 0, 15).airKerma.peer));

  page += "\n## Reading the differences\n\n";
  page += "- Beam-axis half-value layer: Orvane's is " + Direction(conditions, axisHvl) + ", by " +
          Fixed(smallest, 1) + " % to " + Fixed(largest, 1) + " %.\n";
  page += "- Toward the anode, at X = +15 cm, Orvane's relative air kerma is " +
          Direction(conditions, Differences(conditions, 15, 0, &PointRow::airKerma)) + " (" +
          Figures(conditions, 15, 0, &PointRow::airKerma, 3) + ").\n";
  page += "- Toward the cathode, at X = −15 cm, Orvane's relative air kerma is " +
          Direction(conditions, Differences(conditions, -15, 0, &PointRow::airKerma)) + " (" +
          Figures(conditions, -15, 0, &PointRow::airKerma, 3) + ").\n";
  bool bothGrow = true;
  for (const Condition& c : conditions) {
    const Pair& p = RowAt(c, 15, 0).hvlRelative;
    bothGrow = bothGrow && p.orvane > 1 && p.peer > 1;
  }
  page +=
      std::string(bothGrow ? "- The half-value layer grows toward the anode in both models. At" : "- At") +
      " X = +15 cm the half-value layer relative to the centre is, in Orvane, " +
      Direction(conditions, Differences(conditions, 15, 0, &PointRow::hvlRelative)) + " (" +
      Figures(conditions, 15, 0, &PointRow::hvlRelative, 3) + ").\n";
  page += "- Across the axis, at (0, 15 cm), the two differ by at most " + Fixed(across, 4) +
          " in relative air kerma (" + Figures(conditions, 0, 15, &PointRow::airKerma, 3) + ").\n";

  // The summary names only what holds in every condition.
  bool strongerHeel = true, steeperHvl = true, lowerAxisHvl = true;
  for (const Condition& c : conditions) {
    const Pair& anode = RowAt(c, 15, 0).airKerma;
    const Pair& cathode = RowAt(c, -15, 0).airKerma;
    const Pair& hvl = RowAt(c, 15, 0).hvlRelative;
    strongerHeel = strongerHeel && cathode.orvane - anode.orvane > cathode.peer - anode.peer;
    steeperHvl = steeperHvl && hvl.orvane > hvl.peer;
    lowerAxisHvl = lowerAxisHvl && c.axisHvlMm.orvane < c.axisHvlMm.peer;
  }
  std::vector<std::string> findings;
  if (strongerHeel)
    findings.push_back(
        "Orvane's heel effect, the fall of air kerma from X = −15 cm to X = +15 cm, is stronger than "
        "SpekPy's");
  if (steeperHvl) findings.push_back("its half-value layer rises more toward the anode");
  if (lowerAxisHvl) findings.push_back("its beam-axis half-value layer is lower");
  if (!findings.empty()) page += "\nOn these conditions " + Names(findings) + ".\n";
  page += "\nThese are differences between two models; neither set of figures is a measurement.\n";
  return page;
}

}  // namespace orvane::validation
