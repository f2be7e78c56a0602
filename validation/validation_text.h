#pragma once
// The validation page: the figures of Orvane and of the peer toolkit side by side, and the text
// around them. The reading of the differences is worded from the figures, so it changes with them.
#include <string>
#include <vector>

namespace orvane::validation {

// One point of one condition: Orvane's value and the peer's.
struct Pair {
  double orvane = 0;
  double peer = 0;
};

struct PointRow {
  double xCm = 0, yCm = 0;
  bool interpolated = false;  // Orvane's value lies midway between two grid columns
  Pair photonFluence, airKerma, hvlMm, hvlRelative;
};

struct Condition {
  std::string name;        // "A"
  std::string conditions;  // "100 kV, 16°, inherent 2.5 mm Al, added 1 mm Al, 0 mm Cu"
  Pair axisHvlMm;
  std::vector<PointRow> rows;  // X = -15 .. 15 cm on the axis, then (0, 15 cm)
};

std::string ValidationPage(const std::vector<Condition>& conditions);

}  // namespace orvane::validation
