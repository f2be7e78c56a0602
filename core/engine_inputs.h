#pragma once
// The engine's inputs for a set of conditions, as "Ｘ線スペクトル" would hand them over, without files.
#include "beam_spectrum.h"
#include "run_parameters.h"
#include "spectrum_model.h"

namespace orvane {

struct EngineInputs {
  BeamSpectrum axis;     // as the engine reads "B_SPCTL.dat"
  RunParameters params;  // as the engine reads "B2F.dat"
};

// For conditions as used (UsedConditions): the model's beam-axis spectrum and the run parameters, each
// passed through the rounding of its exchange file. No file is written. Throws ModelError when the
// model refuses the conditions.
EngineInputs EngineInputsOf(const ModelTable& table, const FieldConditions& used);
// The same for the beam-axis spectrum `axis` already computed for `used`.
EngineInputs EngineInputsOf(const ModelSpectrum& axis, const ModelTable& table, const FieldConditions& used);

}  // namespace orvane
