#pragma once
// A field as the Python module hands it over: the four quantities over the whole 30 x 30 cm field
// (the computed half mirrored), [y][x] with y and x from -150 to 150 mm, in plain buffers.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "beam_axis_summary.h"
#include "conditions_field.h"
#include "field_result.h"
#include "loaded_run.h"
#include "tube_output.h"

namespace orvane {

inline constexpr int kWholeRows = 2 * kGridY - 1;  // 151: y = -150 .. 150 mm
inline constexpr int kWholePoints = kWholeRows * kGridX;

enum WholeQuantity { kPhotonFluence, kEnergyFluence, kAirKerma, kHvlRelative, kHvlMm, kWholeQuantities };

struct WholeField {
  FieldConditions conditions;        // as used, thicknesses in mm
  RunParametersOf<double> asRead{};  // a loaded run's conditions as "B2F.dat" holds them, thicknesses in cm
  BeamAxisSummary axis;              // beam-axis spectrum, peak and HVL (mm) as "Beam_Axis.dat" holds them
  double references[field_result_format::kBlocks] = {};  // "Result.dat"'s reference values
  // [quantity][row * 151 + column]; each buffer is handed to NumPy, which then owns it.
  std::unique_ptr<double[]> grids[kWholeQuantities];
};

// Row r (0..150) of the whole field in mm from the anode-cathode axis.
constexpr int WholeRowYMm(int r) { return -150 + 2 * r; }

// The engine's field for `c` (the conditions passing through the form's clamps and the files'
// rounding). Throws ModelError or std::runtime_error with the reason when it is refused, naming the
// conditions by `names`.
WholeField ComputeWholeField(const ConditionTables& tables, const FieldConditions& c,
                             const ConditionNames* names = nullptr);

// The results of a finished run in `folder`, with ReadRun's refusals (FileError).
WholeField LoadWholeField(const std::string& folder);

// The tube output of a run loaded from `folder` by its calibration "Tube_Output.dat", computed with the
// folder's attenuation table (`shipped` when the folder holds none). nullopt without a calibration, and
// also, with `problem` saying why, when the calibration cannot be used.
std::optional<RunOutput> LoadedRunOutput(const std::string& folder, const WholeField& whole,
                                         const ConditionTables& shipped, std::string& problem);

}  // namespace orvane
