// The second emission model (physics/nist_model.h) against an evaluation written here from the data
// file: the Seltzer-Berger table read from data/seltzer-berger-tungsten.tsv, interpolated by plain
// loops in the other order (a natural spline in u on each table row, solved by Gaussian elimination,
// then one in log T across the rows), and the term chi/beta^2/F/(1 + mu d G) summed bin by bin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "condition_texts.h"
#include "conditions_field.h"
#include "edge_k_lines.h"
#include "nist_model.h"
#include "number_text.h"
#include "plain_field_calculation.h"
#include "seltzer_berger_tungsten.h"
#include "spectrum_model.h"
#include "stopping_power.h"
#include "tucker_model.h"
#include "tungsten_stopping_power.h"

namespace orvane {
namespace {

namespace sb = physics::seltzer_berger;

struct Table {
  std::vector<double> t, u;
  std::vector<std::vector<double>> chi;  // [row][u]
};

Table ReadTable() {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/data/seltzer-berger-tungsten.tsv");
  Table table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "T_keV") {
      for (std::string name; fields >> name;) table.u.push_back(std::stod(name.substr(2)));
      continue;
    }
    table.t.push_back(std::stod(first));
    table.chi.emplace_back();
    for (double v; fields >> v;) table.chi.back().push_back(v);
  }
  return table;
}

// Second derivatives of the natural spline through (x, y), from the full linear system.
std::vector<double> NaturalSpline(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = x.size();
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  a[0][0] = a[n - 1][n - 1] = 1.0;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const double h0 = x[k] - x[k - 1], h1 = x[k + 1] - x[k];
    a[k][k - 1] = h0;
    a[k][k] = 2 * (h0 + h1);
    a[k][k + 1] = h1;
    a[k][n] = 6 * ((y[k + 1] - y[k]) / h1 - (y[k] - y[k - 1]) / h0);
  }
  for (std::size_t c = 0; c < n; ++c)
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  std::vector<double> m(n);
  for (std::size_t r = n; r-- > 0;) {
    double s = a[r][n];
    for (std::size_t k = r + 1; k < n; ++k) s -= a[r][k] * m[k];
    m[r] = s / a[r][r];
  }
  return m;
}

double SplineValue(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& m,
                   double v) {
  std::size_t k = 0;
  while (k + 2 < x.size() && v > x[k + 1]) ++k;
  const double h = x[k + 1] - x[k], a = (x[k + 1] - v) / h, b = (v - x[k]) / h;
  return a * y[k] + b * y[k + 1] + ((a * a * a - a) * m[k] + (b * b * b - b) * m[k + 1]) * h * h / 6;
}

// ESTAR's tungsten rows of data/estar-tungsten.tsv: T (keV) and the total stopping power (MeV cm2/g).
std::vector<std::pair<double, double>> ReadStoppingPowers() {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/data/estar-tungsten.tsv");
  std::vector<std::pair<double, double>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("T_keV", 0) == 0) continue;
    std::istringstream fields(line);
    double t = 0, range = 0, s = 0;
    fields >> t >> range >> s;
    rows.push_back({t, s});
  }
  return rows;
}

class Reference {
 public:
  Reference() : table_(ReadTable()) {
    for (const auto& row : table_.chi) rowSplines_.push_back(NaturalSpline(table_.u, row));
    for (double t : table_.t) logT_.push_back(std::log(t));
    for (auto [t, s] : ReadStoppingPowers())
      logEstarT_.push_back(std::log(t)), logEstarS_.push_back(std::log(s));
    estarSpline_ = NaturalSpline(logEstarT_, logEstarS_);
  }
  double Chi(double t, double u) const {
    std::vector<double> atU;
    for (std::size_t r = 0; r < table_.t.size(); ++r)
      atU.push_back(SplineValue(table_.u, table_.chi[r], rowSplines_[r], u));
    return SplineValue(logT_, atU, NaturalSpline(logT_, atU), std::log(std::max(t, 10.0)));
  }
  // Tungsten's stopping power (MeV cm2/g): a natural spline of log S in log T through the ESTAR rows.
  double StoppingPower(double t) const {
    return std::exp(SplineValue(logEstarT_, logEstarS_, estarSpline_, std::log(std::max(t, 1.0))));
  }
  // e(2..last) for the column at xCm, K lines included: the electron energies E, E + 0.5, ... <= V, then
  // V itself weighted by the partial step; the K lines from the photons above the edge, split by the
  // line shares and spread over the depths as the continuum above the edge is.
  BinArray<double> Emitted(const BinArray<double>& muTarget, double kv, double angle, double xCm,
                           int last) const {
    const double phi = std::atan(xCm / 100), theta = angle / 180 * 3.14159;
    const double g = std::sqrt(1 - std::tan(phi) * std::tan(phi)) / (std::tan(theta) - std::tan(phi));
    const double c =
        141766 + 12157 * kv - 111.046 * kv * kv + 0.552536 * kv * kv * kv - 0.000970158 * kv * kv * kv * kv;
    const double sAt80 = (1036.1 * std::exp(-0.04695 * 80) + 202.41) / StoppingPower(80);
    const double partial = 2 * kv - std::floor(2 * kv);
    BinArray<double> e{};
    double edgePhotons = 0, edgeDepths = 0;
    for (int i = 2; i <= last; ++i) {
      const double energy = 0.5 * i;
      std::vector<std::pair<double, double>> steps;  // (T, weight)
      double t = energy;
      for (; t <= kv; t += 0.5) steps.push_back({t, 1.0});
      if (partial > 0) steps.push_back({kv, partial});
      for (auto [tKeV, weight] : steps) {
        const double beta2 = 1 - 1 / ((1 + tKeV / 511) * (1 + tKeV / 511));
        const double d = (kv * kv - tKeV * tKeV) / (19.3 * c);
        const double yield =
            weight * Chi(tKeV, std::min(energy / tKeV, 1.0)) / beta2 / (StoppingPower(tKeV) * sAt80);
        e[i] += yield / (1 + muTarget[i] * d * g);
        if (energy > 69.525) edgePhotons += yield / energy, edgeDepths += yield / energy * d;
      }
    }
    if (edgePhotons > 0) {
      const double lines = 0.5 * 1.33 * (3.4 / 4.4) * edgePhotons, depth = edgeDepths / edgePhotons;
      for (auto [bin, share] : {std::pair{119, 0.5048}, {116, 0.2908}, {134, 0.162}, {138, 0.0424}})
        e[bin] += share * lines * 0.5 * bin / (1 + muTarget[bin] * depth * g);
    }
    return e;
  }

  const Table& table() const { return table_; }

 private:
  Table table_;
  std::vector<std::vector<double>> rowSplines_;
  std::vector<double> logT_, logEstarT_, logEstarS_, estarSpline_;
};

TEST(SecondModel, CompiledTableIsTheDataFile) {
  const Table t = ReadTable();
  ASSERT_EQ(t.t.size(), sb::kElectronKeV.size());
  ASSERT_EQ(t.u.size(), sb::kFraction.size());
  for (int r = 0; r < sb::kEnergies; ++r) {
    EXPECT_EQ(t.t[r], sb::kElectronKeV[r]);
    for (int j = 0; j < sb::kFractions; ++j) EXPECT_EQ(t.chi[r][j], sb::kChi[r][j]) << r << " " << j;
  }
  for (int j = 0; j < sb::kFractions; ++j) EXPECT_EQ(t.u[j], sb::kFraction[j]);
}

TEST(SecondModel, CrossSectionInterpolation) {
  const Reference ref;
  struct Case {
    const char* name;
    double tKeV, u, expected;  // expected < 0: the reference evaluation
  } cases[] = {
      {"table knot 20 keV, u 0.5", 20, 0.5, 5.296},
      {"table knot 100 keV, u 1", 100, 1.0, 5.307},
      {"table knot 50 keV, u 0", 50, 0.0, 7.459},
      {"below 10 keV taken at 10 keV", 4, 0.3, 4.107},
      {"between knots in T and u", 73.5, 0.437, -1},
      {"near the tip", 148, 0.985, -1},
      {"low T, low u", 12.5, 0.04, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double expected = c.expected >= 0 ? c.expected : ref.Chi(c.tKeV, c.u);
    EXPECT_NEAR(physics::ScaledCrossSection(physics::CrossSectionRowAt(c.tKeV), c.u), expected, 1e-12);
  }
}

TEST(SecondModel, CompiledStoppingPowersAreTheDataFile) {
  const auto rows = ReadStoppingPowers();
  ASSERT_EQ(rows.size(), physics::estar::kElectronKeV.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].first, physics::estar::kElectronKeV[k]) << k;
    EXPECT_EQ(rows[k].second, physics::estar::kStoppingPower[k]) << k;
  }
}

// Between the rows the spline in log-log may differ from the straight line through the neighbouring rows
// only by the table's curvature (well under 0.2 % where rows are 5 keV apart); on a row it is the row.
TEST(SecondModel, StoppingPowerAgainstTheTable) {
  const auto rows = ReadStoppingPowers();
  const auto straight = [&](double t) {  // log S linear in log T between the rows around t
    std::size_t k = 0;
    while (rows[k + 1].first < t) ++k;
    const double a = std::log(t / rows[k].first) / std::log(rows[k + 1].first / rows[k].first);
    return std::exp((1 - a) * std::log(rows[k].second) + a * std::log(rows[k + 1].second));
  };
  struct Case {
    const char* name;
    double tKeV, relativeTolerance;
  } cases[] = {
      {"row 80 keV", 80, 1e-12},      {"row 150 keV", 150, 1e-12},  {"row 1 keV", 1, 1e-12},
      {"row 20 keV", 20, 1e-12},      {"between 97.5", 97.5, 2e-3}, {"between 143.3", 143.3, 2e-3},
      {"between 58.75", 58.75, 2e-3}, {"between 1.02", 1.02, 2e-3}, {"between 12.25", 12.25, 2e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(physics::StoppingPowerMeVCm2PerG(c.tKeV) / straight(c.tKeV), 1.0, c.relativeTolerance);
  }
  // Below the table it is taken at its first row.
  EXPECT_EQ(physics::StoppingPowerMeVCm2PerG(0.5), physics::StoppingPowerMeVCm2PerG(1.0));
  // In the energy-loss fit's units: equal to F at 80 keV, and the ratio F/S that the fit got wrong above
  // 100 keV (1.09 at 120 keV, 1.20 at 150 keV, relative to its ratio at 100 keV, 1.01).
  EXPECT_NEAR(physics::StoppingPowerFactor(80) / physics::EnergyLossFactor(80), 1.0, 1e-14);
  const auto fOverS = [&](double t) { return physics::EnergyLossFactor(t) / straight(t); };
  EXPECT_NEAR(fOverS(120) / fOverS(100), 1.09 / 1.01, 0.01);
  EXPECT_NEAR(fOverS(150) / fOverS(100), 1.20 / 1.01, 0.01);
}

// The lines from a continuum of three terms, one below the edge, by hand: n_K = 0.5 (1 + 0.33) 3.4/4.4.
TEST(SecondModel, EdgeLinesFromTheContinuumAboveTheEdge) {
  EXPECT_NEAR(physics::kLinePhotonsPerEdgePhoton, 0.514, 5e-4);
  physics::EdgeContinuum c;
  c.Add(69.5, 1000.0, 9e-4);  // below the edge (69.525 keV): no vacancies
  c.Add(70.0, 7.0, 1e-4);     // 0.1 photons at 1 um
  c.Add(120.0, 12.0, 4e-4);   // 0.1 photons at 4 um
  EXPECT_DOUBLE_EQ(c.photons, 0.2);
  EXPECT_DOUBLE_EQ(c.MeanDepthCm(), 2.5e-4);
  std::array<double, 301> mu{}, e{};
  mu[116] = 900, mu[119] = 850, mu[134] = 620, mu[138] = 560;  // 1/cm
  e[119] = 1.0;
  const double g = 3.5;
  physics::AddEdgeKLines(c, mu, g, e, &physics::NistEmission::Attenuated);
  const double nK = 0.5 * 1.33 * 3.4 / 4.4;
  const struct {
    int bin;
    double share, base;
  } lines[] = {{119, 0.5048, 1.0}, {116, 0.2908, 0}, {134, 0.162, 0}, {138, 0.0424, 0}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.bin);
    const double expected = l.base + nK * 0.2 * l.share * (0.5 * l.bin) / (1 + mu[l.bin] * 2.5e-4 * g);
    EXPECT_NEAR(e[l.bin], expected, 1e-15 * expected);
  }
  // No continuum above the edge: no lines, and no division by its empty photon sum.
  std::array<float, 301> none{};
  physics::AddEdgeKLines(physics::EdgeContinuum{}, BinArray<float>{}, g, none,
                         &physics::NistEmission::Attenuated);
  for (float v : none) EXPECT_EQ(v, 0.0f);
}

ModelTable CommittedTables() {
  ConditionTables tables;
  ReadConditionTables(tables, std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat");
  return tables.model;
}

struct SpectrumCase {
  const char* name;
  double kv, angle, xCm;
  int bins[3];
};
constexpr SpectrumCase kSpectrumCases[] = {
    {"100 kV, 16 deg, beam axis (K lines)", 100, 16, 0, {20, 119, 200}},
    {"148 kV, 10 deg, anode edge", 148, 10, 15, {40, 139, 296}},
    {"40 kV, 20 deg, cathode edge", 40, 20, -15, {2, 31, 80}},
    {"70.5 kV, 12 deg, x = 4.2 cm", 70.5, 12, 4.2, {60, 116, 140}},
    {"99.8 kV: a partial step, and bin 200 from it alone", 99.8, 16, -7.4, {119, 199, 200}},
    {"69.7 kV: the first lines, from the partial bin above the edge", 69.7, 14, 0, {116, 138, 140}},
};

TEST(SecondModel, FrontEndEmittedSpectrumAgainstReference) {
  const Reference ref;
  const ModelTable table = CommittedTables();
  for (const SpectrumCase& c : kSpectrumCases) {
    SCOPED_TRACE(c.name);
    const ModelSpectrum s =
        SpectrumAtPoint(table, {c.kv, c.angle, 2.5, 1, 0, EmissionModel::kNist}, c.xCm, 0);
    // Both programs compute every bin the voltage reaches.
    const BinArray<double> expected =
        ref.Emitted(table.muTarget, c.kv, c.angle, c.xCm, static_cast<int>(std::ceil(2 * c.kv)));
    for (int bin : c.bins) EXPECT_NEAR(s.emitted[bin] / expected[bin], 1.0, 1e-10) << "bin " << bin;
  }
}

TEST(SecondModel, EngineEmittedSpectrumAgainstReference) {
  const Reference ref;
  ConditionTables tables;
  ReadConditionTables(tables, std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat");
  for (const SpectrumCase& c : kSpectrumCases) {
    SCOPED_TRACE(c.name);
    RunParameters params;
    params.tubeVoltage = static_cast<float>(c.kv);
    params.targetAngle = static_cast<float>(c.angle);
    BinArray<float> e{};
    plain::EmittedSpectrum(tables.engine, params, static_cast<float>(c.xCm), e, EmissionModel::kNist);
    BinArray<double> mu{};
    for (int i = 1; i <= kBins; ++i) mu[i] = tables.engine.muTarget[i];  // the engine's single precision
    const int last = static_cast<int>(std::ceil(2 * c.kv));
    const BinArray<double> expected = ref.Emitted(mu, params.tubeVoltage, c.angle, c.xCm, last);
    EXPECT_EQ(e[last + 1], 0.0f);
    for (int bin : c.bins) EXPECT_NEAR(e[bin] / expected[bin], 1.0, 2e-5) << "bin " << bin;
  }
}

}  // namespace
}  // namespace orvane
