#pragma once
// "MUs-OV.dat": 300 rows of energy (keV) and four coefficients, each in fixed columns.
#include <string>
#include <vector>

#include "bins.h"

namespace orvane {

inline constexpr const char* kAttenuationTableFile = "MUs-OV.dat";

// For a command-line user whose working folder holds no attenuation table: what to do, in the current
// language; empty when the folder holds one.
std::string MissingTableAdvice();

namespace attenuation_format {
inline constexpr int kEnergyWidth = 6, kEnergyDecimals = 1;  // columns 1-6
inline constexpr int kCoefficientWidth = 13;                 // columns 7-19, 20-32, 33-45, 46-58
inline constexpr int kCoefficientDigits = 5;
inline constexpr int kFirstCoefficientColumn = 7;  // 1-based
}  // namespace attenuation_format

template <typename Real>
struct AttenuationTableOf {
  BinArray<Real> muTarget{};  // tungsten, 1/cm
  BinArray<Real> muAl{};      // aluminium, 1/cm
  BinArray<Real> muCu{};      // copper, 1/cm
  BinArray<Real> muEnAir{};   // air energy absorption, cm2/g; used only as a weight
};
using AttenuationTable = AttenuationTableOf<float>;  // the engine's single-precision table

// Both readers take lines 1-300 and ignore any after them; every row holds exactly its five numbers,
// apart from each other, so both programs read the same numbers or refuse the file.
// Engine: fixed-column read; text after column 58 is refused.
AttenuationTable ReadAttenuationTableFixed(const std::string& path);
AttenuationTable ParseAttenuationTableFixed(const std::vector<std::string>& lines,
                                            const std::string& fileName);
// Front end: free-form read of five numbers per line, the energy dropped.
AttenuationTableOf<double> ReadAttenuationTableFree(const std::string& path);
// Generator: the whole file text.
std::string FormatAttenuationTable(const AttenuationTableOf<double>& table);

}  // namespace orvane
