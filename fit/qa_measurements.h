#pragma once
// "QA_Measurements.dat": what the physicist measured at a quality-control visit, to fit the tube to.
// One "key = value" line each, numbers followed by their units, CRLF, written whole:
//   date = 2026-12-12
//   instrument = multimeter 1234
//   note = room 3                                 (free text, may be empty)
//   hvl = 80 kV, 3.1 mm Al, 0 mm Al added, 3 %    (any number: voltage, HVL1, added filtration, uncertainty)
//   output = 80 kV, 81.98 uGy/mAs, 100 cm, 5 %    (any number: voltage, air kerma per mAs, distance,
//   uncertainty) heel = 80 kV, 100 cm, 2 %, normalised         (at most one: voltage, distance from the
//   focus, uncertainty, heel_point = -10 cm, 1.08                      "normalised" to the centre or "not
//   normalised"; then its heel_point = 0 cm, 1                           points: position along the
//   anode-cathode axis, positive heel_point = 10 cm, 0.87                       toward the anode, and
//   relative air kerma)
#include <optional>
#include <string>
#include <vector>

#include "language.h"

namespace orvane {

inline constexpr const char* kQaMeasurementsFile = "QA_Measurements.dat";

// A measurement's uncertainty (one standard deviation, % of the measured value) when none is given.
inline constexpr double kDefaultHvlUncertaintyPercent = 3.0;
inline constexpr double kDefaultOutputUncertaintyPercent = 5.0;
inline constexpr double kDefaultHeelUncertaintyPercent = 2.0;
// A heel profile needs points away from the centre to say anything about the angle.
inline constexpr int kMinHeelPoints = 3;
// The most measurements (HVLs, outputs and heel points together) one set may hold: the fit of that
// many takes a few seconds; a visit's measurements are a few dozen.
inline constexpr int kMaxMeasurements = 200;

struct HvlMeasurement {
  double kv = 0;
  double hvlMm = 0;      // HVL1, mm Al
  double addedAlMm = 0;  // added aluminium in place during the measurement
  double uncertaintyPercent = kDefaultHvlUncertaintyPercent;
};

struct OutputMeasurement {
  double kv = 0;
  double outputUGyPerMas = 0;  // air kerma per mAs at distanceCm
  double distanceCm = 100;
  double uncertaintyPercent = kDefaultOutputUncertaintyPercent;
};

struct HeelPoint {
  double positionCm = 0;  // along the anode-cathode axis at distanceCm, positive toward the anode
  double relativeKerma = 0;
};

struct HeelProfile {
  double kv = 0;
  double distanceCm = 100;  // from the focus
  double uncertaintyPercent = kDefaultHeelUncertaintyPercent;
  bool normalised = true;  // 1 at the centre; otherwise in any unit, normalised by the fit
  std::vector<HeelPoint> points;
};

struct QaMeasurements {
  std::string date, instrument, note;
  std::vector<HvlMeasurement> hvls;
  std::vector<OutputMeasurement> outputs;
  std::optional<HeelProfile> heel;
};

// The first problem of the measurements, naming the measurement ("HVL 2: ..."), empty when sound: more
// than kMaxMeasurements measurements, a value that is not finite, a voltage outside the conditions form's
// range, an HVL, output or relative kerma of 0 or less, a negative added filtration, a distance or an output
// the calibration refuses, an uncertainty outside (0, 100) %, a heel with fewer than kMinHeelPoints points,
// two points at one position, a point outside the field (15 cm from the centre at 100 cm, in proportion at
// other distances), a profile not normalised that does not reach across the centre, a line break in a text.
std::string MeasurementsProblem(const QaMeasurements& m);

// What a fit without an HVL, an output or a heel profile is refused with.
inline constexpr Bilingual kNothingToFit{"あてはめる測定がありません", "there are no measurements to fit"};
inline bool HasMeasurementsToFit(const QaMeasurements& m) {
  return !m.hvls.empty() || !m.outputs.empty() || m.heel.has_value();
}

// The file's text; throws FileError when MeasurementsProblem finds one.
std::string FormatQaMeasurements(const QaMeasurements& m);
// Writes the file whole (temporary file renamed over it); throws FileError and leaves the file as it was.
void WriteQaMeasurements(const std::string& path, const QaMeasurements& m);

// Throws FileError naming the file and the line of anything the writer does not write, or of a
// measurement MeasurementsProblem refuses.
QaMeasurements ParseQaMeasurements(const std::vector<std::string>& lines, const std::string& fileName);
// nullopt when there is no file at `path`; throws FileError when it is there but cannot be used.
std::optional<QaMeasurements> ReadQaMeasurements(const std::string& path);

// The heel's relative air kerma at each point, normalised to the centre: as given when normalised,
// else divided by the value at 0 cm (interpolated linearly between the points on either side).
std::vector<double> NormalisedHeel(const HeelProfile& heel);

}  // namespace orvane
