#include "engine_inputs.h"

namespace orvane {

namespace {
constexpr int kAxisRunMode = 1;  // the beam axis, whose sums the engine divides by
}

EngineInputs EngineInputsFromBoxes(Module1& scratch, ConditionBoxes& boxes, EmissionModel model) {
  ClampConditions(boxes);
  scratch.PhotonSpectrum.fill(0);
  scratch.PointX = 0;  // the beam axis: R = Q = 1, as in the beam-axis run
  scratch.PointY = 0;
  scratch.SpectrumMode = kAxisRunMode;
  SpectrumModel(scratch, boxes, model);
  return EngineInputsOfAxisSpectrum(scratch, boxes);
}

EngineInputs EngineInputsOfAxisSpectrum(const Module1& m, const ConditionBoxes& boxes) {
  const AxisSpectrumTerms t = AxisTermsOf(m.PhotonSpectrum, m.SpectrumPeak, m.MuEnAir);
  EngineInputs inputs;
  inputs.axis = BeamSpectrumAsRead(t.relative, t.peak, t.photonFluence, t.energyFluence, t.airKerma);
  inputs.params = RunParametersAsRead(RunParametersFromBoxes(boxes));
  return inputs;
}

}  // namespace orvane
