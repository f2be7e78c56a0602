// The aluminium steps of the half-value-layer search in single precision on AVX-512, 16 weights at a
// time (SingleStep in field_kernels.h: the products p*below and p*above rounded outwards, which AVX-512
// does per instruction). Weights whose interval ends round to different floats, and the lowest bins,
// whose weights sink towards the subnormal range where single-precision operations are slow, take the
// plain step in double instead.
#pragma once
#include <immintrin.h>

#include "field_kernel_lanes.h"

namespace orvane::kernels::ORVANE_KERNEL_NS {
namespace {

// p*s of 16 weights as the plain step rounds it: widened, multiplied in double, narrowed.
inline __m512 StepInDouble(__m512 p, double factor) {
  const __m512d s = _mm512_set1_pd(factor);
  const __m256 low = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(p)), s));
  const __m256 high = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(p, 1)), s));
  return _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
}

// The same 16 results from single-precision operations (SingleStep): when the interval's two ends
// round to different floats, the weights go through StepInDouble instead.
struct SingleStepLanes {
  __m512 hi, below, above;
  double factor;
  explicit SingleStepLanes(const SingleStep& step, double s)
      : hi(_mm512_set1_ps(step.hi)),
        below(_mm512_set1_ps(step.below)),
        above(_mm512_set1_ps(step.above)),
        factor(s) {}
};

inline __m512 StepInSingle(__m512 p, const SingleStepLanes& step) {
  constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC,
                kUp = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;
  const __m512 low = _mm512_fmadd_ps(p, step.hi, _mm512_mul_round_ps(p, step.below, kDown));
  const __m512 high = _mm512_fmadd_ps(p, step.hi, _mm512_mul_round_ps(p, step.above, kUp));
  if (__builtin_expect(_mm512_cmp_ps_mask(low, high, _CMP_NEQ_UQ) != 0, 0))
    return StepInDouble(p, step.factor);
  return low;
}

// The bin from which single-precision steps are taken for the next kSingleStepRun steps: the first
// from `from` whose weights are each +0 or at least its floor. The lowest bins, filtered hardest, sink
// towards the subnormal range (where single-precision operations are slow) and keep the double steps;
// the weights rise with energy above them, so the bins above are not looked at. `work` holds
// kPairs * 16 weights per bin.
template <int kPairs>
int FirstSingleStepBin(const FieldTables& t, const float* work, int from, int m) {
  for (int i = from; i <= m; ++i) {
    const __m512 floor = _mm512_set1_ps(t.singleStep[i].floor);
    bool high = true;
    for (int h = 0; h < kPairs; ++h) {
      const __m512 p = _mm512_load_ps(work + (i * kPairs + h) * 16);
      const __mmask16 zero = _mm512_cmpeq_epi32_mask(_mm512_castps_si512(p), _mm512_setzero_si512());
      high = high && (_mm512_cmp_ps_mask(p, floor, _CMP_GE_OQ) | zero) == 0xFFFF;
    }
    if (high) return i;
  }
  return m + 1;
}

// Bins first..m of a step of kStreams streams (an even number) in single precision, two streams at a
// time, each lane's sum going on in its rising bin order. Only the pairs h in `pairs` (bit h) are
// stepped: the others have finished their search.
template <int kStreams>
void StepBinsInSingle(const FieldTables& t, int first, int m, unsigned pairs, v8f (*work)[kStreams],
                      v8f* sum) {
  __m512 pairSum[kStreams / 2];
  for (int h = 0; h < kStreams / 2; ++h)
    pairSum[h] = _mm512_insertf32x8(_mm512_castps256_ps512((__m256)sum[2 * h]), (__m256)sum[2 * h + 1], 1);
  for (int i = first; i <= m; ++i) {
    const SingleStepLanes step(t.singleStep[i], t.stepFactor[i]);
    for (int h = 0; h < kStreams / 2; ++h) {
      if (!(pairs >> h & 1)) continue;
      float* const weights = reinterpret_cast<float*>(&work[i][2 * h]);
      const __m512 p = StepInSingle(_mm512_load_ps(weights), step);
      _mm512_store_ps(weights, p);
      pairSum[h] = _mm512_add_ps(pairSum[h], p);
    }
  }
  for (int h = 0; h < kStreams / 2; ++h) {
    sum[2 * h] = (v8f)_mm512_castps512_ps256(pairSum[h]);
    sum[2 * h + 1] = (v8f)_mm512_extractf32x8_ps(pairSum[h], 1);
  }
}

}  // namespace
}  // namespace orvane::kernels::ORVANE_KERNEL_NS
