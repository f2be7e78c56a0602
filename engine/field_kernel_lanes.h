// The lanes of the vector kernels: GCC vector types of 8 lanes, which the compiler maps to one AVX-512
// register, two AVX2 registers or four SSE2 registers, and the moves between floats, doubles and memory.
// Each lane is one column or one grid point; no arithmetic mixes lanes, so each lane keeps its own
// sums in its own order.
// Widening float inputs, operating in double and narrowing gives the float operation's result for
// +, -, *, / (a double's 53 bits are at least 2 * 24 + 2: double rounding is then innocuous, Figueroa 1995).
#pragma once
#include <cstring>

#include "field_kernels.h"

#if defined(__AVX512F__) || defined(__AVX2__)
#include <immintrin.h>
#endif

#ifndef ORVANE_KERNEL_NS
#error "define ORVANE_KERNEL_NS (the instruction set's namespace) before including the kernel headers"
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

}  // namespace
}  // namespace orvane::kernels::ORVANE_KERNEL_NS
