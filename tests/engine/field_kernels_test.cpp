// Choice of the vector kernel set from what the processor reports, and the transmission curve's
// aluminium step on every set this processor runs.
#include "field_kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "half_value_layer.h"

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

// Every weight comes out of a step as the plain step's float: widened, times the factor in double,
// rounded to float. All floats of three binades (one of them the subnormals) at three bins' factors,
// random floats at every bin's factor, and the edges.
TEST(StepKernel, EveryWeightStepsAsThePlainStep) {
  const AttenuationTable table = test::CommittedTable();
  FieldTables t;
  for (int i = 0; i <= kBins; ++i) {
    t.stepFactor[i] = HvlStepFactor(table.muAl[i]);
    t.singleStep[i] = SplitStepFactor(t.stepFactor[i]);
  }
  auto check = [&](const KernelSet& set, int bin, const std::vector<float>& weights) {
    std::vector<float> stepped = weights;  // a multiple of 16
    set.step(t, bin, stepped.data(), static_cast<int>(stepped.size()));
    int wrong = 0;
    for (size_t n = 0; n < weights.size(); ++n) {
      const float plain = static_cast<float>(weights[n] * t.stepFactor[bin]);
      if (std::bit_cast<uint32_t>(stepped[n]) != std::bit_cast<uint32_t>(plain) && ++wrong <= 3)
        ADD_FAILURE() << set.name << ", bin " << bin << ": " << std::hexfloat << weights[n] << " gave "
                      << stepped[n] << ", not " << plain;
    }
  };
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
      for (const std::vector<float>& weights : binades) check(set, bin, weights);
    for (int bin = kFirstTransmissionBin; bin <= kBins; ++bin) {
      std::vector<float> weights = edges;
      while (weights.size() < 4096)
        weights.push_back(std::bit_cast<float>(static_cast<uint32_t>(random() & 0x7F7FFFFFu)));
      check(set, bin, weights);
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
