#pragma once
// What a tube output and an exposure may be. One rule for the calibration dialog, the reader of
// "Tube_Output.dat", the live window, the command-line tools and the Python module, so each refuses
// the same figures with the same words; the caller names where the figure came from (a box, an
// option, a keyword, a line of a file).
#include <string>
#include <string_view>

namespace orvane {

// Outputs are stated at 100 cm from the focus.
inline constexpr double kReferenceDistanceCm = 100.0;
// Closer than 10 cm the chamber sees scatter from the housing and the focus is no point source; no
// room holds a distance beyond 10 m. The bounds of a calibration's distance and of an exposure's
// focus-surface distance alike.
inline constexpr double kMinCalibrationDistanceCm = 10.0;
inline constexpr double kMaxDistanceCm = 1000.0;

// What diagnostic tungsten tubes give on the beam axis at 100 cm, about 5 to 250 µGy/mAs: the peer
// toolkit's outputs in data/peer-spekpy-2.5.3-output.tsv run from 4.5 (40 kV) to 235 µGy/mAs
// (148 kV) through 2.5 mm Al, as published outputs of tubes do over 40 to 150 kV. An output outside
// is asked about (dialog) or warned of (tools), not refused.
inline constexpr double kUsualOutputLowUGyPerMas = 5.0;
inline constexpr double kUsualOutputHighUGyPerMas = 250.0;
// A hundred times beyond either end is no tube's output but a slip of unit (mGy or nGy for µGy) or
// of digits: refused.
inline constexpr double kPossibleOutputLowUGyPerMas = kUsualOutputLowUGyPerMas / 100;
inline constexpr double kPossibleOutputHighUGyPerMas = kUsualOutputHighUGyPerMas * 100;
// The most one exposure takes: 1000 mA for 10 s.
inline constexpr double kMaxExposureMas = 10000.0;

// An output measured at `distanceCm` brought to 100 cm by the inverse square law.
double OutputAtReference(double outputUGyPerMas, double distanceCm);

// Why a figure cannot be, `name` saying where it came from; empty when it can.
// The measured output: a finite number more than 0.
std::string OutputProblem(std::string_view name, double uGyPerMas);
// A distance from the focus (calibration or exposure): finite, within the distance bounds.
std::string DistanceProblem(std::string_view name, double cm);
// The output of a measurement at 100 cm: within the possible outputs. Call after the two above.
std::string OutputAtReferenceProblem(double outputUGyPerMas, double distanceCm);
// The tube current-time product of an exposure: finite, more than 0, at most kMaxExposureMas.
std::string MasProblem(std::string_view name, double mAs);

// A sound output whose value at 100 cm lies outside what tubes usually give: the warning, else empty.
std::string OutputWarning(double outputUGyPerMas, double distanceCm);

}  // namespace orvane
