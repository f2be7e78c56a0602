#pragma once
// How far each emission model's first half-value layer may lie from a measured beam's, in per cent. The
// validation page states it beside the measured beams, and a test holds both models to it on some of
// those beams, so that a change of the physics that drifts from the measurements is caught.

namespace orvane::validation {

struct HvlTolerance {
  double lowPercent, highPercent;
};
// Indexed by emission model: tucker (its HVL1 up to 9 % low at 100 kV, as published), nist.
inline constexpr HvlTolerance kHvl1Tolerance[] = {{-10.0, 1.5}, {-2.5, 2.5}};

}  // namespace orvane::validation
