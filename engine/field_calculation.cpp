// The fast field calculation; the tests compare it bit for bit with the plain loops
// (plain_field_calculation.cpp). What it does differently:
// - per run: the model's terms (their yields and depths) depend on T and the bin, not on the column, so
//   they are computed once; the column only changes the self-absorption exponent;
// - per pair of columns at +-X: R and Q and the filter factors are the same, so they are shared;
// - the exponential of the filters and of the self-absorption is a vector one (field_kernel_exp.h);
// - exp(-MuAl*0.01) once per bin, in double; the curve only up to the first T(k) below 50 %;
// - columns (emission) or points (filters, sums, curve) side by side in vector lanes, each lane
//   keeping its own single-precision sums in the model's order;
// - groups of columns (emission) and pairs of columns (points) are shared among threads whole.
#include "field_calculation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "bins.h"
#include "field_checks.h"
#include "field_kernels.h"
#include "half_value_layer.h"
#include "parallel_columns.h"
#include "tucker_model.h"

namespace orvane {
namespace {

using kernels::FieldTables;
using kernels::KernelSet;
using kernels::kLanes;
using kernels::PointLanes;

bool NonNegative(float x) { return std::isfinite(x) && x >= 0.0f; }

void FillTables(const AttenuationTable& table, const RunParameters& params, EmissionModel model,
                FieldTables& t) {
  t.lastBin = EmittedLastBin(params.tubeVoltage, model);
  t.addedAlCm = params.addedAl;
  t.inherentCm = params.inherentFilter;
  t.addedCuCm = params.addedCu;
  t.model = model;
  t.libraryExp =
      !(NonNegative(params.addedAl) && NonNegative(params.inherentFilter) && NonNegative(params.addedCu));
  for (int i = 0; i <= kBins; ++i) {
    t.energyKeV[i] = static_cast<float>(BinEnergyKeV(i));
    t.muAl[i] = table.muAl[i];
    t.muCu[i] = table.muCu[i];
    t.muEnAir[i] = table.muEnAir[i];
    t.muTarget[i] = table.muTarget[i];
    t.stepFactor[i] = HvlStepFactor(table.muAl[i]);
    t.singleStep[i] = kernels::SplitStepFactor(t.stepFactor[i]);
    if (i >= 2 && i <= t.lastBin)
      t.libraryExp = t.libraryExp || !(NonNegative(table.muTarget[i]) && NonNegative(table.muAl[i]) &&
                                       NonNegative(table.muCu[i]));
  }
  t.singleStepFrom = std::clamp(t.lastBin, 0, kBins) + 1;
  while (t.singleStepFrom > 0 && t.singleStep[t.singleStepFrom - 1].used) --t.singleStepFrom;
  // The model's terms, then laid out bin by bin, each bin's in the model's order (rising T). F, d, u,
  // B and the yield depend on T and the bin, not on the column: the table holds the yield and the
  // exponent -mu*d, which the kernel multiplies by each column's G.
  std::vector<physics::ElectronTerm<float>> terms;
  physics::LoopsFor<float>(model).terms(params.tubeVoltage, t.lastBin, terms);
  t.edge = physics::ContinuumOf(terms);
  std::array<int, kBins + 2> count{};
  for (const physics::ElectronTerm<float>& term : terms) ++count[term.bin];
  t.termBegin[0] = 0;
  for (int i = 0; i <= kBins; ++i) t.termBegin[i + 1] = t.termBegin[i] + count[i];
  t.termYield.resize(terms.size());
  t.termExponent.resize(terms.size());
  std::array<int, kBins + 1> next{};
  for (int i = 0; i <= kBins; ++i) next[i] = t.termBegin[i];
  for (const physics::ElectronTerm<float>& term : terms) {
    const int j = next[term.bin]++;
    t.termYield[j] = term.yield;
    t.termExponent[j] = -static_cast<double>(table.muTarget[term.bin]) * term.depthCm;
  }
}

struct Workspace {
  FieldTables tables;
  std::array<BinArray<float>, kGridX + 1> emitted;  // per column
};

constexpr int kColumnGroups = (kGridX + kLanes - 1) / kLanes;  // emission: kLanes columns per group
constexpr int kColumnPairs = (kGridX + 1) / 2;                 // points: column ix with 152 - ix

// The emitted spectra of the kLanes columns from 1 + group * kLanes.
void EmittedSpectraOfGroup(const KernelSet& kernels, const RunParameters& params, int group, Workspace& w) {
  alignas(64) float laneSpectra[(kBins + 1) * kLanes];
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  const int first = 1 + group * kLanes;
  float g[kLanes];
  for (int l = 0; l < kLanes; ++l) {
    const int ix = std::min(first + l, kGridX);  // the last group repeats column 151
    const float phi = static_cast<float>(physics::EmissionAngle(ColumnX(ix)));
    g[l] = static_cast<float>(physics::PathFactor(phi, theta));
  }
  kernels.emission[static_cast<int>(w.tables.model)](w.tables, g, laneSpectra);
  const auto lines = physics::LoopsFor<float>(w.tables.model).lines;
  for (int l = 0; l < kLanes && first + l <= kGridX; ++l) {
    BinArray<float>& e = w.emitted[first + l];
    for (int i = 0; i <= kBins; ++i) e[i] = laneSpectra[i * kLanes + l];
    lines(params.tubeVoltage, w.tables.lastBin, w.tables.edge, w.tables.muTarget, g[l], e);
  }
}

bool EmittedSpectra(const KernelSet& kernels, const RunParameters& params, Workspace& w,
                    const FieldRunControl& control) {
  return ForEachItem(kColumnGroups, FieldThreads(control.threads), control.cancel,
                     [&](int group) { EmittedSpectraOfGroup(kernels, params, group, w); });
}

void StorePoint(const PointLanes& lanes, int l, int ix, int iy, FieldResult& result) {
  if (lanes.status[l] == kernels::kPointNoWeight) ThrowPointFault(PointFault::kNoWeight, ix, iy);
  if (lanes.status[l] != kernels::kPointOk) ThrowPointFault(PointFault::kNoHalfValueLayer, ix, iy);
  const float values[] = {lanes.photonFluence[l], lanes.energyFluence[l], lanes.airKerma[l], lanes.hvlCm[l]};
  for (int block = 0; block < 4; ++block) {
    const float cell = values[block] / result.reference[block];
    if (!std::isfinite(cell)) ThrowNotFinite(block, ix, iy);
    result.grid[block][ix][iy] = cell;
  }
}

// Columns ix and its mirror 152 - ix (the same column for ix = 76) share R and Q; two row groups of
// kLanes rows go together, so the kernel has up to four independent streams.
void ColumnPair(const KernelSet& kernels, int ix, const Workspace& w, FieldResult& result) {
  constexpr int kGroups = 2, kRowsPerCall = kGroups * kLanes;
  const int mirror = kGridX + 1 - ix;
  const int columns = mirror == ix ? 1 : 2;
  const int columnOf[2] = {ix, mirror};
  const float* const e[2] = {w.emitted[ix].data(), w.emitted[mirror].data()};
  const float x = ColumnX(ix);
  for (int first = 1; first <= kGridY; first += kRowsPerCall) {
    float r[kRowsPerCall], q[kRowsPerCall];
    for (int n = 0; n < kRowsPerCall; ++n) {
      const float y = RowY(std::min(first + n, kGridY));  // the last group repeats row 76
      r[n] = static_cast<float>(physics::DistanceRatio(x, y));
      q[n] = static_cast<float>(physics::InverseSquareFactor(x, y));
    }
    PointLanes out[kGroups * 2];
    kernels.points(w.tables, kGroups, columns, e, r, q, out);
    for (int g = 0; g < kGroups; ++g)
      for (int c = 0; c < columns; ++c)
        for (int l = 0; l < kLanes; ++l) {
          const int iy = first + g * kLanes + l;
          if (iy <= kGridY) StorePoint(out[g * columns + c], l, columnOf[c], iy, result);
        }
  }
}

}  // namespace

int EmittedLastBin(float kv, EmissionModel model) {
  return physics::EntryOf(model).exactVoltage ? ExactVoltageLastBin(kv) : EngineLastBin(kv);
}

int FieldThreads(int requested) {
  if (requested > 0) return requested;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool ComputeFieldWith(const KernelSet& kernels, const AttenuationTable& table, const RunParameters& params,
                      const BeamSpectrum& axis, float axisHvlCm, FieldResult& result,
                      const FieldRunControl& control, EmissionModel model) {
  StartFieldResult(params, axis, axisHvlCm, result);

  auto w = std::make_unique<Workspace>();
  FillTables(table, params, model, w->tables);
  if (!EmittedSpectra(kernels, params, *w, control)) return false;
  return ForEachItem(kColumnPairs, FieldThreads(control.threads), control.cancel,
                     [&](int pair) { ColumnPair(kernels, pair + 1, *w, result); });
}

void ComputeField(const AttenuationTable& table, const RunParameters& params, const BeamSpectrum& axis,
                  float axisHvlCm, FieldResult& result, EmissionModel model) {
  ComputeFieldWith(kernels::BestKernels(), table, params, axis, axisHvlCm, result, {}, model);
}

void ComputeEmittedSpectra(const AttenuationTable& table, const RunParameters& params,
                           std::array<BinArray<float>, kGridX + 1>& emitted, EmissionModel model) {
  CheckConditions(params);
  auto w = std::make_unique<Workspace>();
  FillTables(table, params, model, w->tables);
  EmittedSpectra(kernels::BestKernels(), params, *w, {});
  emitted = w->emitted;
}

}  // namespace orvane
