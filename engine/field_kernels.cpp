// Choice of the kernel set for this processor, and the exponential's table.
#include "field_kernels.h"

#include <cmath>

namespace orvane::kernels {

namespace generic {
KernelSet Kernels(const char* name);
}

#if defined(ORVANE_X86_KERNELS)
namespace avx2 {
KernelSet Kernels(const char* name);
}
namespace avx512 {
KernelSet Kernels(const char* name);
}

KernelSet GenericKernels() { return generic::Kernels("x86-64"); }
KernelSet Avx2Kernels() { return avx2::Kernels("AVX2"); }
KernelSet Avx512Kernels() { return avx512::Kernels("AVX-512"); }

CpuFeatures ProcessorFeatures() {
  return {__builtin_cpu_supports("avx2") != 0,     __builtin_cpu_supports("fma") != 0,
          __builtin_cpu_supports("avx512f") != 0,  __builtin_cpu_supports("avx512dq") != 0,
          __builtin_cpu_supports("avx512vl") != 0, __builtin_cpu_supports("avx512bw") != 0};
}
#else
// Not x86-64: the portable kernels stand in for every set, and no processor runs the vector sets.
KernelSet GenericKernels() { return generic::Kernels("portable"); }
KernelSet Avx2Kernels() { return GenericKernels(); }
KernelSet Avx512Kernels() { return GenericKernels(); }

CpuFeatures ProcessorFeatures() { return {}; }
#endif

// Each vector set is compiled with these instruction-set options (engine/CMakeLists.txt); it runs only
// where the processor reports every one of them.
std::vector<KernelSet> KernelsFor(const CpuFeatures& cpu) {
  std::vector<KernelSet> sets;
#if defined(ORVANE_X86_KERNELS)
  if (cpu.avx512f && cpu.avx512dq && cpu.avx512vl && cpu.avx512bw && cpu.fma) sets.push_back(Avx512Kernels());
  if (cpu.avx2 && cpu.fma) sets.push_back(Avx2Kernels());
#else
  (void)cpu;
#endif
  sets.push_back(GenericKernels());
  return sets;
}

std::vector<KernelSet> RunnableKernels() { return KernelsFor(ProcessorFeatures()); }

KernelSet BestKernels() {
  static const KernelSet best = RunnableKernels().front();
  return best;
}

namespace {

float FloatBelow(double x) {
  const float f = static_cast<float>(x);
  return static_cast<double>(f) > x ? std::nextafter(f, -INFINITY) : f;
}

float FloatAbove(double x) {
  const float f = static_cast<float>(x);
  return static_cast<double>(f) < x ? std::nextafter(f, INFINITY) : f;
}

}  // namespace

SingleStep SplitStepFactor(double factor) {
  SingleStep step;
  if (!(factor >= 0x1p-10 && factor <= 1.0)) return step;
  step.hi = static_cast<float>(factor);
  const double rest = factor - step.hi;  // exact: hi is within a factor of 2 of the factor
  // The remainder as a float is within 2^-48 s of it; 2^-46 s more on each side covers that, the
  // rounding of p*below and p*above to nearest (2^-48 of p*s) where they are not rounded outwards, and
  // the double's rounding of p*s (2^-53 of it). Bounds are kept at least 2^-48 s away from zero, so
  // that p*below and p*above stay normal numbers.
  const double nearest = static_cast<float>(rest);
  const double margin = std::ldexp(factor, -46), least = std::ldexp(factor, -48);
  double below = nearest - margin, above = nearest + margin;
  if (std::fabs(below) < least) below = -least;
  if (std::fabs(above) < least) above = least;
  step.below = FloatBelow(below);
  step.above = FloatAbove(above);
  step.floor = FloatAbove(std::ldexp(1.0, -55) / std::pow(factor, kSingleStepRun));
  step.used = true;
  return step;
}

const ExpTable kExpTable = [] {
  ExpTable t{};
  for (int j = 0; j < 16; ++j) {
    const long double exact = std::exp2(static_cast<long double>(j) / 16);
    t.hi[j] = static_cast<double>(exact);
    t.lo[j] = static_cast<double>(exact - t.hi[j]);
  }
  return t;
}();

}  // namespace orvane::kernels
