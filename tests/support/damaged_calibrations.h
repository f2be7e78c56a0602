#pragma once
// Damaged "Tube_Output.dat" files and where and why every path says each cannot be used (in English):
// orvane-series, the beam-quality window, the conditions form's status line, Python's load.
#include <string>

#include "unsound_calibrations.h"

namespace orvane::test {

struct DamagedCalibration {
  const char* name;
  const char* from;  // in CalibrationFileText("50", "100")
  const char* to;
  const char* where;
};

inline constexpr DamagedCalibration kDamagedCalibrations[] = {
    {"decimal comma", "output = 50 ", "output = 4,5 ",
     "Tube_Output.dat, line 1: expected a number and \"uGy/mAs\" for output, found '4,5 uGy/mAs'"},
    {"byte-order mark before a damaged line", "output = 50 ", "\xEF\xBB\xBFoutput = 4,5 ",
     "Tube_Output.dat, line 1: expected a number and \"uGy/mAs\" for output, found '4,5 uGy/mAs'"},
    {"closer than 10 cm", "distance = 100 cm", "distance = 5 cm",
     "Tube_Output.dat, line 2: distance must be from 10 to 1000 cm (it is 5)"},
    {"no tube's output", "output = 50 ", "output = 1e30 ",
     "Tube_Output.dat, line 1: 1E+30 µGy/mAs at 100 cm is no X-ray tube's output"},
    {"line missing", "note = \r\n", "", "Tube_Output.dat, line 10: the file ends without note"},
};

inline std::string DamagedCalibrationText(const DamagedCalibration& c) {
  std::string text = CalibrationFileText("50", "100");
  return text.replace(text.find(c.from), std::string(c.from).size(), c.to);
}

}  // namespace orvane::test
