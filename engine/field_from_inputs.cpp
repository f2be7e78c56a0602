/*
 * Computes the field in memory from the inputs. ComputeFieldFromInputs first refuses conditions
 * outside the model, then finds the beam-axis half-value layer and hands it to the field
 * calculation, which runs on the best kernel set. Grid points whose half-value layer is not
 * positive are refused last. BeamAxisHalfValueLayerCm turns a missing half-value layer into an
 * exception whose message gives the cause. axisHvlCm is written before the field runs, so it holds
 * a value even when the run is cancelled.
 */
#include "field_from_inputs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "field_checks.h"
#include "field_kernels.h"
#include "half_value_layer.h"
#include "language.h"

namespace orvane {
namespace {

// The beam-axis spectrum gives no AxisHvl: say why.
[[noreturn]] void ThrowAxisHvlFault(int upperBin, HvlFault fault) {
  const std::string file = kBeamSpectrumFile;
  // The all-zero case is tested before the fault, so HalfValueLayer's reported fault is not
  // consulted when every value is 0.
  if (upperBin == 0)
    throw std::runtime_error(
        Text({"{1}: スペクトルの値（1〜300 行目）がすべて 0 なので、ビーム軸の半価層がありません。"
              "条件を書き直してスペクトルを作り直してください",
              "{1}: every spectrum value (lines 1 to 300) is 0, so the beam axis has no "
              "half-value layer"},
             {file}));
  if (fault == HvlFault::kNoWeight)
    throw std::runtime_error(
        Text({"{1}: ビーム軸のスペクトルに 10 keV より上（21〜300 番目の区分）の空気カーマの重みが"
              "ないので、半価層がありません",
              "{1}: the beam-axis spectrum has no air-kerma weight above 10 keV (bins 21 "
              "to 300), so it has no half-value layer"},
             {file}));
  // The aluminium limit named is kHvlMaxSteps steps of kHvlStepCm each, rounded to whole
  // centimetres.
  throw std::runtime_error(
      Text({"{1}: ビーム軸のスペクトルがアルミニウム {2} cm でも半分にならないので、半価層がありません",
            "{1}: the beam-axis spectrum is not halved by {2} cm of aluminium, so it has no "
            "half-value layer"},
           {file, std::to_string(std::lround(kHvlMaxSteps * kHvlStepCm))}));
}

}  // namespace

float BeamAxisHalfValueLayerCm(const AttenuationTable& table, const BeamSpectrum& axis) {
  // Clamped so the search's upper bin never exceeds kBins.
  const int upperBin = std::min(BeamAxisUpperBin(axis.relative), kBins);
  HvlFault fault = HvlFault::kNone;
  const std::optional<float> hvlCm = HalfValueLayer(axis.relative, upperBin, table, &fault);
  if (!hvlCm) ThrowAxisHvlFault(upperBin, fault);
  return *hvlCm;
}

bool ComputeFieldFromInputs(const AttenuationTable& table, const BeamSpectrum& axis,
                            const RunParameters& params, float& axisHvlCm, FieldResult& result,
                            const FieldRunControl& control, EmissionModel model) {
  CheckConditions(params);
  axisHvlCm = BeamAxisHalfValueLayerCm(table, axis);
  // On cancellation false returns before the point check, so a partly filled result is never
  // checked.
  if (!ComputeFieldWith(kernels::BestKernels(), table, params, axis, axisHvlCm, result, control, model))
    return false;
  CheckPointHalfValueLayers(result);
  return true;
}

}  // namespace orvane
