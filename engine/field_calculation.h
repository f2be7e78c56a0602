#pragma once
// The field calculation: the emitted spectrum of each of the 151 columns and the four relative
// quantities at each of its 76 points.
#include <array>
#include <atomic>

#include "attenuation_table.h"
#include "beam_spectrum.h"
#include "emission_model.h"
#include "field_result.h"
#include "run_parameters.h"

namespace orvane {

using physics::EmissionModel;

// Throws FileError (a std::runtime_error) naming the line of "B2F.dat" when the conditions lie outside what
// the model assumes (target angle at or below 8.53 degrees, i.e. tan(theta) <= 0.15, or more than 150 kV).
// The run calls it before any output file is touched; ComputeField calls it too.
void CheckConditions(const RunParameters& params);

// How a field calculation runs: on how many threads, and whether it is to stop. The columns are
// shared among the threads whole, each computed exactly as on one thread, so the result does not
// depend on the number of threads.
struct FieldRunControl {
  int threads = 0;                            // 0: one per core
  const std::atomic<bool>* cancel = nullptr;  // when set to true, the calculation stops between columns
};

// The last bin of the engine's spectra by `model`: 2*floor(V) for tucker, every bin V reaches for nist.
int EmittedLastBin(float kv, EmissionModel model);

// Threads used for `requested` threads (0: one per core, at least 1).
int FieldThreads(int requested);

// Fills result.grid[0..3] (photon fluence, energy fluence, air kerma, HVL, each relative to the beam
// axis) and result.reference[0..3] (the three axis sums, then axisHvlCm).
// Throws std::runtime_error with a clear message when the conditions lie outside the model.
void ComputeField(const AttenuationTable& table, const RunParameters& params, const BeamSpectrum& axis,
                  float axisHvlCm, FieldResult& result, EmissionModel model = EmissionModel::kTucker);

// The emitted spectra of all 151 columns (index 1..151), K lines included, as ComputeField uses them.
void ComputeEmittedSpectra(const AttenuationTable& table, const RunParameters& params,
                           std::array<BinArray<float>, kGridX + 1>& emitted,
                           EmissionModel model = EmissionModel::kTucker);

namespace kernels {
struct KernelSet;
}
// ComputeField with a chosen kernel set and run control (tests and benchmarks compare instruction sets
// and thread counts). Returns false when cancelled; `result` is then incomplete.
bool ComputeFieldWith(const kernels::KernelSet& kernels, const AttenuationTable& table,
                      const RunParameters& params, const BeamSpectrum& axis, float axisHvlCm,
                      FieldResult& result, const FieldRunControl& control = {},
                      EmissionModel model = EmissionModel::kTucker);

}  // namespace orvane
