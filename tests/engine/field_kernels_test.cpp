// Choice of the vector kernel set from what the processor reports, the transmission curve's aluminium
// step on every set this processor runs, and the point kernel against the plain point.
#include "field_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bins.h"
#include "field_calculation.h"
#include "field_fixture.h"
#include "field_result.h"
#include "half_value_layer.h"
#include "plain_field_calculation.h"

namespace orvane::kernels {
namespace {

std::string Names(const CpuFeatures& cpu) {
  std::string names;
  for (const KernelSet& set : KernelsFor(cpu)) names += std::string(names.empty() ? "" : ", ") + set.name;
  return names;
}

TEST(KernelsFor, AVectorSetOnlyWhereEveryFeatureItIsCompiledWithIsReported) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the vector sets exist only on x86-64";
#endif
  CpuFeatures all;
  all.avx2 = all.fma = all.avx512f = all.avx512dq = all.avx512vl = all.avx512bw = true;
  struct Case {
    const char* name;
    bool CpuFeatures::*missing;
    const char* sets;
  } cases[] = {
      {"every feature", nullptr, "AVX-512, AVX2, x86-64"},
      {"no AVX-512BW", &CpuFeatures::avx512bw, "AVX2, x86-64"},
      {"no AVX-512VL", &CpuFeatures::avx512vl, "AVX2, x86-64"},
      {"no AVX-512DQ", &CpuFeatures::avx512dq, "AVX2, x86-64"},
      {"no AVX-512F", &CpuFeatures::avx512f, "AVX2, x86-64"},
      {"no FMA", &CpuFeatures::fma, "x86-64"},
      {"no AVX2", &CpuFeatures::avx2, "AVX-512, x86-64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CpuFeatures cpu = all;
    if (c.missing) cpu.*c.missing = false;
    EXPECT_EQ(Names(cpu), c.sets);
  }
  EXPECT_EQ(Names(CpuFeatures{}), "x86-64");
}

// Tables with every bin's aluminium step factor and its split, as the field calculation fills them.
FieldTables StepTables(const AttenuationTable& table) {
  FieldTables t;
  for (int i = 0; i <= kBins; ++i) {
    t.stepFactor[i] = HvlStepFactor(table.muAl[i]);
    t.singleStep[i] = SplitStepFactor(t.stepFactor[i]);
  }
  return t;
}

// Steps `weights` (a multiple of 16) of `bin` with `set` and expects each to be the plain step's float:
// widened, times the factor in double, rounded to float.
void ExpectPlainSteps(const KernelSet& set, const FieldTables& t, int bin,
                      const std::vector<float>& weights) {
  std::vector<float> stepped = weights;
  set.step(t, bin, stepped.data(), static_cast<int>(stepped.size()));
  int wrong = 0;
  for (size_t n = 0; n < weights.size(); ++n) {
    const float plain = static_cast<float>(weights[n] * t.stepFactor[bin]);
    if (std::bit_cast<uint32_t>(stepped[n]) != std::bit_cast<uint32_t>(plain) && ++wrong <= 3)
      ADD_FAILURE() << set.name << ", bin " << bin << ": " << std::hexfloat << weights[n] << " gave "
                    << stepped[n] << ", not " << plain;
  }
}

// Every weight comes out of a step as the plain step's float. All floats of three binades (one of them
// the subnormals) at three bins' factors, random floats at every bin's factor, and the edges.
TEST(StepKernel, EveryWeightStepsAsThePlainStep) {
  const FieldTables t = StepTables(test::CommittedTable());
  auto binade = [](uint32_t firstBits) {
    std::vector<float> weights(1u << 23);
    for (uint32_t n = 0; n < weights.size(); ++n) weights[n] = std::bit_cast<float>(firstBits + n);
    return weights;
  };
  const std::vector<float> binades[] = {binade(0x3F800000u), binade(0x2B800000u), binade(0)};
  const std::vector<float> edges = {0.0f, -0.0f, FLT_TRUE_MIN,  FLT_MIN, FLT_MAX, INFINITY,
                                    NAN,  -1.0f, -FLT_TRUE_MIN, 0.5f,    1e-20f,  3e-30f};
  std::mt19937 random(2718);
  for (const KernelSet& set : RunnableKernels()) {
    for (int bin : {21, 100, kBins})
      for (const std::vector<float>& weights : binades) ExpectPlainSteps(set, t, bin, weights);
    for (int bin = kFirstTransmissionBin; bin <= kBins; ++bin) {
      std::vector<float> weights = edges;
      while (weights.size() < 4096)
        weights.push_back(std::bit_cast<float>(static_cast<uint32_t>(random() & 0x7F7FFFFFu)));
      ExpectPlainSteps(set, t, bin, weights);
    }
  }
}

// AVX2 rounds p*below and p*above to nearest, which the bounds allow for only while those products are
// normal numbers: weights below a bin's floor must take the double step. At every bin's factor, the
// 4096 floats on each side of the floor and random floats from the subnormals up to the floor.
TEST(StepKernel, WeightsBelowTheFloorStepAsThePlainStep) {
  const FieldTables t = StepTables(test::CommittedTable());
  std::mt19937 random(1618);
  for (const KernelSet& set : RunnableKernels()) {
    for (int bin = kFirstTransmissionBin; bin <= kBins; ++bin) {
      if (!t.singleStep[bin].used) continue;
      const uint32_t floorBits = std::bit_cast<uint32_t>(t.singleStep[bin].floor);
      std::vector<float> weights;
      for (uint32_t n = floorBits - 4096; n < floorBits + 4096; ++n)
        weights.push_back(std::bit_cast<float>(n));
      std::uniform_int_distribution<uint32_t> belowFloor(1, floorBits - 1);
      for (int n = 0; n < 4096; ++n) weights.push_back(std::bit_cast<float>(belowFloor(random)));
      ExpectPlainSteps(set, t, bin, weights);
    }
  }
}

// The whole point kernel against the plain point, on every set, under conditions drawn with a fixed
// seed and at cells drawn with it: the filters, sums, weights and transmission curve of each lane.
// The first case filters hard enough (1 mm Cu) that some weights of bins with a single-precision step
// start below the floor.
TEST(PointKernel, SeededConditionsAndCellsGiveThePlainBits) {
  const AttenuationTable table = test::CommittedTable();
  const FieldTables steps = StepTables(table);
  std::mt19937 random(5772);
  std::uniform_real_distribution<float> kv(40, 148), angle(10, 20), inherentCm(0.05f, 0.4f),
      addedAlCm(0, 0.5f), addedCuCm(0, 0.1f);
  std::vector<RunParameters> conditions = {test::Conditions(148, 12, 0.25f, 0.1f, 0.1f)};
  while (conditions.size() < 6) {
    const float cu = random() % 2 ? addedCuCm(random) : 0.0f;
    conditions.push_back(
        test::Conditions(kv(random), angle(random), inherentCm(random), addedAlCm(random), cu));
  }
  // The centre point's relative weights p(i) in double: enough to see which lie below the floor.
  auto hasWeightBelowFloor = [&](const RunParameters& p) {
    BinArray<float> e{};
    plain::EmittedSpectrum(table, p, 0.0f, e);
    const int m = EngineLastBin(p.tubeVoltage);
    BinArray<double> w{};
    double total = 0;
    for (int i = kFirstWeightBin; i <= m; ++i) {
      w[i] = std::exp(-(p.addedAl + static_cast<double>(p.inherentFilter)) * table.muAl[i] -
                      static_cast<double>(table.muCu[i]) * p.addedCu) *
             e[i] * table.muEnAir[i];
      total += w[i];
    }
    for (int i = kFirstTransmissionBin; i <= m; ++i)
      if (steps.singleStep[i].used && w[i] / total > 0 && w[i] / total < steps.singleStep[i].floor)
        return true;
    return false;
  };
  ASSERT_TRUE(hasWeightBelowFloor(conditions[0]));
  std::uniform_int_distribution<int> column(1, kGridX), row(1, kGridY);
  for (const RunParameters& p : conditions) {
    SCOPED_TRACE(testing::Message() << p.tubeVoltage << " kV, " << p.targetAngle << " deg, "
                                    << p.inherentFilter << " + " << p.addedAl << " cm Al, " << p.addedCu
                                    << " cm Cu");
    const test::Axis axis = test::AxisFromEngineModel(table, p);
    std::vector<std::pair<int, int>> cells;
    for (int n = 0; n < 12; ++n) cells.emplace_back(column(random), row(random));
    for (const KernelSet& set : RunnableKernels()) {
      SCOPED_TRACE(set.name);
      auto fast = std::make_unique<FieldResult>();
      ComputeFieldWith(set, table, p, axis.spectrum, axis.hvlCm, *fast);
      for (const auto& [ix, iy] : cells) {
        const std::array<float, 4> expected = test::PlainCell(table, p, axis, ix, iy);
        for (int block = 0; block < 4; ++block)
          EXPECT_EQ(fast->grid[block][ix][iy], expected[block])
              << "block " << block << ", cell " << ix << ", " << iy;
      }
    }
  }
}

// Single-precision steps rest on the bounds of each factor's remainder s - hi holding it with room
// for a double's rounding of p*s (2^-53 of it) on both sides, even after p*below and p*above are
// rounded to nearest (2^-24 of them); checked here with 2^-51 and 2^-23.
TEST(SplitStepFactor, BoundsHoldTheRemainderWithRoomForRounding) {
  const AttenuationTable table = test::CommittedTable();
  std::vector<double> factors = {1.0, 0x1p-10, 0.5, std::nextafter(1.0, 0.0), 0.75 + 0x1p-40};
  for (int i = kFirstTransmissionBin; i <= kBins; ++i) factors.push_back(HvlStepFactor(table.muAl[i]));
  std::mt19937_64 random(31415);
  std::uniform_real_distribution<double> anywhere(0x1p-10, 1.0);
  while (factors.size() < 20000) factors.push_back(anywhere(random));
  for (double s : factors) {
    const SingleStep step = SplitStepFactor(s);
    ASSERT_TRUE(step.used) << s;
    const long double rest = static_cast<long double>(s) - step.hi;  // exact
    const long double room = std::ldexp(static_cast<long double>(s), -51);
    const long double below = step.below, above = step.above;
    EXPECT_LE(below + std::fabs(below) * 0x1p-23L, rest - room) << std::hexfloat << s;
    EXPECT_GE(above - std::fabs(above) * 0x1p-23L, rest + room) << std::hexfloat << s;
  }
  for (double s : {1.5, 0x1p-11, 0.0, -0.5, double(NAN), double(INFINITY)})
    EXPECT_FALSE(SplitStepFactor(s).used) << s;
}

}  // namespace
}  // namespace orvane::kernels
