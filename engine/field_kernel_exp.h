// exp(x) in 8 lanes, for the filters' and the self-absorption's exponentials: x = n*ln2/16 + r with
// |r| <= ln2/32, 2^(n/16) from a 16-entry table kept as a double and its remainder, exp(r) - 1 by its
// Taylor series to r^7 (the next term is below 2e-18). AVX-512 evaluates the series by fused
// multiply-adds (written out: the compiler fuses nothing by itself), the other sets by separate
// multiplies and adds.
// It is built for x <= 0. It is not the C library's exp and may differ from it in the last bit of a
// double; that the floats built from it are the plain loops' floats is what the tests compare
// (tests/engine/field_calculation_test.cpp, field_kernels_test.cpp), not a property of this function.
// Where an input could make x positive or not a number (negative coefficients or thicknesses), the
// kernels call std::exp instead (FieldTables::libraryExp).
#pragma once
#include <cmath>

#include "bit_cast.h"
#include "field_kernel_lanes.h"

namespace orvane::kernels::ORVANE_KERNEL_NS {
namespace {

constexpr long double kLn2L = 0.693147180559945309417232121458176568L;
constexpr double kInvLn2N = static_cast<double>(16.0L / kLn2L);
constexpr double kLn2HiN =
    BitCast<double>(BitCast<unsigned long long>(static_cast<double>(kLn2L / 16.0L)) &
                    0xFFFFFFFFFFFF0000ULL);  // 37 bits: n * kLn2HiN is exact for |n| < 2^16
constexpr double kLn2LoN = static_cast<double>(kLn2L / 16.0L - static_cast<long double>(kLn2HiN));
constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer held in the low mantissa bits
// Arguments below -707 give +0, where the C library gives below 1e-307: rounded to float after a
// product with any factor below 1e260, both are +0.
constexpr double kExpLow = -707.0;

__attribute__((always_inline)) inline v8d FastExp(v8d x) {
  const ExpTable& table = kExpTable;
  const v8d shifted = x * kInvLn2N + kShift;
  const v8l n = (v8l)shifted - BitCast<long long>(kShift);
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
  // The same series by fused multiply-adds, in fewer operations.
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

}  // namespace
}  // namespace orvane::kernels::ORVANE_KERNEL_NS
