#pragma once
// "Beam_Axis.dat": 300 rows "   0.5   0.12345", the peak (" 0.1235E+05") and the axis HVL in mm (" 2.951").
#include <string>

#include "bins.h"

namespace orvane {

inline constexpr const char* kBeamAxisSummaryFile = "Beam_Axis.dat";

namespace beam_axis_format {
inline constexpr int kEnergyWidth = 6, kEnergyDecimals = 1;
inline constexpr const char* kSeparator = "  ";
inline constexpr int kValueWidth = 8, kValueDecimals = 5;
inline constexpr int kPeakWidth = 11, kPeakDigits = 4;
inline constexpr int kHvlWidth = 6, kHvlDecimals = 3;
inline constexpr double kCmToMm = kMmPerCm;  // the engine holds the HVL in cm, the file mm
}  // namespace beam_axis_format

// Engine: relative values and peak as read from "B_SPCTL.dat", axis HVL in cm (written in mm).
void WriteBeamAxisSummary(const std::string& path, const BinArray<float>& relative, float peak,
                          float axisHvlCm);
std::string FormatBeamAxisSummary(const BinArray<float>& relative, float peak, float axisHvlCm);
// The axis HVL's line as the engine writes it (" 2.951"), and the number that line holds (mm).
std::string AxisHvlMmText(float axisHvlCm);
double AxisHvlMmAsWritten(float axisHvlCm);
// The HVL in mm: the single-precision value in cm times 10, rounded to single precision once more.
float AxisHvlMm(float axisHvlCm);

struct BeamAxisSummary {
  BinArray<double> relative{};
  double peak = 0;
  double axisHvlMm = 0;
};
// Front end: 300 lines of exactly two numbers (the energy dropped), then the peak and the HVL, one
// number each; a line with more or fewer is refused.
BeamAxisSummary ReadBeamAxisSummary(const std::string& path);
// What the front end reads back from the file the engine writes for these values, without a file.
BeamAxisSummary BeamAxisSummaryAsRead(const BinArray<float>& relative, float peak, float axisHvlCm);

}  // namespace orvane
