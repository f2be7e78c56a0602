#pragma once
// Module1: the data that the front end's forms share. Plain data, no Qt; every value starts as 0.
// Spectral arrays are indexed by bin 1..300 (energy 0.5*i keV); index 0 is never used.
#include <vector>

#include "attenuation_table.h"
#include "bins.h"
#include "loaded_run.h"

namespace orvane {

// A spectrum drawn for a clicked field point, relative to the beam-axis peak as on the graph, with
// the conditions it was computed with (those in the boxes at the click).
struct PointSpectrum {
  double xMm = 0;                      // from the beam centre, anode side positive, as the read-out shows it
  double yMm = 0;                      // from the anode-cathode axis, unsigned, as the read-out shows it
  RunParametersOf<double> conditions;  // thicknesses in cm
  BinArray<double> relative{};
};

// Whether a point spectrum's conditions are those of the run, as "B2F.dat" would hold both.
bool SameRunConditions(const RunParametersOf<double>& a, const RunParametersOf<double>& b);

struct Module1 {
  // Attenuation table, read from "MUs-OV.dat" when Form2 loads.
  AttenuationTableOf<double> Table{};

  BinArray<double> EmittedSpectrum{};  // leaving the target, before filtration, unnormalised
  BinArray<double> PhotonSpectrum{};   // model's filtered spectrum, or the engine's relative axis spectrum

  double PointX = 0;            // cm, anode side positive
  double PointY = 0;            // cm
  int SpectrumMode = 0;         // 1 = beam axis (its sums checked for the engine), 2 = point only
  double SpectrumPeak = 0;      // largest PhotonSpectrum value of the last model run
  double AxisSpectrumPeak = 0;  // peak as returned in "Beam_Axis.dat"
  double AxisHvl = 0;           // beam-axis aluminium HVL, mm
  int DistributionShown = 0;    // 1 once a distribution is drawn on Form1

  FieldGridOf<double> DisplayGrid{};  // the loaded grid as Form1 draws it, relative or in µGy/mAs

  // The results as last loaded and the point spectra now on Form1's graph: what the exports write,
  // whatever the boxes say since.
  bool ResultsLoaded = false;
  LoadedRun Results{};
  std::vector<PointSpectrum> PointSpectra;

  // The four grids of the loaded results, held once in Results.
  const FieldGridOf<double>& PhotonFluenceGrid() const { return Results.result.grid[kPhotonFluenceBlock]; }
  const FieldGridOf<double>& EnergyFluenceGrid() const { return Results.result.grid[kEnergyFluenceBlock]; }
  const FieldGridOf<double>& AirKermaGrid() const { return Results.result.grid[kAirKermaBlock]; }
  const FieldGridOf<double>& HvlGrid() const { return Results.result.grid[kHvlBlock]; }
};

// A point spectrum's value relative to the beam-axis peak, as the graph draws it: its shape (photons
// over the point's peak) times its height (the point's peak over the beam-axis peak).
inline double PointCurveValue(double photons, double peak, double axisPeak) {
  return photons / peak * (peak / axisPeak);
}
inline double PointCurveValue(const Module1& m, int bin) {
  return PointCurveValue(m.PhotonSpectrum[bin], m.SpectrumPeak, m.AxisSpectrumPeak);
}

// Keeps the spectrum just computed for the point shown at (xMm, yMm) with `conditions`, as
// PointCurveValue gives it, and returns it.
const PointSpectrum& RecordPointSpectrum(Module1& m, double xMm, double yMm,
                                         const RunParametersOf<double>& conditions);

// Reads "MUs-OV.dat" from the working folder: five numbers on each of its 300 lines, the energies dropped.
// Throws FileError naming the file and what is missing; the table in `m` is unchanged on failure.
void ReadAttenuationTable(Module1& m);

}  // namespace orvane
