#pragma once
// Scaled bremsstrahlung cross-section chi = (beta^2 / Z^2) k dsigma/dk of tungsten (Z = 74), in mb:
// S. M. Seltzer and M. J. Berger, At. Data Nucl. Data Tables 35 (1986) 345. The numbers are those of
// data/seltzer-berger-tungsten.tsv (see data/README.md), which a test compares with this table.
#include <array>

namespace orvane::physics::seltzer_berger {

inline constexpr int kEnergies = 7;    // electron kinetic energies T
inline constexpr int kFractions = 14;  // photon energy as a fraction u = E/T of T

inline constexpr std::array<double, kEnergies> kElectronKeV{10, 20, 50, 100, 200, 500, 1000};
inline constexpr std::array<double, kFractions> kFraction{0,   0.1, 0.2, 0.3,  0.4,  0.5,  0.6,
                                                          0.7, 0.8, 0.9, 0.95, 0.97, 0.99, 1};

// kChi[t][j]: T = kElectronKeV[t], u = kFraction[j].
inline constexpr std::array<std::array<double, kFractions>, kEnergies> kChi{{
    {3.62, 3.805, 3.97, 4.107, 4.208, 4.269, 4.304, 4.341, 4.393, 4.476, 4.518, 4.524, 4.544, 4.55},
    {5.135, 5.327, 5.414, 5.405, 5.351, 5.296, 5.251, 5.229, 5.232, 5.262, 5.286, 5.293, 5.291, 5.311},
    {7.459, 7.201, 6.951, 6.709, 6.479, 6.262, 6.063, 5.89, 5.754, 5.662, 5.647, 5.643, 5.59, 5.59},
    {8.902, 8.569, 7.977, 7.422, 6.958, 6.571, 6.243, 5.958, 5.715, 5.503, 5.403, 5.368, 5.348, 5.307},
    {10.4, 9.323, 8.397, 7.607, 6.937, 6.376, 5.9, 5.481, 5.117, 4.774, 4.615, 4.5, 4.495, 4.471},
    {11.45, 9.709, 8.311, 7.189, 6.278, 5.53, 4.897, 4.334, 3.83, 3.377, 3.167, 3.086, 3.01, 2.968},
    {11.76, 9.75, 8.171, 6.922, 5.91, 5.072, 4.365, 3.747, 3.194, 2.68, 2.434, 2.337, 2.239, 2.189},
}};

}  // namespace orvane::physics::seltzer_berger
