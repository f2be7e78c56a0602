#pragma once
// What the exports take out of a loaded run, without Qt: the three CSV texts, the heel-effect
// figures of the report, and the proposed file names.
//
// CSV is written by hand: UTF-8, comma separator, full stop as decimal point in every locale, '#'
// lines with the run's conditions and beam-axis HVL above one header row of names with units.
// Field values are written with every digit "Result.dat" holds (the shortest text that reads back
// as the same number); HVL in mm is the relative value times the beam-axis HVL, written exactly.
#include <string>
#include <vector>

#include "loaded_run.h"
#include "module1.h"
#include "tube_output.h"

namespace orvane {

// The shown quantity, as Form1 numbers it (1 energy fluence, 2 air kerma, 3 half-value layer): its block.
enum class Quantity { EnergyFluence = kEnergyFluenceBlock, AirKerma = kAirKermaBlock, Hvl = kHvlBlock };

// One row per point of the whole 30 x 30 cm field: y from -150 to 150 mm (the computed half
// mirrored), x from -150 to 150 mm in each; 151 x 151 rows.
// With `output` (a calibrated folder) a "#" line names the calibration and a last column
// air_kerma_uGy_per_mAs holds the point's air kerma per mAs at 100 cm: the output times air_kerma_rel.
std::string FieldCsv(const LoadedRun& run, const RunOutput* output = nullptr);
// The anode-cathode axis (y = 0): 151 rows with the field's columns.
std::string ProfileCsv(const LoadedRun& run, const RunOutput* output = nullptr);
// Energy, the beam-axis spectrum relative to its peak, and one column per point spectrum, relative
// to the beam-axis peak as drawn, headed with its point. A point spectrum computed under other
// conditions than the run's has them in its column's name and in a '#' line of their own.
std::string SpectraCsv(const LoadedRun& run, const std::vector<PointSpectrum>& points);
// "point_x50mm_y20mm_rel"; "point_x50mm_y20mm_60kV_16deg_inh2.5mm_Al1mm_Cu0.5mm_rel" under other conditions.
std::string PointColumnName(const PointSpectrum& point, const RunParametersOf<double>& runConditions);

// "100 kV, 16 deg, inherent 2.5 mm Al, added 1 mm Al, 0 mm Cu" (thicknesses in mm).
std::string ConditionsText(const RunParametersOf<double>& conditions);
// The same in short, for a line beside a graph: "100 kV, 16 deg, Al 2.5 + 1 mm, Cu 0 mm".
std::string ShortConditionsText(const RunParametersOf<double>& conditions);

// Air kerma and HVL along the anode-cathode axis at x = -15, -10, ... 15 cm, and their smallest and
// largest values over the field with where they lie (the first such point in row order).
struct FieldExtreme {
  double value = 0;
  int xMm = 0;
  int yMm = 0;  // distance from the anode-cathode axis; the field is symmetric about it
};
struct HeelFigures {
  static constexpr int kPoints = 7;
  int xCm[kPoints] = {-15, -10, -5, 0, 5, 10, 15};
  double airKerma[kPoints] = {};  // relative to the beam centre
  double hvlMm[kPoints] = {};
  FieldExtreme airKermaMin, airKermaMax, hvlMin, hvlMax;  // air kerma relative, HVL in mm
};
HeelFigures ComputeHeelFigures(const LoadedRun& run);

// File name stems: "air-kerma", "energy-fluence", "hvl"; "100kV_16deg".
const char* QuantitySlug(Quantity quantity);
std::string ConditionsSlug(const RunParametersOf<double>& conditions);

// Shortest text that reads back as the same double ("0.9876", "1.234e-05").
std::string ShortestText(double value);

}  // namespace orvane
