#pragma once
// "B2F.dat": five lines, tube voltage (kV), target angle (degrees) and three thicknesses (cm).
#include <string>
#include <vector>

#include "bins.h"

namespace orvane {

inline constexpr const char* kRunParametersFile = "B2F.dat";

namespace run_parameters_format {
inline constexpr const char* kVoltagePattern = "000.0";
inline constexpr const char* kAnglePattern = "00.0";
inline constexpr const char* kAluminiumPattern = "0.000";  // inherent and added Al, cm
inline constexpr const char* kCopperPattern = "0.0000";    // added Cu, cm
inline constexpr double kMmToCm = kCmPerMm;                // the boxes hold mm, the file cm
}  // namespace run_parameters_format

template <typename Real>
struct RunParametersOf {
  Real tubeVoltage = 0;     // kV
  Real targetAngle = 0;     // degrees
  Real inherentFilter = 0;  // cm Al
  Real addedAl = 0;         // cm
  Real addedCu = 0;         // cm
};
using RunParameters = RunParametersOf<float>;

// Engine: five lines of exactly one number each, and nothing after them; a line with more is refused.
RunParameters ReadRunParameters(const std::string& path);
RunParameters ParseRunParameters(const std::vector<std::string>& lines, const std::string& fileName);
// Front end: the same five lines read as doubles; what CheckRunParameterRanges refuses in the engine's
// reading of them is refused too.
RunParametersOf<double> ReadRunParametersFree(const std::string& path);
// Front end: thicknesses in cm.
void WriteRunParameters(const std::string& path, const RunParametersOf<double>& p);
std::string FormatRunParameters(const RunParametersOf<double>& p);

// Throws FileError naming the line of `fileName` that lies outside the model: a tube voltage outside 1 to
// 150 kV, a target angle whose tangent is not above 0.15 (8.53 degrees) or not below 90 degrees, a filter
// thickness that is negative or not a number.
void CheckRunParameterRanges(const RunParameters& params, const std::string& fileName);

// What the engine reads from the file the front end writes for `p`, without a file (the file's rounding).
RunParameters RunParametersAsRead(const RunParametersOf<double>& p);

}  // namespace orvane
