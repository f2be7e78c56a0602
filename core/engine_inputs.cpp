/*
 * Derives the engine's inputs for conditions already passed through UsedConditions, with no file
 * written. The beam-axis spectrum becomes its summed terms, and both those terms and the run
 * parameters take their exchange files' rounding.
 */
#include "engine_inputs.h"

namespace orvane {

EngineInputs EngineInputsOf(const ModelTable& table, const FieldConditions& used) {
  return EngineInputsOf(BeamAxisSpectrum(table, used), table, used);
}

EngineInputs EngineInputsOf(const ModelSpectrum& axis, const ModelTable& table, const FieldConditions& used) {
  const AxisSpectrumTerms t = AxisTermsOf(axis.photons, axis.peak, table.muEnAir);
  EngineInputs inputs;
  inputs.axis = BeamSpectrumAsRead(t.relative, t.peak, t.photonFluence, t.energyFluence, t.airKerma);
  inputs.params = RunParametersAsRead(RunParametersFor(used));
  return inputs;
}

}  // namespace orvane
