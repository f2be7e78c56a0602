#pragma once
// The engine's inputs for a set of conditions, as "Ｘ線スペクトル" would hand them over, without files.
#include "beam_spectrum.h"
#include "module1.h"
#include "run_parameters.h"
#include "spectrum_model.h"

namespace orvane {

struct EngineInputs {
  BeamSpectrum axis;     // as the engine reads "B_SPCTL.dat"
  RunParameters params;  // as the engine reads "B2F.dat"
};

// The conditions in `boxes` brought into range as "Ｘ線スペクトル" does (the box texts are rewritten
// the same way), the beam-axis spectrum of the model, and the run parameters, each passed through the
// rounding of its exchange file. No file is written. `scratch` supplies the attenuation table; its
// spectra and point are overwritten. Throws ModelError when the model refuses the conditions.
EngineInputs EngineInputsFromBoxes(Module1& scratch, ConditionBoxes& boxes,
                                   EmissionModel model = EmissionModel::kTucker);

// The same from the beam-axis spectrum that SpectrumModel has just left in `m` for `boxes` (mode 1).
EngineInputs EngineInputsOfAxisSpectrum(const Module1& m, const ConditionBoxes& boxes);

}  // namespace orvane
