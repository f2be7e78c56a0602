#pragma once
// The beam-quality table across tube voltages: for each voltage the beam-axis half-value layers as the
// engine finds them, the mean energy, the output when the tube is calibrated, and the heel effect's
// anode-to-cathode ratio of air kerma at 15 cm, as "Result.dat" would hold it.
#include <optional>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "engine_inputs.h"
#include "field_checks.h"
#include "spectrum_model.h"
#include "tube_calibration.h"

namespace orvane {

// The edge points of the anode-cathode axis the heel ratio compares (x = +15 and -15 cm, y = 0).
inline constexpr int kAnodeEdgeColumn = kGridX, kCathodeEdgeColumn = 1, kAxisRow = 1;
// Air kerma falls from a half to a quarter over the second half-value layer.
inline constexpr float kQuarterPercent = 25.0f;

struct BeamQualityRow {
  double kv = 0;             // as used: brought into range as the voltage box is
  double hvl1Mm = 0;         // as "Beam_Axis.dat" holds it
  double hvl2Mm = 0;         // quarter-value layer less the first HVL, same stepping and rounding
  double meanEnergyKeV = 0;  // beam-axis photon spectrum, sum E q / sum q
  double airKermaSum = 0;    // the model's beam-axis sum: times the calibration factor, uGy/mAs at 100 cm
  double anodeKerma = 0;     // relative air kerma at x = +15 cm, as "Result.dat" holds it
  double cathodeKerma = 0;   // at x = -15 cm
  double Homogeneity() const { return hvl1Mm / hvl2Mm; }
  double AnodeOverCathode() const { return anodeKerma / cathodeKerma; }
};

// The relative air kerma at (xCm, yCm) in the plane 100 cm from the focus as the engine computes a
// grid point: the point's air kerma over the beam-axis sum, unrounded, at any position. nullopt, with
// `fault` saying why, when no photons reach the point or its spectrum has no half-value layer.
std::optional<double> RelativeAirKermaAt(const AttenuationTable& table, const EngineInputs& inputs, float xCm,
                                         float yCm, PointFault& fault,
                                         EmissionModel model = EmissionModel::kTucker);

// The beam-axis figures of a row alone: half-value layers as the engine finds them from the spectrum
// as "B_SPCTL.dat" holds it, the mean energy and the air-kerma sum, for conditions `c` (the voltage and
// angle brought into range, UsedConditions) by their emission model. `tables` supplies the model's
// attenuation table, `table` the engine's. Throws ModelError or std::runtime_error saying why the model
// or the engine refuses the conditions.
struct BeamAxisQuality {
  double kv = 0;  // as used
  double hvl1Mm = 0, hvl2Mm = 0, meanEnergyKeV = 0, airKermaSum = 0;
};
BeamAxisQuality BeamAxisQualityAt(const AttenuationTable& table, const ModelTable& tables,
                                  const FieldConditions& c);

// One row for conditions `c`: BeamAxisQualityAt and the edge points' air kerma.
BeamQualityRow BeamQualityAt(const AttenuationTable& table, const ModelTable& tables,
                             const FieldConditions& c);

// Rows for every voltage of `kvs` with the other conditions of `conditions`, computed on all cores.
// Throws the refusal of the first voltage (in the order given) that is refused.
std::vector<BeamQualityRow> BeamQualitySeries(const AttenuationTable& table, const ModelTable& tables,
                                              const FieldConditions& conditions,
                                              const std::vector<double>& kvs);

// The calibration the table's output column comes from.
struct SeriesCalibration {
  std::optional<double> factor;  // uGy/mAs at 100 cm per unit of sum; the column is empty without one
  std::string label;             // CalibrationLabel of the measurement
  std::string problem;           // why a calibration there cannot be used (the file, the line, the reason)
  bool typical = false;          // the output is a published figure, not a measurement of this tube
  std::string warning;           // OutputWarning of the measurement, empty when usual or none
};
// The working folder's calibration (ReadFolderCalibration) for the table, with the attenuation table
// `tables`; the factor is `model`'s.
SeriesCalibration FolderSeriesCalibration(const ModelTable& tables,
                                          EmissionModel model = EmissionModel::kTucker);

// The table as CSV, the one text orvane-series and the window write: "#" lines naming the conditions
// (voltage aside, each number in its shortest form) with their emission model and the calibration or
// why it is not used, the header, one row per voltage.
std::string BeamQualityCsv(const std::vector<BeamQualityRow>& rows, const FieldConditions& conditions,
                           const SeriesCalibration& calibration);

}  // namespace orvane
