// The aluminium steps of the half-value-layer search in single precision on AVX2, 8 weights at a time
// (SingleStep in field_kernels.h). AVX2 has no rounding mode per instruction, so p*below and p*above are
// rounded to nearest; the bounds' margin covers that rounding only while the products are normal
// numbers, which the floor guarantees: a weight below its bin's floor takes the plain step in double.
#pragma once
#include <immintrin.h>

#include <algorithm>

#include "field_kernel_lanes.h"
#include "half_value_layer.h"

namespace orvane::kernels::ORVANE_KERNEL_NS {
namespace {

// p*s of 8 weights from single-precision operations, or, when the interval's two ends round to
// different floats, as the plain step rounds it. Only for weights that are +0 or at least the floor.
inline v8f StepInSingle(v8f p, __m256 hi, __m256 below, __m256 above, double factor) {
  const __m256 low = _mm256_fmadd_ps((__m256)p, hi, _mm256_mul_ps((__m256)p, below));
  const __m256 high = _mm256_fmadd_ps((__m256)p, hi, _mm256_mul_ps((__m256)p, above));
  if (__builtin_expect(_mm256_movemask_ps(_mm256_cmp_ps(low, high, _CMP_NEQ_UQ)) != 0, 0))
    return Narrow(Widen(p) * Splat(factor));
  return (v8f)low;
}

// Every weight +0 or at least `floor`.
inline bool AtOrAboveFloor(v8f p, float floor) { return AllSet(((v8i)p == 0) | (p >= floor)); }

// The lowest bin from which every bin up to m may take single-precision steps for the next
// kSingleStepRun steps.
template <int kStreams>
int FirstSingleStepBin(const FieldTables& t, const v8f (*work)[kStreams], int m) {
  const int lowest = std::max(t.singleStepFrom, kFirstTransmissionBin);
  for (int i = m; i >= lowest; --i)
    for (int s = 0; s < kStreams; ++s)
      if (!AtOrAboveFloor(work[i][s], t.singleStep[i].floor)) return i + 1;
  return lowest;
}

// Bins first..m of a step in single precision for the streams in `streams` (bit s); the others have
// finished their search.
template <int kStreams>
void StepBinsInSingle(const FieldTables& t, int first, int m, unsigned streams, v8f (*work)[kStreams],
                      v8f* sum) {
  v8f sums[kStreams];  // in registers, apart from the weights
  for (int s = 0; s < kStreams; ++s) sums[s] = sum[s];
  for (int i = first; i <= m; ++i) {
    const SingleStep& step = t.singleStep[i];
    const __m256 hi = _mm256_set1_ps(step.hi), below = _mm256_set1_ps(step.below),
                 above = _mm256_set1_ps(step.above);
    for (int s = 0; s < kStreams; ++s) {
      if (!(streams >> s & 1)) continue;
      const v8f p = StepInSingle(work[i][s], hi, below, above, t.stepFactor[i]);
      work[i][s] = p;
      sums[s] += p;
    }
  }
  for (int s = 0; s < kStreams; ++s) sum[s] = sums[s];
}

}  // namespace
}  // namespace orvane::kernels::ORVANE_KERNEL_NS
