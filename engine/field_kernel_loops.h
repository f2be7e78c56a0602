// The kernels: the emitted spectra of kLanes columns, and the four quantities of a column's points
// (filtered spectrum and its sums, air-kerma weights, transmission curve to its half-value layer), with
// the plain loops' operations in their order and rounded to float in the same places. They differ from
// the plain loops in the exponential (field_kernel_exp.h) and, on AVX-512 and AVX2, in the aluminium
// steps taken in single precision (field_kernel_steps_*.h); the tests compare their results with the
// plain loops bit for bit.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>

#include "field_kernel_exp.h"
#include "field_kernel_lanes.h"
#include "half_value_layer.h"
#if defined(__AVX512F__)
#include "field_kernel_steps_avx512.h"
#elif defined(__AVX2__)
#include "field_kernel_steps_avx2.h"
#endif

namespace orvane::kernels::ORVANE_KERNEL_NS {
namespace {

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

// The second model's terms: the yield over the depth-spread divisor 1 - (-mu d) G = 1 + mu d G.
void SpreadEmission(const FieldTables& t, const float* g, float* out) {
  const v8d path = Widen(LoadF(g));
  const v8d one = Splat(1.0);
  std::memset(out, 0, sizeof(float) * (kBins + 1) * kLanes);
  for (int i = 2; i <= t.lastBin; ++i) {
    v8f sum{};  // e(i), rising T
    for (int j = t.termBegin[i]; j < t.termBegin[i + 1]; ++j)
      sum += Narrow(Splat(t.termYield[j]) / (one - Splat(t.termExponent[j]) * path));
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

}  // namespace
}  // namespace orvane::kernels::ORVANE_KERNEL_NS
