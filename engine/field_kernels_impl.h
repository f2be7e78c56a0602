// One source for the vector kernels, compiled once per instruction set: the including file defines
// ORVANE_KERNEL_NS and is built with that set's compiler flags (and -ffp-contract=off, always: a fused
// multiply-add would round differently from the plain loops).
//
// Vectors are GCC vector extensions of 8 lanes; the compiler maps them to one AVX-512 register, two
// AVX2 registers or four SSE2 registers. Every operation on a lane is the IEEE operation the plain
// code performs on that value, so each lane reproduces the plain result bit for bit. Two shortcuts
// are exact: a float operation equals the double operation rounded to float for +, -, *, / of float
// inputs (53 >= 2*24 + 2), and a float sum in lanes keeps each lane's own order. With AVX-512 or AVX2
// the aluminium steps of the half-value-layer search take single-precision operations that are shown
// to give the plain step's float, or fall back to it (SingleStep).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "field_kernels.h"
#include "half_value_layer.h"

#if defined(__AVX512F__) || defined(__AVX2__)
#include <immintrin.h>
#endif

#ifndef ORVANE_KERNEL_NS
#error "define ORVANE_KERNEL_NS before including field_kernels_impl.h"
#endif

namespace orvane::kernels::ORVANE_KERNEL_NS {
namespace {

typedef double v8d __attribute__((vector_size(64)));
typedef float v8f __attribute__((vector_size(32)));
typedef long long v8l __attribute__((vector_size(64)));
typedef unsigned long long v8u __attribute__((vector_size(64)));
typedef int v8i __attribute__((vector_size(32)));

static_assert(kLanes == 8);

#if defined(__AVX512F__)
// One instruction each (gcc splits the generic conversion into halves).
inline v8d Widen(v8f x) { return (v8d)_mm512_cvtps_pd((__m256)x); }
inline v8f Narrow(v8d x) { return (v8f)_mm512_cvtpd_ps((__m512d)x); }  // round to nearest, as a cast
#else
inline v8d Widen(v8f x) { return __builtin_convertvector(x, v8d); }
inline v8f Narrow(v8d x) { return __builtin_convertvector(x, v8f); }  // round to nearest, as a cast
#endif
// A double in every lane. gcc builds the implicit broadcast of a scalar operand through memory when a
// vector is wider than the registers (AVX2), which stalls; these stay in registers. The value is copied
// exactly, so an operation with Splat(x) is the operation with x.
inline v8d Splat(double x) {
#if defined(__AVX512F__)
  return (v8d)_mm512_set1_pd(x);
#elif defined(__AVX2__)
  typedef double v4d __attribute__((vector_size(32)));
  const v4d half = (v4d)_mm256_set1_pd(x);
  return __builtin_shufflevector(half, half, 0, 1, 2, 3, 0, 1, 2, 3);
#else
  typedef double v2d __attribute__((vector_size(16)));
  const v2d quarter = {x, x};
  return __builtin_shufflevector(quarter, quarter, 0, 1, 0, 1, 0, 1, 0, 1);
#endif
}
inline v8f LoadF(const float* p) {
  v8f v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void StoreF(float* p, v8f v) { std::memcpy(p, &v, sizeof v); }
inline bool AllSet(v8i mask) {
  int all = -1;
  for (int l = 0; l < kLanes; ++l) all &= mask[l];
  return all != 0;
}

// exp(x) for x <= 0 to within about 0.51 units in the last place, as the C library's: x = n*ln2/16 + r
// with |r| <= ln2/32, 2^(n/16) from a 16-entry table kept as a double and its remainder, exp(r) - 1 by
// its Taylor series to r^7 (the next term is below 2e-18). Results below exp(-707) are returned as 0:
// in every use the exponential multiplies a factor below 1e3 and is then rounded to float, where the C
// library's subnormal results round to 0 as well.
constexpr long double kLn2L = 0.693147180559945309417232121458176568L;
constexpr double kInvLn2N = static_cast<double>(16.0L / kLn2L);
constexpr double kLn2HiN =
    std::bit_cast<double>(std::bit_cast<unsigned long long>(static_cast<double>(kLn2L / 16.0L)) &
                          0xFFFFFFFFFFFF0000ULL);  // 37 bits: n * kLn2HiN is exact for |n| < 2^16
constexpr double kLn2LoN = static_cast<double>(kLn2L / 16.0L - static_cast<long double>(kLn2HiN));
constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer held in the low mantissa bits
constexpr double kExpLow = -707.0;

__attribute__((always_inline)) inline v8d FastExp(v8d x) {
  const ExpTable& table = kExpTable;
  const v8d shifted = x * kInvLn2N + kShift;
  const v8l n = (v8l)shifted - std::bit_cast<long long>(kShift);
  const v8d kd = shifted - kShift;
  const v8d r = (x - kd * kLn2HiN) - kd * kLn2LoN;
  const v8l j = n & 15;
  v8d hi, lo;
#if defined(__AVX512F__)
  const __m512i index = (__m512i)j;
  const __m512d h = _mm512_permutex2var_pd(_mm512_loadu_pd(table.hi), index, _mm512_loadu_pd(table.hi + 8));
  const __m512d o = _mm512_permutex2var_pd(_mm512_loadu_pd(table.lo), index, _mm512_loadu_pd(table.lo + 8));
  hi = (v8d)h;
  lo = (v8d)o;
#elif defined(__AVX2__)
  typedef long long v4l __attribute__((vector_size(32)));
  typedef double v4d __attribute__((vector_size(32)));
  const v4l low = __builtin_shufflevector(j, j, 0, 1, 2, 3), high = __builtin_shufflevector(j, j, 4, 5, 6, 7);
  const v4d hiLow = (v4d)_mm256_i64gather_pd(table.hi, (__m256i)low, 8);
  const v4d hiHigh = (v4d)_mm256_i64gather_pd(table.hi, (__m256i)high, 8);
  const v4d loLow = (v4d)_mm256_i64gather_pd(table.lo, (__m256i)low, 8);
  const v4d loHigh = (v4d)_mm256_i64gather_pd(table.lo, (__m256i)high, 8);
  hi = __builtin_shufflevector(hiLow, hiHigh, 0, 1, 2, 3, 4, 5, 6, 7);
  lo = __builtin_shufflevector(loLow, loHigh, 0, 1, 2, 3, 4, 5, 6, 7);
#else
  for (int l = 0; l < kLanes; ++l) {
    hi[l] = table.hi[j[l]];
    lo[l] = table.lo[j[l]];
  }
#endif
#if defined(__AVX512F__)
  // The same series by fused multiply-adds: as close to exp (it differs from the C library's in the
  // last bit for 0.72 % of arguments against 0.75 %), in fewer operations.
  const __m512d rr = (__m512d)r;
  __m512d series = _mm512_fmadd_pd(rr, _mm512_set1_pd(1.0 / 5040), _mm512_set1_pd(1.0 / 720));
  for (double c : {1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5})
    series = _mm512_fmadd_pd(rr, series, _mm512_set1_pd(c));
  const __m512d poly = _mm512_fmadd_pd(_mm512_mul_pd(rr, rr), series, rr);
  const v8d mantissa = (v8d)_mm512_add_pd((__m512d)hi, _mm512_fmadd_pd((__m512d)hi, poly, (__m512d)lo));
#else
  const v8d poly =
      r +
      (r * r) * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040))))));
  const v8d mantissa = hi + (lo + hi * poly);
#endif
  const v8u scaleBits = ((v8u)n + 1023ULL * 16) >> 4 << 52;  // 2^floor(n/16), for n >= -16368
  const v8d y = mantissa * (v8d)scaleBits;
  return x < kExpLow ? v8d{} : y;
}

inline v8d LibraryExp(v8d x) {
  v8d y;
  for (int l = 0; l < kLanes; ++l) y[l] = std::exp(x[l]);
  return y;
}

template <bool kLibrary>
__attribute__((always_inline)) inline v8d Exp(v8d x) {
  if constexpr (kLibrary)
    return LibraryExp(x);
  else
    return FastExp(x);
}

#if defined(__AVX512F__)
// p*s of 16 weights as the plain step rounds it: widened, multiplied in double, narrowed.
inline __m512 StepInDouble(__m512 p, double factor) {
  const __m512d s = _mm512_set1_pd(factor);
  const __m256 low = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_castps512_ps256(p)), s));
  const __m256 high = _mm512_cvtpd_ps(_mm512_mul_pd(_mm512_cvtps_pd(_mm512_extractf32x8_ps(p, 1)), s));
  return _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
}

// The same 16 results from single-precision operations (SingleStep): when the interval's two ends
// round to different floats, which happens for a few weights in ten million, the weights go through
// StepInDouble instead.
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
#elif defined(__AVX2__)
// Single-precision steps (SingleStep) with the products rounded to nearest, as AVX2 has no rounding
// per instruction: the bounds' margin covers that rounding as well, for weights far above the
// subnormal range. Here the floor is needed for the result, not only for speed.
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
#endif

template <bool kLibrary>
void EmissionImpl(const FieldTables& t, const float* g, float* out) {
  const v8d path = Widen(LoadF(g));  // G of each lane's column
  std::memset(out, 0, sizeof(float) * (kBins + 1) * kLanes);
  for (int i = 2; i <= t.lastBin; ++i) {
    v8f sum{};  // e(i), rising T
    for (int j = t.termBegin[i]; j < t.termBegin[i + 1]; ++j)
      sum += Narrow(Splat(t.termYield[j]) * Exp<kLibrary>(Splat(t.termExponent[j]) * path));
    StoreF(out + i * kLanes, sum);
  }
}

// The points of kGroups row groups in kColumns columns (the columns at +-X share R and Q). Each
// (group, column) is a stream of kLanes points; streams interleave so that their sums overlap in time.
// A column's groups are side by side (they step together, and with AVX-512 or AVX2 a column whose
// points have all found their half-value layer stops stepping while the other goes on).
template <bool kLibrary, int kGroups, int kColumns>
void PointsImpl(const FieldTables& t, const float* const* e, const float* rIn, const float* qIn,
                PointLanes* out) {
  constexpr int kStreams = kGroups * kColumns;  // stream s = column * kGroups + group
  auto outOf = [out](int s) -> PointLanes& { return out[(s % kGroups) * kColumns + s / kGroups]; };
  const int m = t.lastBin;
  v8d r[kGroups], inverseSquare[kGroups], aluminium[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    r[g] = Widen(LoadF(rIn + g * kLanes));
    inverseSquare[g] = Widen(LoadF(qIn + g * kLanes));
    aluminium[g] = -(Splat(t.addedAlCm) * r[g] + Splat(t.inherentCm));  // times MuAl: the aluminium exponent
  }
  // q(i), then w(i), then p(i) of each stream, bins side by side.
  alignas(64) v8f work[kBins + 1][kStreams];

  // Filtered photon spectrum, its peak and its three sums in one pass of rising bin.
  v8f peak[kStreams], phi[kStreams], psi[kStreams], kerma[kStreams];
  for (int s = 0; s < kStreams; ++s) peak[s] = phi[s] = psi[s] = kerma[s] = v8f{};
  for (int i = 2; i <= m; ++i) {
    for (int g = 0; g < kGroups; ++g) {
      v8d filter = Exp<kLibrary>(aluminium[g] * Splat(t.muAl[i]));
      // With no copper the factor is exp(-0) = 1 exactly, and multiplying by it changes nothing.
      if (t.addedCuCm != 0.0) filter = filter * Exp<kLibrary>(Splat(-t.muCu[i]) * r[g] * Splat(t.addedCuCm));
      for (int c = 0; c < kColumns; ++c) {
        const int s = c * kGroups + g;
        const v8f q = Narrow(filter * Splat(e[c][i]) / Splat(t.energyKeV[i]) * inverseSquare[g]);
        work[i][s] = q;
        peak[s] = q > peak[s] ? q : peak[s];
        phi[s] += q;
        psi[s] = Narrow(Widen(psi[s]) + Splat(t.energyKeV[i]) * Widen(q));
        kerma[s] = Narrow(Widen(kerma[s]) + Splat(t.muEnAir[i]) * Widen(q) * Splat(t.energyKeV[i]));
      }
    }
  }

  // Relative spectrum, air-kerma weights w over bins 11..m and their total W, then p = w/W over 21..m
  // and their total P.
  v8i done[kStreams];
  v8d startSum[kStreams];
  for (int s = 0; s < kStreams; ++s) {
    v8f weightSum{};
    for (int i = kFirstWeightBin; i <= m; ++i) {
      const v8f q = work[i][s] / peak[s];
      const v8f w = Narrow(Splat(t.muEnAir[i]) * Widen(q) * Splat(i) * Splat(0.5));
      weightSum += w;
      work[i][s] = w;
    }
    v8f pSum{};
    for (int i = kFirstTransmissionBin; i <= m; ++i) {
      const v8f p = work[i][s] / weightSum;
      pSum += p;
      work[i][s] = p;
    }
    const v8i valid = (peak[s] > 0.0f) & (weightSum > 0.0f) & (weightSum <= __FLT_MAX__) & (pSum > 0.0f) &
                      (pSum <= __FLT_MAX__);
    done[s] = ~valid;  // lanes without weight take no part in the search
    startSum[s] = Widen(pSum);
    for (int l = 0; l < kLanes; ++l) {
      PointLanes& o = outOf(s);
      o.photonFluence[l] = phi[s][l];
      o.energyFluence[l] = psi[s][l];
      o.airKerma[l] = kerma[s][l];
      o.hvlCm[l] = 0;
      o.status[l] = valid[l] ? kPointNoHalfValueLayer : kPointNoWeight;
    }
  }

  // Transmission curve, stepped until every lane has found its first T(k) < 50 with k >= 2.
  // The step factors spread over the lanes once, outside the step loop (AVX-512 broadcasts each from
  // the table as it goes, which keeps the loop's data in L1).
#if !defined(__AVX512F__)
  alignas(64) v8d stepFactor[kBins + 1];
  for (int i = kFirstTransmissionBin; i <= m; ++i) stepFactor[i] = Splat(t.stepFactor[i]);
#endif
  v8f before[kStreams], tBefore[kStreams], tAt[kStreams];
  v8i kAt[kStreams];
  for (int s = 0; s < kStreams; ++s) before[s] = tBefore[s] = tAt[s] = v8f{}, kAt[s] = v8i{};
  bool allDone = true;
  for (int s = 0; s < kStreams; ++s) allDone = allDone && AllSet(done[s]);
  // Bins first..last of every stream, each weight widened, times the factor in double, narrowed.
  auto stepInDouble = [&](int first, int last, v8f* sum) {
    for (int i = first; i <= last; ++i) {
#if defined(__AVX512F__)
      const v8d factor = (v8d)_mm512_set1_pd(t.stepFactor[i]);  // a broadcast load keeps the step in L1
#else
      const v8d factor = stepFactor[i];
#endif
      for (int s = 0; s < kStreams; ++s) {
        const v8f p = Narrow(Widen(work[i][s]) * factor);
        work[i][s] = p;
        sum[s] += p;
      }
    }
  };
  [[maybe_unused]] int firstSingle = std::max(t.singleStepFrom, kFirstTransmissionBin);
  for (int k = 1; k <= kHvlMaxSteps && !allDone; ++k) {
    v8f sum[kStreams];
    for (int s = 0; s < kStreams; ++s) sum[s] = v8f{};
#if defined(__AVX512F__)
    if constexpr (kStreams % 2 == 0) {
      if (k % kSingleStepRun == 1)
        firstSingle =
            FirstSingleStepBin<kStreams / 2>(t, reinterpret_cast<const float*>(work), firstSingle, m);
      stepInDouble(kFirstTransmissionBin, firstSingle - 1, sum);
      unsigned steppingPairs = 0;  // pairs with a lane still searching
      for (int h = 0; h < kStreams / 2; ++h)
        if (!AllSet(done[2 * h]) || !AllSet(done[2 * h + 1])) steppingPairs |= 1u << h;
      StepBinsInSingle<kStreams>(t, firstSingle, m, steppingPairs, work, sum);
    } else {
      stepInDouble(kFirstTransmissionBin, m, sum);
    }
#elif defined(__AVX2__)
    if (k % kSingleStepRun == 1) firstSingle = FirstSingleStepBin<kStreams>(t, work, m);
    unsigned steppingStreams = 0;  // streams with a lane still searching
    for (int s = 0; s < kStreams; ++s)
      if (!AllSet(done[s])) steppingStreams |= 1u << s;
    stepInDouble(kFirstTransmissionBin, firstSingle - 1, sum);
    StepBinsInSingle<kStreams>(t, firstSingle, m, steppingStreams, work, sum);
#else
    stepInDouble(kFirstTransmissionBin, m, sum);
#endif
    allDone = true;
    for (int s = 0; s < kStreams; ++s) {
      const v8f curve = Narrow(Widen(sum[s]) / startSum[s] * kPercentScale);
      if (k >= 2) {
        const v8i found = (curve < kHalfPercent) & ~done[s];
        tBefore[s] = found ? before[s] : tBefore[s];
        tAt[s] = found ? curve : tAt[s];
        kAt[s] = found ? v8i{} + k : kAt[s];
        done[s] |= found;
      }
      before[s] = curve;
      allDone = allDone && AllSet(done[s]);
    }
  }
  for (int s = 0; s < kStreams; ++s)
    for (int l = 0; l < kLanes; ++l) {
      PointLanes& o = outOf(s);
      if (o.status[l] == kPointNoWeight || kAt[s][l] == 0) continue;
      const float hvl = InterpolateHalfValueLayer(tBefore[s][l], tAt[s][l], kAt[s][l]);
      if (std::isfinite(hvl)) {
        o.hvlCm[l] = hvl;
        o.status[l] = kPointOk;
      }
    }
}

void Emission(const FieldTables& t, const float* g, float* out) {
  if (t.libraryExp)
    EmissionImpl<true>(t, g, out);
  else
    EmissionImpl<false>(t, g, out);
}

template <bool kLibrary>
void PointsFor(const FieldTables& t, int groups, int columns, const float* const* e, const float* r,
               const float* q, PointLanes* out) {
  if (groups == 2)
    columns == 2 ? PointsImpl<kLibrary, 2, 2>(t, e, r, q, out) : PointsImpl<kLibrary, 2, 1>(t, e, r, q, out);
  else
    columns == 2 ? PointsImpl<kLibrary, 1, 2>(t, e, r, q, out) : PointsImpl<kLibrary, 1, 1>(t, e, r, q, out);
}

void Points(const FieldTables& t, int groups, int columns, const float* const* e, const float* r,
            const float* q, PointLanes* out) {
  if (t.libraryExp)
    PointsFor<true>(t, groups, columns, e, r, q, out);
  else
    PointsFor<false>(t, groups, columns, e, r, q, out);
}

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

KernelSet Kernels(const char* name) { return {name, Emission, Points, Step}; }

}  // namespace orvane::kernels::ORVANE_KERNEL_NS
