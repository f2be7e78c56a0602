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

EngineInputs EngineInputsFromBoxes(Module1& scratch, ConditionBoxes& boxes, EmissionModel model) {
  ClampConditions(boxes);
  scratch.PhotonSpectrum.fill(0);
  scratch.PointX = 0;  // the beam axis: R = Q = 1, as in the beam-axis run
  scratch.PointY = 0;
  scratch.SpectrumMode = 1;
  SpectrumModel(scratch, boxes, model);
  return EngineInputsOfAxisSpectrum(scratch, boxes);
}

EngineInputs EngineInputsOfAxisSpectrum(const Module1& m, const ConditionBoxes& boxes) {
  const AxisSpectrumTerms t = AxisTermsOf(m.PhotonSpectrum, m.SpectrumPeak, m.Table.muEnAir);
  EngineInputs inputs;
  inputs.axis = BeamSpectrumAsRead(t.relative, t.peak, t.photonFluence, t.energyFluence, t.airKerma);
  inputs.params = RunParametersAsRead(RunParametersFromBoxes(boxes));
  return inputs;
}

}  // namespace orvane
