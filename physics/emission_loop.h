#pragma once
// The emitted spectrum of a tungsten target, made from an emission model's terms. A model is a type
// (tucker_model.h, nist_model.h) with
//   template <typename Real, typename Sink> static void ForEachTerm(double kv, int lastBin, Sink&& sink);
//     sink(bin, yield, depthCm) for each bremsstrahlung term of bins 2..lastBin, each bin's terms in order
//     of rising electron energy (the order they are summed in); the yield is the term before
//     self-absorption, depthCm the depth it is produced at, each quantity of the model rounded to Real
//     where it is stored (float in the engine, double in the front end);
//   static double Attenuated(double yield, double exponent);
//     the term leaving the target, from its yield and the exponent -mu d G of its path out;
//   template <typename Real> static void AddLines(double kv, int lastBin, const EdgeContinuum& edge,
//                                                 const BinArray<Real>& muTarget, Real pathFactor,
//                                                 BinArray<Real>& e);
//     the characteristic lines added to the bremsstrahlung of bins 2..lastBin leaving toward G, from that
//     bremsstrahlung or from its continuum above the K edge (edge_k_lines.h);
//   static constexpr bool kExactVoltage;
//     whether its spectrum reaches the bin V reaches into (electron energies up to V exactly).
// The engine's vector kernels evaluate Attenuated lane by lane, held equal to it by the engine's
// bit-identity test.
#include <vector>

#include "edge_k_lines.h"
#include "energy_bins.h"
#include "tucker_model.h"

namespace orvane::physics {

// One bremsstrahlung term as the engine's tables keep it, apart from the direction it leaves in.
template <typename Real>
struct ElectronTerm {
  int bin;
  double yield;
  Real depthCm;
};

// The bremsstrahlung leaving the target toward a direction of path factor G (bins 2..lastBin, 0
// elsewhere): each bin the running sum, in Real, of its terms attenuated along their paths; the terms'
// continuum above the K edge (before self-absorption) summed in `edge` as they come.
template <class Model, typename Real>
void BremsstrahlungOf(const BinArray<Real>& muTarget, double kv, Real pathFactor, int lastBin,
                      BinArray<Real>& e, EdgeContinuum& edge) {
  e.fill(0);
  edge = {};
  Model::template ForEachTerm<Real>(kv, lastBin, [&](int i, double yield, Real depthCm) {
    e[i] += static_cast<Real>(
        Model::Attenuated(yield, TargetAttenuationExponent(muTarget[i], depthCm, pathFactor)));
    edge.Add(BinEnergyKeV(i), yield, depthCm);
  });
}

template <class Model, typename Real>
void LinesOf(double kv, int lastBin, const EdgeContinuum& edge, const BinArray<Real>& muTarget,
             Real pathFactor, BinArray<Real>& e) {
  Model::AddLines(kv, lastBin, edge, muTarget, pathFactor, e);
}

// The bremsstrahlung, then the lines.
template <class Model, typename Real>
void EmittedSpectrumOf(const BinArray<Real>& muTarget, double kv, Real pathFactor, int lastBin,
                       BinArray<Real>& e) {
  EdgeContinuum edge;
  BremsstrahlungOf<Model>(muTarget, kv, pathFactor, lastBin, e, edge);
  LinesOf<Model>(kv, lastBin, edge, muTarget, pathFactor, e);
}

// The terms in the order the model gives them.
template <class Model, typename Real>
void TermsOf(double kv, int lastBin, std::vector<ElectronTerm<Real>>& terms) {
  terms.clear();
  Model::template ForEachTerm<Real>(kv, lastBin, [&](int i, double yield, Real depthCm) {
    terms.push_back({i, yield, depthCm});
  });
}

// The continuum above the K edge of terms in the model's order, summed as BremsstrahlungOf sums it.
template <typename Real>
EdgeContinuum ContinuumOf(const std::vector<ElectronTerm<Real>>& terms) {
  EdgeContinuum edge;
  for (const ElectronTerm<Real>& term : terms) edge.Add(BinEnergyKeV(term.bin), term.yield, term.depthCm);
  return edge;
}

// A model's loops in one precision, as the programs call them once the model is chosen.
template <typename Real>
struct EmissionLoops {
  void (*emitted)(const BinArray<Real>& muTarget, double kv, Real pathFactor, int lastBin, BinArray<Real>& e);
  void (*bremsstrahlung)(const BinArray<Real>& muTarget, double kv, Real pathFactor, int lastBin,
                         BinArray<Real>& e, EdgeContinuum& edge);
  void (*terms)(double kv, int lastBin, std::vector<ElectronTerm<Real>>& terms);
  void (*lines)(double kv, int lastBin, const EdgeContinuum& edge, const BinArray<Real>& muTarget,
                Real pathFactor, BinArray<Real>& e);
};

template <class Model, typename Real>
constexpr EmissionLoops<Real> LoopsOf() {
  return {&EmittedSpectrumOf<Model, Real>, &BremsstrahlungOf<Model, Real>, &TermsOf<Model, Real>,
          &LinesOf<Model, Real>};
}

}  // namespace orvane::physics
