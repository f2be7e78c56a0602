// The emitted spectrum of a grid column (engine/plain_field_calculation.cpp, and the fast columns of
// engine/field_calculation.cpp): Tucker et al., Med. Phys. 18 (1991) 211, as the model defines it.
// Reference values: closed forms of the model itself (e(m) at E = V, G on the axis), the worked path
// factors of the model (3.4874, 37.554, 3.0297), and a double-precision evaluation written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "bins.h"
#include "field_calculation.h"
#include "field_fixture.h"
#include "plain_field_calculation.h"
#include "tucker_model.h"

namespace orvane {
namespace {

// The model in double precision, without the engine's rounding; lines optional.
BinArray<double> DoubleEmitted(const AttenuationTable& table, double kv, double angle, double xCm,
                               bool lines) {
  // Path factor of the column at xCm: the column's emission angle and the target angle in radians.
  const double g = physics::PathFactor(physics::EmissionAngle(xCm), physics::DegreesToRadians(angle));
  const double c = physics::ThomsonWhiddingtonConstant(kv);
  // Bins are half a keV wide, so bin i holds energy 0.5 i and the last bin is twice the whole
  // kilovolts; 100.7 kV gives m = 200.
  const int m = 2 * static_cast<int>(std::floor(kv));
  // Value-initialised, so bins 0, 1 and those above m stay zero.
  BinArray<double> e{};
  // Each bin sums one term per electron energy T from 0.5 i up to kv in 0.5 keV steps; at 100 kV,
  // bin 200 has only T = 100 and bin 199 has T = 99.5 and 100. The steps are exact in binary, so t
  // lands on each half kilovolt.
  for (int i = 2; i <= m; ++i)
    for (double t = 0.5 * i; t <= kv; t += 0.5)
      e[i] +=
          physics::BremsstrahlungTerm(t, physics::ShapeFactor(0.5 * i / t, kv), physics::EnergyLossFactor(t),
                                      table.muTarget[i], physics::ElectronDepthCm(kv, t, c), g);
  // The test is strict: 70.0 kV adds no lines and 70.5 kV does.
  if (lines && kv > 70) {
    double s = 0;
    // The bremsstrahlung total is taken before any line is added, so no line feeds into another
    // line's share.
    for (int i = 2; i <= m; ++i) s += e[i];
    // Each K line adds its fraction of that total times KLineShare(kv), taken as a percentage, to
    // its own bin.
    for (const auto& line : physics::kKLines)
      e[line.bin] += line.fraction * s * physics::KLineShare(kv) * 0.01;
  }
  return e;
}

// Path factors against the model's worked figures, within 5e-5 relative.
TEST(PathFactor, WorkedFigures) {
  struct Case {
    const char* name;
    double xCm, angle, expected;
  } cases[] = {{"axis, 16 deg: 1/tan", 0.0, 16.0, 3.4874},
               {"anode edge, 10 deg", 15.0, 10.0, 37.554},
               {"cathode edge, 10 deg", -15.0, 10.0, 3.0297}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(physics::PathFactor(physics::EmissionAngle(c.xCm), physics::DegreesToRadians(c.angle)),
                c.expected, 5e-5 * c.expected);
  }
}

// Column 76 is at X = 0, where the emission angle is zero and the path factor must equal
// 1/tan(theta) to the float bit.
TEST(EmittedSpectrum, Column76UsesOneOverTanTheta) {
  EXPECT_EQ(ColumnX(76), 0.0f);
  for (float angle : {10.0f, 12.5f, 16.0f, 20.0f}) {
    SCOPED_TRACE(angle);
    // The angle is rounded to float first, so both sides of the comparison use the same theta.
    const float theta = static_cast<float>(physics::DegreesToRadians(angle));
    const float phi = static_cast<float>(physics::EmissionAngle(ColumnX(76)));
    EXPECT_EQ(phi, 0.0f);
    EXPECT_EQ(static_cast<float>(physics::PathFactor(phi, theta)),
              static_cast<float>(1.0 / std::tan(static_cast<double>(theta))));
  }
  // The axis spectrum agrees with the double-precision model apart from precision (1e-5 relative).
  const AttenuationTable table = test::CommittedTable();
  BinArray<float> e{};
  plain::EmittedSpectrum(table, test::Conditions(100, 16, 0.25f, 0.1f, 0), 0.0f, e);
  const BinArray<double> reference = DoubleEmitted(table, 100, 16, 0.0, true);
  // Bins 40 to 200 cover 20 to 100 keV.
  for (int i = 40; i <= 200; ++i) EXPECT_NEAR(e[i], reference[i], 1e-5 * reference[i]) << "bin " << i;
}

// Column ix and column kGridX + 1 - ix mirror each other about column 76; every bin on the anode
// side is at most its cathode mirror.
TEST(EmittedSpectrum, AnodeSideNeverExceedsTheMirroredCathodeSide) {
  const AttenuationTable table = test::CommittedTable();
  // Static storage keeps the kGridX + 1 spectra out of the test's stack frame.
  static std::array<BinArray<float>, kGridX + 1> e;
  for (const RunParameters& p :
       {test::Conditions(148, 10, 0.25f, 0.1f, 0.02f), test::Conditions(80, 20, 0, 0, 0)}) {
    ComputeEmittedSpectra(table, p, e);
    for (int ix = 1; ix < 76; ++ix)
      for (int i = 1; i <= kBins; ++i)
        ASSERT_LE(e[kGridX + 1 - ix][i], e[ix][i]) << "column " << ix << " bin " << i;
  }
}

TEST(EmittedSpectrum, HighestBinAtWholeVoltage) {
  // At E = V the only term has T = V, u = 1, d = 0: e(m) = (1 + 511/V) 0.124 (0.03658 + 0.000029 V) / F(V).
  const AttenuationTable table = test::CommittedTable();
  for (float kv : {40.0f, 60.0f, 100.0f, 148.0f}) {
    SCOPED_TRACE(kv);
    BinArray<float> e{};
    plain::EmittedSpectrum(table, test::Conditions(kv, 16, 0, 0, 0), 0.0f, e);
    // Whole voltages only, so m is exactly 2 kv.
    const int m = 2 * static_cast<int>(kv);
    const double expected =
        (1 + 511.0 / kv) * 0.124 * (0.03658 + 0.000029 * kv) / physics::EnergyLossFactor(kv);
    EXPECT_NEAR(e[m], expected, 2e-6 * expected);
    // Nothing is emitted above the voltage, and bin 1 lies below the loop's first bin.
    EXPECT_EQ(e[m + 1], 0.0f);
    EXPECT_EQ(e[1], 0.0f);
  }
}

TEST(EmittedSpectrum, CharacteristicLinesOnlyAbove70kV) {
  const AttenuationTable table = test::CommittedTable();
  struct Case {
    const char* name;
    float kv;
    bool lines;
  } cases[] = {
      {"70.0 kV: none", 70.0f, false}, {"70.5 kV: four lines", 70.5f, true}, {"100 kV", 100.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinArray<float> e{};
    plain::EmittedSpectrum(table, test::Conditions(c.kv, 16, 0, 0, 0), 0.0f, e);
    // Both references share the bremsstrahlung loop, so at 70.0 kV they are identical doubles.
    const BinArray<double> without = DoubleEmitted(table, c.kv, 16, 0.0, false);
    const BinArray<double> with = DoubleEmitted(table, c.kv, 16, 0.0, true);
    for (const auto& line : physics::kKLines) {
      SCOPED_TRACE(line.bin);
      EXPECT_NEAR(e[line.bin], with[line.bin], 1e-5 * with[line.bin]);
      if (c.lines)
        EXPECT_GT(with[line.bin] - without[line.bin], 1e-3 * without[line.bin]);
      else
        EXPECT_EQ(with[line.bin], without[line.bin]);
    }
  }
}

TEST(EmittedSpectrum, FractionalVoltageStopsAtTheWholeNumber) {
  // 100.7 kV: bins up to 200; bin 200 has the terms T = 100.0 and 100.5.
  const AttenuationTable table = test::CommittedTable();
  BinArray<float> e{};
  plain::EmittedSpectrum(table, test::Conditions(100.7f, 16, 0, 0, 0), 0.0f, e);
  EXPECT_GT(e[200], 0.0f);
  for (int i = 201; i <= kBins; ++i) EXPECT_EQ(e[i], 0.0f) << i;
  // The voltage is the float 100.7 widened, the value the engine sees, not the decimal 100.7.
  const double kv = 100.7f;
  // On the axis the path factor is 1/tan of the float-rounded angle, as checked in
  // Column76UsesOneOverTanTheta.
  const double g = 1.0 / std::tan(static_cast<double>(static_cast<float>(physics::DegreesToRadians(16))));
  const double c = physics::ThomsonWhiddingtonConstant(kv);
  double twoTerms = 0;
  for (double t : {100.0, 100.5})
    twoTerms +=
        physics::BremsstrahlungTerm(t, physics::ShapeFactor(100.0 / t, kv), physics::EnergyLossFactor(t),
                                    table.muTarget[200], physics::ElectronDepthCm(kv, t, c), g);
  EXPECT_NEAR(e[200], twoTerms, 1e-5 * twoTerms);
}

TEST(EmittedSpectrum, FastColumnsHaveThePlainBits) {
  const AttenuationTable table = test::CommittedTable();
  // Static storage, as above, for the full set of column spectra.
  static std::array<BinArray<float>, kGridX + 1> fast;
  for (const EmissionModel model : {EmissionModel::kTucker, EmissionModel::kNist}) {
    SCOPED_TRACE(physics::ModelName(model));
    for (const RunParameters& p :
         {test::Conditions(148, 10, 0.25f, 0.1f, 0.02f), test::Conditions(70.5f, 13, 0, 0, 0),
          test::Conditions(100.7f, 16, 0.25f, 0.1f, 0)}) {
      ComputeEmittedSpectra(table, p, fast, model);
      // Every fifth column (1, 6, 11, ...) is checked against the plain column, bit for bit over
      // the whole BinArray.
      for (int ix = 1; ix <= kGridX; ix += 5) {
        BinArray<float> e{};
        plain::EmittedSpectrum(table, p, ColumnX(ix), e, model);
        ASSERT_EQ(std::memcmp(e.data(), fast[ix].data(), sizeof e), 0) << "column " << ix;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
