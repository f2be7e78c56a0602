// Choice of the vector kernel set from what the processor reports.
#include "field_kernels.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace orvane::kernels
