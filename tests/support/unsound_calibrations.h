#pragma once
// Calibrations no tube gives, as a user types them, with the words every path refuses them with (in
// English): the calibration dialog, orvane-series --measured, the file orvane-export reads, Python.
#include <string>

namespace orvane::test {

struct UnsoundCalibration {
  const char* name;
  const char* output;    // µGy/mAs
  const char* distance;  // cm
  const char* reason;
};

inline constexpr UnsoundCalibration kUnsoundCalibrations[] = {
    {"zero output", "0", "100", "must be a finite number more than 0 µGy/mAs (it is 0)"},
    {"negative output", "-5", "100", "must be a finite number more than 0 µGy/mAs (it is -5)"},
    {"1e30 uGy/mAs", "1e30", "100", "1E+30 µGy/mAs at 100 cm is no X-ray tube's output"},
    {"1e-300 uGy/mAs", "1e-300", "100", "1E-300 µGy/mAs at 100 cm is no X-ray tube's output"},
    {"infinite at 100 cm", "1e308", "1000", "inf µGy/mAs at 100 cm is no X-ray tube's output"},
    {"1e300 at 1e10 cm", "1e300", "1e10", "must be from 10 to 1000 cm (it is 10000000000)"},
    {"closer than 10 cm", "80", "5", "must be from 10 to 1000 cm (it is 5)"},
};

// "Tube_Output.dat" holding `output` at `distance` measured at 80 kV, 12°, 2.5 mm Al and 0.1 mm Cu.
inline std::string CalibrationFileText(const std::string& output, const std::string& distance) {
  return "output = " + output + " uGy/mAs\r\ndistance = " + distance +
         " cm\r\ntube_voltage = 80 kV\r\ntarget_angle = 12 deg\r\ninherent_filtration = 2.5 mm Al\r\n"
         "added_aluminium = 0 mm Al\r\nadded_copper = 0.1 mm Cu\r\ndate = 2026-12-12\r\nsource = measured\r\n"
         "note = \r\n";
}

}  // namespace orvane::test
