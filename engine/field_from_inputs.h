#pragma once
// What Orvane-Calc computes from its inputs, in memory: the beam-axis half-value layer and the field.
// Callers that start from the front end's numbers pass them through BeamSpectrumAsRead and
// RunParametersAsRead first, so the inputs have the rounding of the exchange files.
#include "attenuation_table.h"
#include "beam_spectrum.h"
#include "field_calculation.h"
#include "field_result.h"
#include "run_parameters.h"

namespace orvane {

// Finds axisHvlCm and fills `result`: the engine's run and the live field both compute this way.
// Returns false when cancelled (between columns). Throws std::runtime_error saying why when the
// conditions lie outside the model, the beam axis has no half-value layer, or a point's half-value
// layer is not positive.
// The beam-axis half-value layer (cm) as the engine finds it; throws std::runtime_error saying why
// the beam axis has none.
float BeamAxisHalfValueLayerCm(const AttenuationTable& table, const BeamSpectrum& axis);

bool ComputeFieldFromInputs(const AttenuationTable& table, const BeamSpectrum& axis,
                            const RunParameters& params, float& axisHvlCm, FieldResult& result,
                            const FieldRunControl& control = {},
                            EmissionModel model = EmissionModel::kTucker);

}  // namespace orvane
