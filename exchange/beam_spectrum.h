#pragma once
// "B_SPCTL.dat": 300 rows "0000.5, 0.12345", then the peak and the three axis sums, one per line
// in the pattern "0.0000E+00".
#include <limits>
#include <string>
#include <vector>

#include "bins.h"

namespace orvane {

inline constexpr const char* kBeamSpectrumFile = "B_SPCTL.dat";

namespace beam_spectrum_format {
inline constexpr const char* kEnergyPattern = "0000.0";             // columns 1-6
inline constexpr const char* kSeparator = ", ";                     // columns 7-8
inline constexpr const char* kValuePattern = "0.00000";             // columns 9-15
inline constexpr const char* kSumPattern = "0.0000E+00";            // lines 301-304
inline constexpr int kEnergyColumns = 6;                            // engine reads columns 1-6 (ignored),
inline constexpr int kValueFirstColumn = 8, kValueLastColumn = 15;  // 7 (ignored), 8-15 the value
inline constexpr int kFirstSumLine = 302;  // photon-fluence, energy-fluence and air-kerma sums: 302-304
}  // namespace beam_spectrum_format

struct BeamSpectrum {
  BinArray<float> relative{};  // photon fluence per bin over the peak, as read (five decimals)
  float peak = 0;              // largest unnormalised photon-fluence value
  float photonFluenceSum = 0;  // the three AxisTerms
  float energyFluenceSum = 0;
  float airKermaSum = 0;
};

// The smallest beam-axis sum the field can be given relative to. The engine holds the sums in single
// precision, where anything smaller is 0 or subnormal, with too few significant bits to divide by.
inline constexpr float kSmallestAxisSum = std::numeric_limits<float>::min();  // 1.17549435E-38

// True when a beam-axis sum, as the engine holds it, is finite and at least kSmallestAxisSum.
bool IsUsableAxisSum(float sum);
// The same for a sum the front end is about to write, judged as the engine will read it back.
bool AxisSumReadsUsable(double sum);

// Engine: lines 1-300 fixed-column (text after column 15 and negative values refused), then four lines of
// one number each, then nothing more.
BeamSpectrum ReadBeamSpectrum(const std::string& path);
BeamSpectrum ParseBeamSpectrum(const std::vector<std::string>& lines, const std::string& fileName);

// Front end: writes the relative values (q/peak), the peak and the three sums.
void WriteBeamSpectrum(const std::string& path, const BinArray<double>& relative, double peak,
                       double photonFluenceSum, double energyFluenceSum, double airKermaSum);
std::string FormatBeamSpectrum(const BinArray<double>& relative, double peak, double photonFluenceSum,
                               double energyFluenceSum, double airKermaSum);

// What the engine reads from the file the front end writes for these values, without a file: the
// same text, parsed the same way, so every value has the file's rounding.
BeamSpectrum BeamSpectrumAsRead(const BinArray<double>& relative, double peak, double photonFluenceSum,
                                double energyFluenceSum, double airKermaSum);

}  // namespace orvane
