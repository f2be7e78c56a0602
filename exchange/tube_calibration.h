#pragma once
// "Tube_Output.dat": one measurement of the tube's output that makes the model's relative figures
// absolute. One "key = value unit" line each, CRLF, written whole:
//   output = 81.98 uGy/mAs
//   distance = 100 cm
//   tube_voltage = 80 kV
//   target_angle = 16 deg
//   inherent_filtration = 2.5 mm Al
//   added_aluminium = 0 mm Al
//   added_copper = 0 mm Cu
//   date = 2026-12-12
//   source = measured            (or "typical": a published figure, not a measurement of this tube)
//   note = chamber 1234, room 3  (free text, may be empty)
#include <optional>
#include <string>
#include <vector>

#include "output_limits.h"

namespace orvane {

inline constexpr const char* kTubeCalibrationFile = "Tube_Output.dat";

struct TubeCalibration {
  double outputUGyPerMas = 0;  // measured air kerma per mAs at distanceCm
  double distanceCm = kReferenceDistanceCm;
  double kv = 0;  // conditions of the measurement
  double angleDegrees = 0;
  double inherentMm = 0;  // mm Al
  double addedAlMm = 0;
  double addedCuMm = 0;
  std::string date;      // as entered, e.g. 2026-12-12
  bool typical = false;  // a published figure ("typical, not measured"), not this tube's
  std::string note;
};

// Refuses what no measurement can be: a value that is not finite, an output or distance the limits of
// output_limits.h refuse, a voltage or angle of 0 or less, a negative filter, a line break in the date
// or note. Returns the reason, empty when sound.
std::string CalibrationProblem(const TubeCalibration& c);

// The file's text; throws FileError when CalibrationProblem finds one.
std::string FormatTubeCalibration(const TubeCalibration& c);
// Writes the file whole (temporary file renamed over it); throws FileError.
void WriteTubeCalibration(const std::string& path, const TubeCalibration& c);

// Every key exactly once, in any order, each number followed by its unit, a UTF-8 byte-order mark
// before the first key skipped; throws FileError naming the file and the line of anything else, or of
// a value CalibrationProblem refuses.
TubeCalibration ParseTubeCalibration(const std::vector<std::string>& lines, const std::string& fileName);
// nullopt when there is no file at `path`; throws FileError when it is there but cannot be used.
std::optional<TubeCalibration> ReadTubeCalibration(const std::string& path);

}  // namespace orvane
