#pragma once
// Air kerma in absolute units where the working folder's tube is calibrated: the scale of a shown
// map, and the incident air kerma at the entrance surface for an exposure (free in air: no
// backscatter from the patient).
#include <optional>
#include <string>

#include "conditions_field.h"
#include "run_parameters.h"
#include "tube_output.h"

namespace orvane {

// The scale of a field's air kerma, or why there is none (no calibration file, or one that cannot
// be used). The scale is the run's beam-axis output: µGy/mAs at 100 cm for relative air kerma 1.0.
struct KermaScale {
  std::optional<RunOutput> output;
  std::string reason;  // when there is no output
};

// For a run's conditions (thicknesses in cm), from "Tube_Output.dat" in the working folder, the way
// the CSV export takes it. `tables` supplies the attenuation table.
KermaScale KermaScaleFor(const RunParametersOf<double>& conditions, const ModelTable& tables,
                         EmissionModel model = EmissionModel::kTucker);
// The same for conditions held in mm, as the live window holds them.
KermaScale KermaScaleFor(const FieldConditions& conditions, const ModelTable& tables);

// µGy/mAs at 100 cm at a point of relative air kerma `relative`.
inline double AbsoluteKerma(const RunOutput& output, double relative) {
  return PointOutput(output.beamAxisUGyPerMas, relative);
}

// An exposure as typed: the tube current-time product and the focus-surface distance.
struct Exposure {
  double mAs = 0;
  double fsdCm = 0;
};
// The two box texts read as whole numbers (full-width forms as ASCII); `problem` names the box and
// why when one is empty, not a number, or outside the limits of output_limits.h (the mAs finite,
// more than 0 and at most kMaxExposureMas; the distance within the calibration's distance bounds).
std::optional<Exposure> ReadExposure(const std::string& mAsText, const std::string& fsdText,
                                     std::string& problem);

// Incident air kerma in µGy at the focus-surface distance for an output at 100 cm, by the inverse
// square law; no backscatter.
double IncidentKermaUGy(double uGyPerMasAt100, const Exposure& exposure);

// A dose as it reads best: "61.7 µGy" below 1 mGy, "1.23 mGy" from there on.
std::string DoseText(double uGy);

// A value of an absolute scale with three significant figures at most ("5.97", "10.2", "148").
std::string ScaleNumberText(double value);

}  // namespace orvane
