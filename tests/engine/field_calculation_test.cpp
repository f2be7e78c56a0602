// The fast field calculation (engine/field_calculation.cpp) against the plain literal loops
// (engine/plain_field_calculation.cpp): same bits in every cell, on every instruction set this
// processor runs; the refusals of conditions and references; finite cells everywhere.
#include "field_calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "bins.h"
#include "field_checks.h"
#include "field_fixture.h"
#include "field_kernels.h"
#include "field_result.h"
#include "plain_field_calculation.h"

namespace orvane {
namespace {

// memcmp compares bits, so 0 and -0 differ and matching NaNs agree, which is stricter than ==.
bool SameGrids(const FieldResult& a, const FieldResult& b) {
  return std::memcmp(a.reference, b.reference, sizeof a.reference) == 0 &&
         std::memcmp(a.grid, b.grid, sizeof a.grid) == 0;
}

// All four blocks, every cell from index 1, must be finite and strictly positive; an ASSERT
// failure returns from this helper at the first bad cell.
void ExpectFiniteAndWritten(const FieldResult& r) {
  for (int block = 0; block < 4; ++block)
    for (int ix = 1; ix <= kGridX; ++ix)
      for (int iy = 1; iy <= kGridY; ++iy) {
        const float v = r.grid[block][ix][iy];
        ASSERT_TRUE(std::isfinite(v) && v > 0) << "block " << block << " cell " << ix << ", " << iy;
      }
}

// Two whole grids against the plain loops (about 7 s of plain computing in all).
TEST(ComputeField, WholeGridHasThePlainBitsOnEveryInstructionSet) {
  const AttenuationTable table = test::CommittedTable();
  struct Case {
    const char* name;
    RunParameters params;
    // Cases that name no model use the first model.
    EmissionModel model = EmissionModel::kTucker;
  } cases[] = {
      {"148 kV, 10 deg, 2.5 mm + 1.0 mm Al + 0.2 mm Cu", test::Conditions(148, 10, 0.25f, 0.1f, 0.02f)},
      {"defaults: 100 kV, 16 deg, 2.5 mm + 1.0 mm Al", test::Conditions(100, 16, 0.25f, 0.1f, 0)},
      {"second model, 148 kV, 10 deg, 2.5 mm + 1.0 mm Al + 0.2 mm Cu",
       test::Conditions(148, 10, 0.25f, 0.1f, 0.02f), EmissionModel::kNist}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The axis comes from the same model and conditions, so the centre cell should come out near
    // 1.
    const test::Axis axis = test::AxisFromEngineModel(table, c.params, c.model);
    // Heap allocation, as each FieldResult holds four whole grids.
    auto plain = std::make_unique<FieldResult>();
    plain::ComputeField(table, c.params, axis.spectrum, axis.hvlCm, *plain, c.model);
    // The plain result's text is formatted once and compared with each kernel set's text.
    const std::string plainText = FormatFieldResult(*plain);
    // Only the kernel sets this processor can run; each must give the plain bits and the same
    // text.
    for (const kernels::KernelSet& set : kernels::RunnableKernels()) {
      SCOPED_TRACE(set.name);
      auto fast = std::make_unique<FieldResult>();
      // Default run control.
      ComputeFieldWith(set, table, c.params, axis.spectrum, axis.hvlCm, *fast, {}, c.model);
      EXPECT_TRUE(SameGrids(*fast, *plain));
      EXPECT_EQ(FormatFieldResult(*fast), plainText);
    }
    // Only the plain grid is checked, since each fast grid has just been shown to have its bits.
    ExpectFiniteAndWritten(*plain);
    // The centre cell is 1 within 0.5 % when the axis comes from the same model.
    for (int block = 0; block < 4; ++block) EXPECT_NEAR(plain->grid[block][76][1], 1.0, 0.005) << block;
    // Anode side (X > 0) at most the mirrored cathode side, for the three fluence quantities.
    for (int block = 0; block < 3; ++block)
      for (int ix = 1; ix < 76; ++ix)
        for (int iy = 1; iy <= kGridY; ++iy)
          ASSERT_LE(plain->grid[block][kGridX + 1 - ix][iy], plain->grid[block][ix][iy])
              << block << " " << ix << " " << iy;
  }
}

// More conditions: the fast grid against plain points at sampled cells.
TEST(ComputeField, SampledCellsHaveThePlainBits) {
  const AttenuationTable table = test::CommittedTable();
  // The second model at voltages between half kilovolts: its partial last bin and electron step.
  const std::pair<RunParameters, EmissionModel> conditions[] = {
      {test::Conditions(70.5f, 12, 0.1f, 0, 0.05f), EmissionModel::kTucker},
      {test::Conditions(70.0f, 20, 0.2f, 0.3f, 0), EmissionModel::kTucker},
      {test::Conditions(45, 18, 0.05f, 0, 0), EmissionModel::kTucker},
      {test::Conditions(130.3f, 8.6f, 0.3f, 0.2f, 0.01f), EmissionModel::kTucker},
      {test::Conditions(150, 11, 0.25f, 0.5f, 0.1f), EmissionModel::kTucker},
      {test::Conditions(69.8f, 12, 0.1f, 0, 0.05f), EmissionModel::kNist},
      {test::Conditions(130.3f, 8.6f, 0.3f, 0.2f, 0.01f), EmissionModel::kNist}};
  for (const auto& [p, model] : conditions) {
    SCOPED_TRACE(p.tubeVoltage);
    SCOPED_TRACE(p.targetAngle);
    SCOPED_TRACE(physics::ModelName(model));
    // A fresh axis per condition and model, so the cells are relative to the same model.
    const test::Axis axis = test::AxisFromEngineModel(table, p, model);
    auto fast = std::make_unique<FieldResult>();
    ComputeField(table, p, axis.spectrum, axis.hvlCm, *fast, model);
    ExpectFiniteAndWritten(*fast);
    // Edge columns 1 and 151, the centre column 76 with its neighbours, and rows from 1 up to 76.
    for (int ix : {1, 2, 37, 75, 76, 77, 120, 150, 151})
      for (int iy : {1, 2, 9, 17, 38, 73, 76}) {
        // PlainCell recomputes the column's spectrum and the point with the plain loops for each
        // cell.
        const std::array<float, 4> expected = test::PlainCell(table, p, axis, ix, iy, model);
        for (int block = 0; block < 4; ++block)
          ASSERT_EQ(fast->grid[block][ix][iy], expected[block]) << block << " " << ix << " " << iy;
      }
  }
}

TEST(ComputeField, HalfValueLayersBeyond3CmAreSteppedOn) {
  // A table whose aluminium attenuates weakly above 10 keV (0.2/cm: HVL 3.47 cm for every energy).
  AttenuationTable table = test::CommittedTable();
  // From bin 21 upward, above 10 keV, aluminium attenuates at 0.2/cm, so the half-value layer is
  // ln 2 / 0.2 = 3.466 cm at every energy.
  for (int i = 21; i <= kBins; ++i) table.muAl[i] = 0.2f;
  const RunParameters p = test::Conditions(100, 16, 0.25f, 0.1f, 0);
  const test::Axis axis = test::AxisFromEngineModel(table, p);
  EXPECT_NEAR(axis.hvlCm, std::log(2.0) / 0.2, 2e-3);
  auto fast = std::make_unique<FieldResult>();
  ComputeField(table, p, axis.spectrum, axis.hvlCm, *fast);
  ExpectFiniteAndWritten(*fast);
  for (int ix : {1, 76, 151}) {
    BinArray<float> e{};
    plain::EmittedSpectrum(table, p, ColumnX(ix), e);
    const plain::PointValues v = plain::PointQuantities(table, p, e, ColumnX(ix), RowY(76));
    // The fast grid's block 3 must match the plain point's HVL over the axis HVL exactly, at both
    // edges and the centre column.
    EXPECT_EQ(fast->grid[3][ix][76], *v.hvlCm / axis.hvlCm) << ix;
  }
}

TEST(ComputeField, RefusesWhatTheModelDoesNotCover) {
  const AttenuationTable table = test::CommittedTable();
  const RunParameters good = test::Conditions(100, 16, 0.25f, 0.1f, 0);
  const test::Axis axis = test::AxisFromEngineModel(table, good);
  struct Case {
    const char* name;
    RunParameters params;
    BeamSpectrum spectrum;
    float hvl;
    const char* message;  // a part of the message
  } cases[] = {
      {"8.53 deg: tan below 0.15", test::Conditions(100, 8.53f, 0.25f, 0.1f, 0), axis.spectrum, axis.hvlCm,
       "target angle of 8.53 degrees is outside the model, which needs more than 8.53 and less than 90 "
       "degrees"},
      {"8 deg", test::Conditions(100, 8, 0.25f, 0.1f, 0), axis.spectrum, axis.hvlCm, "target angle"},
      {"150.5 kV", test::Conditions(150.5f, 16, 0.25f, 0.1f, 0), axis.spectrum, axis.hvlCm,
       "150.5 kV is outside the model, which needs 1 to 150 kV"},
      {"0.5 kV", test::Conditions(0.5f, 16, 0.25f, 0.1f, 0), axis.spectrum, axis.hvlCm, "needs 1 to 150 kV"},
      {"zero photon-fluence sum", good, axis.spectrum, axis.hvlCm, "B_SPCTL.dat"},
      {"subnormal air-kerma sum", good, axis.spectrum, axis.hvlCm, "at least 1.1754944e-38"},
      {"zero axis HVL", good, axis.spectrum, 0.0f, "half-value layer"},
      {"not-a-number axis HVL", good, axis.spectrum, std::nanf(""), "half-value layer"},
  };
  // Cases 4 and 5 start from the good spectrum and then spoil one of its sums.
  cases[4].spectrum.photonFluenceSum = 0;
  cases[5].spectrum.airKermaSum = 4e-44f;  // what 40 kV under 20 mm Cu gives
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fast = std::make_unique<FieldResult>();
    // A sentinel in the first cell shows whether anything was written before the refusal.
    fast->grid[0][1][1] = 42.0f;
    try {
      ComputeField(table, c.params, c.spectrum, c.hvl, *fast);
      ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(fast->grid[0][1][1], 42.0f);  // refused before any computing
    auto plain = std::make_unique<FieldResult>();
    // The plain path must refuse the same inputs, though only the exception type is checked.
    EXPECT_THROW(plain::ComputeField(table, c.params, c.spectrum, c.hvl, *plain), std::runtime_error);
  }
  // 150 kV and 8.6 degrees lie just inside the refused values 150.5 kV and 8.53 degrees.
  EXPECT_NO_THROW(CheckConditions(test::Conditions(150, 8.6f, 0, 0, 0)));
}

TEST(ComputeField, PointsWithoutHalfValueLayerAreRefused) {
  // No aluminium attenuation above 10 keV: no point is ever halved.
  AttenuationTable table = test::CommittedTable();
  // With no aluminium attenuation above 10 keV, no point can reach half its air kerma.
  for (int i = 21; i <= kBins; ++i) table.muAl[i] = 0.0f;
  const RunParameters p = test::Conditions(60, 16, 0.25f, 0.1f, 0);
  const test::Axis axis = test::AxisFromEngineModel(table, test::Conditions(60, 16, 0.25f, 0.1f, 0));
  auto fast = std::make_unique<FieldResult>();
  try {
    // The axis HVL is given as 0.3 cm: this table gives the axis none, and a zero axis HVL would
    // be refused before any cell is reached.
    ComputeField(table, p, axis.spectrum, 0.3f, *fast);
    ADD_FAILURE() << "not refused";
  } catch (const std::runtime_error& e) {
    // The refusal must name a grid cell, not the axis.
    EXPECT_NE(std::string(e.what()).find("grid cell"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace orvane
