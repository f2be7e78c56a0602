#pragma once
// Typical tube outputs: an independent toolkit's computed air kerma per mAs at 100 cm on the beam axis
// for 2.5 mm Al with or without 0.1 mm Cu, target angles 12° and 16°, 40 to 148 kV (the tab-separated
// table "peer-spekpy-2.5.3-output.tsv" installed with the program). Offered where the tube's own
// output has not been measured, always marked "typical, not measured".
#include <string>
#include <vector>

#include "tube_calibration.h"

namespace orvane {

inline constexpr const char* kTypicalOutputFile = "peer-spekpy-2.5.3-output.tsv";
// The note of a typical figure: where it comes from. It never stays on a measurement.
inline constexpr const char* kTypicalNote = "SpekPy 2.5.3 (casim)";
// The inherent filtration of every row, mm Al.
inline constexpr double kTypicalInherentMm = 2.5;

struct TypicalOutput {
  double angleDegrees = 0;
  double kv = 0;
  double copperMm = 0;         // added copper; the aluminium is 2.5 mm in every row
  double outputUGyPerMas = 0;  // at 100 cm
};

// The default physics model's rows of the table, in the file's order. Throws FileError naming the file
// and the line of a row that is not the table's ("#" lines and the header aside).
std::vector<TypicalOutput> ParseTypicalOutputs(const std::vector<std::string>& lines,
                                               const std::string& fileName);
std::vector<TypicalOutput> ReadTypicalOutputs(const std::string& path);

// A row as a calibration: at 100 cm, 2.5 mm Al inherent, its copper as added copper, marked typical,
// with `date` (the day it was chosen) and a note naming where the figure comes from.
TubeCalibration TypicalCalibration(const TypicalOutput& row, const std::string& date);

}  // namespace orvane
