// The aluminium step alone, as the point kernel takes it for one bin, so that tests can step any weight
// on every instruction set and compare it with the plain step (KernelSet::step).
#pragma once
#include "field_kernel_lanes.h"
#if defined(__AVX512F__)
#include "field_kernel_steps_avx512.h"
#elif defined(__AVX2__)
#include "field_kernel_steps_avx2.h"
#endif

namespace orvane::kernels::ORVANE_KERNEL_NS {
namespace {

void Step(const FieldTables& t, int bin, float* weights, int count) {
  for (int n = 0; n < count; n += 16) {
#if defined(__AVX512F__)
    // Single precision where the kernel may use it: the factor allows it and no weight is negative,
    // -0 or not a number (the kernel adds a floor that only keeps subnormals away, for speed).
    const __m512 p = _mm512_loadu_ps(weights + n);
    if (t.singleStep[bin].used && _mm512_cmp_ps_mask(p, _mm512_setzero_ps(), _CMP_GE_OQ) == 0xFFFF &&
        _mm512_cmpeq_epi32_mask(_mm512_castps_si512(p), _mm512_set1_epi32(INT32_MIN)) == 0) {
      _mm512_storeu_ps(weights + n, StepInSingle(p, SingleStepLanes(t.singleStep[bin], t.stepFactor[bin])));
      continue;
    }
#endif
    for (int h = n; h < n + 16; h += kLanes) {
      const v8f p = LoadF(weights + h);
#if defined(__AVX2__) && !defined(__AVX512F__)
      // As the kernel steps them: single precision only where every weight is +0 or at least the floor.
      const SingleStep& step = t.singleStep[bin];
      if (step.used && AtOrAboveFloor(p, step.floor)) {
        StoreF(weights + h, StepInSingle(p, _mm256_set1_ps(step.hi), _mm256_set1_ps(step.below),
                                         _mm256_set1_ps(step.above), t.stepFactor[bin]));
        continue;
      }
#endif
      StoreF(weights + h, Narrow(Widen(p) * Splat(t.stepFactor[bin])));
    }
  }
}

}  // namespace
}  // namespace orvane::kernels::ORVANE_KERNEL_NS
