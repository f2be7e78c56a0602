#pragma once
// Vector kernels of the fast field calculation. Each kernel evaluates the model's named quantities
// with the plain loops' operations in their order, rounded to float in the same places, except for
// its own exponential and, on AVX-512 and AVX2, aluminium steps in single precision; the tests
// compare every set's results with the plain loops bit for bit. Lanes are independent grid columns or
// grid points, so each lane keeps its own sums in their order. The kernels are compiled once per
// instruction set (AVX-512, AVX2, baseline x86-64) from one source (field_kernel_set.h).
#include <array>
#include <vector>

#include "bins.h"
#include "edge_k_lines.h"
#include "emission_model.h"

namespace orvane::kernels {

inline constexpr int kLanes = 8;  // columns or points side by side (8 doubles = one AVX-512 register)

// An aluminium step factor s split for stepping a weight p in single precision: the float nearest p*s
// is sought between fma(p, hi, p*below) and fma(p, hi, p*above) (the products rounded outwards on
// AVX-512, to nearest on AVX2). The bounds' margin (SplitStepFactor) puts the double that p*s rounds
// to inside that interval, for AVX2 only while the products are normal numbers; rounding to float keeps
// order, so where both ends round to one float (p >= 0), the double rounds to it too. The tests check
// the bounds on every bin's factor and step every float of three binades on every set. Used only where
// s lies in 2^-10..1, and for weights that are +0 or at least `floor`, so that they stay far above the
// subnormal range for the next kSingleStepRun steps (on AVX2 the floor is what keeps the products
// normal; on AVX-512 it keeps the steps away from slow subnormal operations).
struct SingleStep {
  bool used = false;
  float hi = 0, below = 0, above = 0;
  float floor = 0;
};
inline constexpr int kSingleStepRun = 16;
SingleStep SplitStepFactor(double factor);

// Everything the kernels read that is fixed for the run.
struct FieldTables {
  int lastBin = 0;  // m = 2*floor(V)
  // Bremsstrahlung terms of bin i: electron energies T = E, E + 0.5, ... <= V, stored at
  // [termBegin[i], termBegin[i + 1]) in order of rising T.
  std::array<int, kBins + 2> termBegin{};
  physics::EmissionModel model = physics::kDefaultEmissionModel;
  std::vector<double> termYield;     // the model's yield of each term, as in the plain term
  std::vector<double> termExponent;  // -MuTarget(i)*d(T); times G gives the self-absorption exponent
  physics::EdgeContinuum edge;       // the second model's continuum above the K edge, for its lines
  BinArray<float> muTarget{};        // 1/cm, for the second model's lines
  // Per bin, the float inputs widened to double.
  BinArray<double> energyKeV{}, muAl{}, muCu{}, muEnAir{};
  BinArray<double> stepFactor{};  // exp(-MuAl*0.01), double
  std::array<SingleStep, kBins + 1> singleStep{};
  int singleStepFrom = kBins + 1;  // every bin from here to m has a single step in use
  double addedAlCm = 0, inherentCm = 0, addedCuCm = 0;
  // When an input lies where the fast exponential is not known to round like the C library's
  // (negative coefficients or thicknesses, not-a-number), every exponential goes to std::exp.
  bool libraryExp = false;
};

// Results of one group of kLanes points of one column.
enum PointStatus : int { kPointOk = 0, kPointNoWeight = 1, kPointNoHalfValueLayer = 2 };
struct PointLanes {
  float photonFluence[kLanes];  // Phi
  float energyFluence[kLanes];  // Psi
  float airKerma[kLanes];       // K
  float hvlCm[kLanes];
  int status[kLanes];
};

// Emitted bremsstrahlung (before the K lines) of kLanes columns with path factors g;
// out[i * kLanes + lane] for bins i = 0..300 (bins outside 2..m are 0). One kernel per emission model,
// each evaluating its model's Attenuated: Tucker's multiplies each term by exp(-mu d G), the second
// model's divides it by 1 + mu d G.
using EmissionKernel = void (*)(const FieldTables& tables, const float* g, float* out);
// The points of `groups` (1 or 2) row groups of kLanes rows in `columns` (1 or 2) columns that share
// their distance ratios r[g * kLanes + lane] and inverse-square factors q[...]; the emitted spectra
// e[c] are bin-indexed; out[g * columns + c].
using PointKernel = void (*)(const FieldTables& tables, int groups, int columns, const float* const* e,
                             const float* r, const float* q, PointLanes* out);

// One aluminium step of the transmission curve for `count` weights (a multiple of 16) of bin `bin`:
// each weight times the bin's step factor, as the point kernel steps it (for tests).
using StepKernel = void (*)(const FieldTables& tables, int bin, float* weights, int count);

struct KernelSet {
  const char* name;
  std::array<EmissionKernel, physics::kEmissionModels.size()> emission;  // indexed by EmissionModel
  PointKernel points;
  StepKernel step;
};

KernelSet GenericKernels();
KernelSet Avx2Kernels();
KernelSet Avx512Kernels();
// The instruction-set extensions a processor reports, as far as the kernel sets need them.
struct CpuFeatures {
  bool avx2 = false, fma = false;
  bool avx512f = false, avx512dq = false, avx512vl = false, avx512bw = false;
};
CpuFeatures ProcessorFeatures();  // this processor's (all false off x86-64)

// The sets a processor with `cpu` runs, best first: AVX-512 (F, DQ, VL, BW and FMA), AVX2 (with FMA),
// then the baseline set, which runs everywhere.
std::vector<KernelSet> KernelsFor(const CpuFeatures& cpu);
// The best set this processor runs.
KernelSet BestKernels();
// Every set this processor can run, best first (for tests and benchmarks).
std::vector<KernelSet> RunnableKernels();

// 2^(j/16) split into a double and its remainder, for the vector exponential.
struct ExpTable {
  double hi[16];
  double lo[16];
};
extern const ExpTable kExpTable;

}  // namespace orvane::kernels
