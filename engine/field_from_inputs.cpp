#include "field_from_inputs.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "field_checks.h"
#include "field_kernels.h"
#include "half_value_layer.h"

namespace orvane {

bool ComputeFieldFromInputs(const AttenuationTable& table, const BeamSpectrum& axis,
                            const RunParameters& params, float& axisHvlCm, FieldResult& result,
                            const FieldRunControl& control) {
  CheckConditions(params);
  const int upperBin = std::min(BeamAxisUpperBin(axis.relative), kBins);
  if (upperBin == 0) throw std::runtime_error("no photons are left in the beam-axis spectrum");
  HvlFault fault = HvlFault::kNone;
  const std::optional<float> hvlCm = HalfValueLayer(axis.relative, upperBin, table, &fault);
  if (!hvlCm)
    throw std::runtime_error(
        fault == HvlFault::kNoWeight
            ? "the beam-axis spectrum has no air kerma above 10 keV, so it has no half-value layer"
            : "the beam-axis spectrum is not halved by 100 cm of aluminium");
  axisHvlCm = *hvlCm;
  return ComputeFieldWith(kernels::BestKernels(), table, params, axis, axisHvlCm, result, control);
}

}  // namespace orvane
