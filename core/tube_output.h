#pragma once
// Absolute output from one measurement. The model's beam-axis air-kerma sum (the fourth number after
// the spectrum in "B_SPCTL.dat") carries one fixed constant for every condition, so a single measured
// air kerma per mAs fixes that constant for every other voltage, filter and field point.
#include <optional>
#include <string>

#include "run_parameters.h"
#include "spectrum_model.h"
#include "tube_calibration.h"

namespace orvane {

// The model's figures on the beam axis for a set of conditions.
struct AxisFigures {
  double airKermaSum = 0;    // sum of muEnAir E q: model units, proportional to air kerma per mAs
  double meanEnergyKeV = 0;  // sum E q / sum q of the photon spectrum
};

// The model's beam-axis figures for conditions `c` as used: voltage and angle brought into range as
// "Ｘ線スペクトル" brings them (UsedConditions). Throws ModelError (ConditionError for a thickness that
// is none) when the model refuses.
AxisFigures BeamAxisFigures(const ModelTable& table, const FieldConditions& c);
// The figures of a beam-axis spectrum already computed.
AxisFigures AxisFiguresOf(const ModelSpectrum& axis, const ModelTable& table);

// The measurement's conditions, with emission model `model`.
FieldConditions CalibrationConditions(const TubeCalibration& c, EmissionModel model = EmissionModel::kTucker);
// An output of `outputUGyPerMas` measured at `distanceCm` from the focus with conditions `c`.
TubeCalibration CalibrationAt(const FieldConditions& c, double outputUGyPerMas,
                              double distanceCm = kReferenceDistanceCm);

// µGy/mAs at 100 cm per unit of the beam-axis air-kerma sum: the measured output brought to 100 cm by
// the inverse square, over the model's sum for the measured conditions. Throws ModelError saying why
// when the calibration is unsound or its voltage or angle lies outside what the conditions form accepts
// (which would silently move the measurement to other conditions), or the model refuses the conditions.
// The model's sums are those of `model`: the measurement holds for either model, its factor is the model's.
double CalibrationFactor(const TubeCalibration& c, const ModelTable& table,
                         EmissionModel model = EmissionModel::kTucker);

// Air kerma per mAs at `distanceCm` from the focus for kerma `atReferenceUGyPerMas` at 100 cm.
double AtDistance(double atReferenceUGyPerMas, double distanceCm);

// How an output is labelled: "measured 2026-12-12 at 80 kV, 16°, ..." or with "typical, not measured".
std::string CalibrationLabel(const TubeCalibration& c);

// The beam-axis output in µGy/mAs at 100 cm for conditions whose beam-axis air-kerma sum is `airKermaSum`,
// by a calibration's `factor`: the output of any conditions other than the measured ones.
inline double OutputOfSum(double factor, double airKermaSum) { return factor * airKermaSum; }
// The air kerma per mAs at 100 cm at a point of relative air kerma `relative` for the beam-axis output
// `beamAxisUGyPerMas`.
inline double PointOutput(double beamAxisUGyPerMas, double relative) { return beamAxisUGyPerMas * relative; }

// The absolute scale of a run in a calibrated folder: its beam-axis output and, from the same read of
// the file, where it comes from.
struct RunOutput {
  double beamAxisUGyPerMas = 0;  // at 100 cm from the focus
  std::string calibration;       // CalibrationLabel of the measurement
  TubeCalibration measurement;   // the calibration the output was computed from
  // A published figure, not a measurement of this tube.
  bool Typical() const { return measurement.typical; }
};

// The working folder's calibration as every window and tool takes it: the measurement and its scale
// factor, or, when the file is there but cannot be used, why (the file, the line and the reason) and
// no measurement, so no output from that file is shown anywhere.
struct FolderCalibration {
  std::optional<TubeCalibration> measurement;
  double factor = 0;    // CalibrationFactor of the measurement
  std::string problem;  // empty when the file is missing or used
};
// The factor is `model`'s.
FolderCalibration ReadFolderCalibration(const ModelTable& table,
                                        const std::string& calibrationPath = kTubeCalibrationFile,
                                        EmissionModel model = EmissionModel::kTucker);

// What is said wherever the output is left out because of `problem` (the problem, then that the
// calibration is not used).
std::string UnusableCalibrationText(const std::string& problem);

// The output of conditions `c` (as used, by their emission model) from the calibration file at
// `calibrationPath`; nullopt when there is none. Throws FileError naming the file and the line when the
// file cannot be used, ModelError when the conditions are refused.
std::optional<RunOutput> OutputOf(const FieldConditions& c, const ModelTable& table,
                                  const std::string& calibrationPath = kTubeCalibrationFile);
// The same for a run's conditions (thicknesses in cm, as "B2F.dat" holds them) and `model`.
std::optional<RunOutput> RunOutputOf(const RunParametersOf<double>& conditions, const ModelTable& table,
                                     const std::string& calibrationPath = kTubeCalibrationFile,
                                     EmissionModel model = EmissionModel::kTucker);

// The conditions form's read-out below its graph for the beam-axis spectrum of conditions `c` (as
// "Ｘ線スペクトル" used them): the mean energy always, the output at 100 cm when the folder is
// calibrated, and whether that output is measured or typical. Throws ModelError when the model refuses
// the conditions.
std::string BeamAxisReadout(const FieldConditions& c, const ModelTable& table);

// OutputOf for the exports, from the calibration at `calibrationPath`, with the attenuation table of
// `tables` (read from the working folder when `tables` holds none): a calibration that cannot be used leaves
// the exports as without one, and `problem` says why (empty when there is no calibration or it was used).
std::optional<RunOutput> OutputForExport(const FieldConditions& c, const ModelTable& tables,
                                         std::string& problem,
                                         const std::string& calibrationPath = kTubeCalibrationFile);
// The same for a run's conditions (thicknesses in cm) and `model`.
std::optional<RunOutput> RunOutputForExport(const RunParametersOf<double>& conditions,
                                            const ModelTable& tables, std::string& problem,
                                            const std::string& calibrationPath = kTubeCalibrationFile,
                                            EmissionModel model = EmissionModel::kTucker);

}  // namespace orvane
