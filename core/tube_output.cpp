/*
 * Turns a measured tube output in µGy/mAs into a calibration factor and applies it to other
 * conditions. CalibrationFactor divides the measured output, taken to the reference distance, by
 * the model's unnormalised beam-axis air-kerma sum at the measured conditions. OutputOf multiplies
 * that factor, through OutputOfSum, by the sum at the run's conditions. ReadFolderCalibration
 * turns a calibration file's failures into a problem text; OutputForExport also turns a refused
 * factor or output into that text, so an export can go on without a µGy/mAs figure.
 */
#include "tube_output.h"

#include <cmath>
#include <exception>

#include "attenuation_table.h"
#include "bins.h"
#include "file_error.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {

AxisFigures AxisFiguresOf(const ModelSpectrum& axis, const ModelTable& table) {
  const AxisSpectrumTerms t = AxisTermsOf(axis.photons, axis.peak, table.muEnAir);
  // The mean energy is the energy fluence over the photon fluence, both sums over the same
  // unnormalised bins, so the peak cancels out.
  return {t.airKerma, t.energyFluence / t.photonFluence};
}

AxisFigures BeamAxisFigures(const ModelTable& table, const FieldConditions& c) {
  // UsedConditions brings voltage and angle into range and refuses a bad thickness before the
  // spectrum is computed, so callers may pass conditions as typed.
  return AxisFiguresOf(BeamAxisSpectrum(table, UsedConditions(c)), table);
}

FieldConditions CalibrationConditions(const TubeCalibration& c, EmissionModel model) {
  return {c.kv, c.angleDegrees, c.inherentMm, c.addedAlMm, c.addedCuMm, model};
}

// Only the output, distance and five conditions are set; the note, date and typical flag keep
// their defaults.
TubeCalibration CalibrationAt(const FieldConditions& c, double outputUGyPerMas, double distanceCm) {
  TubeCalibration calibration;
  calibration.outputUGyPerMas = outputUGyPerMas;
  calibration.distanceCm = distanceCm;
  calibration.kv = c.kv;
  calibration.angleDegrees = c.angleDegrees;
  calibration.inherentMm = c.inherentMm;
  calibration.addedAlMm = c.addedAlMm;
  calibration.addedCuMm = c.addedCuMm;
  return calibration;
}

double CalibrationFactor(const TubeCalibration& c, const ModelTable& table, EmissionModel model) {
  if (const std::string problem = CalibrationProblem(c); !problem.empty())
    throw ModelError(
        Text({"管球出力の測定値は使えません: {1}。", "The tube output measurement cannot be used: {1}."},
             {problem}));
  const FieldConditions measured = CalibrationConditions(c, model);
  // Comparing used with measured detects a clamp: a measurement at a voltage or angle outside the
  // computed range would be divided by a spectrum of other conditions, so it is refused.
  const FieldConditions used = UsedConditions(measured);
  if (used.kv != measured.kv)
    throw ModelError(
        Text({"管球出力の測定電圧 {1} kV は Orvane が計算する {3}〜{4} kV の外です（{2} kV "
              "として扱われてしまいます）。"
              "範囲の中で測った値を使ってください。",
              "The tube output was measured at {1} kV, outside the voltages Orvane computes, {3} to {4} "
              "kV (it would use {2} kV). Use a measurement taken within that range."},
             {FormatShortest(measured.kv), FormatShortest(used.kv), FormatShortest(kVoltageRangeKv.low),
              FormatShortest(kVoltageRangeKv.high)}));
  if (used.angleDegrees != measured.angleDegrees)
    throw ModelError(
        Text({"管球出力の測定時のターゲット角度 {1}° は Orvane が計算する {3}〜{4}° の外です（{2}° として"
              "扱われてしまいます）。範囲の中の角度で測った値を使ってください。",
              "The tube output was measured with a target angle of {1}°, outside the angles Orvane "
              "computes, {3} to {4}° (it would use {2}°). Use a measurement taken within that range."},
             {FormatShortest(measured.angleDegrees), FormatShortest(used.angleDegrees),
              FormatShortest(kAngleRangeDegrees.low), FormatShortest(kAngleRangeDegrees.high)}));
  // The factor is per unit of the model's air-kerma sum; OutputOf scales it by the sum of the
  // run's conditions.
  return OutputAtReference(c.outputUGyPerMas, c.distanceCm) / BeamAxisFigures(table, used).airKermaSum;
}

double AtDistance(double atReferenceUGyPerMas, double distanceCm) {
  // Inverse square from the reference distance: at twice the reference the ratio is 0.5 and the
  // output is a quarter.
  const double ratio = kReferenceDistanceCm / distanceCm;
  return atReferenceUGyPerMas * ratio * ratio;
}

FolderCalibration ReadFolderCalibration(const ModelTable& table, const std::string& calibrationPath,
                                        EmissionModel model) {
  FolderCalibration folder;
  try {
    folder.measurement = ReadTubeCalibration(calibrationPath);
    // A missing calibration leaves both measurement and problem empty, which OutputOf reads as
    // "not calibrated".
    if (folder.measurement) folder.factor = CalibrationFactor(*folder.measurement, table, model);
  } catch (const FileError& error) {  // names the file and the line
    // On any failure the measurement is dropped, so a non-empty problem never comes with a
    // measurement that has no factor.
    folder.measurement.reset();
    folder.problem = error.what();
  } catch (const std::exception& error) {  // a measurement the model refuses: the file is named
    folder.measurement.reset();
    // FileError is caught first and its message kept as it is; other refusals gain the file's name
    // in front.
    folder.problem = FileNameOf(calibrationPath) + ": " + error.what();
  }
  return folder;
}

std::string UnusableCalibrationText(const std::string& problem) {
  return Text({"{1}\n管球出力の校正は使わず、µGy/mAs の値は出しません。",
               "{1}\nThe tube output calibration is not used: no figure in µGy/mAs is given."},
              {problem});
}

std::optional<RunOutput> OutputOf(const FieldConditions& c, const ModelTable& table,
                                  const std::string& calibrationPath) {
  const FolderCalibration folder = ReadFolderCalibration(table, calibrationPath, c.model);
  // A problem becomes a FileError here, unlike ReadFolderCalibration, which returns it as data.
  if (!folder.problem.empty()) throw FileError(folder.problem);
  if (!folder.measurement) return std::nullopt;
  return RunOutput{OutputOfSum(folder.factor, BeamAxisFigures(table, c).airKermaSum),
                   CalibrationLabel(*folder.measurement), *folder.measurement};
}

std::optional<RunOutput> RunOutputOf(const RunParametersOf<double>& conditions, const ModelTable& table,
                                     const std::string& calibrationPath, EmissionModel model) {
  return OutputOf(ConditionsOfRun(conditions, model), table, calibrationPath);
}

std::optional<RunOutput> OutputForExport(const FieldConditions& c, const ModelTable& tables,
                                         std::string& problem, const std::string& calibrationPath) {
  problem.clear();
  try {
    // When the table passed in holds 0 in its last aluminium bin and a calibration exists, a table
    // is read afresh from kAttenuationTableFile and used instead.
    if (tables.muAl[kBins] == 0 && ReadTubeCalibration(calibrationPath))
      return OutputOf(c, ReadAttenuationTableFree(kAttenuationTableFile), calibrationPath);
    return OutputOf(c, tables, calibrationPath);
  } catch (const std::exception& e) {
    problem = UnusableCalibrationText(e.what());
    return std::nullopt;
  }
}

std::optional<RunOutput> RunOutputForExport(const RunParametersOf<double>& conditions,
                                            const ModelTable& tables, std::string& problem,
                                            const std::string& calibrationPath, EmissionModel model) {
  return OutputForExport(ConditionsOfRun(conditions, model), tables, problem, calibrationPath);
}

std::string BeamAxisReadout(const FieldConditions& c, const ModelTable& table) {
  // Computed outside OutputForExport's try, so a refused beam-axis spectrum propagates to the
  // caller.
  const AxisFigures figures = BeamAxisFigures(table, c);
  const std::string meanEnergy = FormatPattern(figures.meanEnergyKeV, "0.0");
  std::string problem;
  const std::optional<RunOutput> output = OutputForExport(c, table, problem);
  // UnusableCalibrationText puts the reason on the first line, so cutting at the first newline
  // drops the sentence about the calibration not being used.
  if (!problem.empty())  // its first line: the file, the line and the reason
    return Text({"平均エネルギー {1} keV　出力なし: {2}", "mean energy {1} keV   no output: {2}"},
                {meanEnergy, problem.substr(0, problem.find('\n'))});
  if (!output)
    return Text({"平均エネルギー {1} keV　出力: 校正なし", "mean energy {1} keV   output: not calibrated"},
                {meanEnergy});
  return Text({"平均エネルギー {1} keV　出力 {2} µGy/mAs（100 cm、{3}）",
               "mean energy {1} keV   output {2} µGy/mAs at 100 cm ({3})"},
              {meanEnergy, FormatPattern(output->beamAxisUGyPerMas, "0.00"),
               output->Typical() ? Text({"代表値、実測ではありません", "typical, not measured"})
                                 : Text({"実測で校正", "calibrated by measurement"})});
}

std::string CalibrationLabel(const TubeCalibration& c) {
  const std::string measurement =
      Text({"{1} µGy/mAs（{2} cm）, {3} kV, {4}°, 固有ろ過 {5} mm Al, 付加 Al {6} mm, 付加 Cu {7} mm",
            "{1} µGy/mAs at {2} cm, {3} kV, {4}°, {5} mm Al inherent, {6} mm Al, {7} mm Cu"},
           {FormatShortest(c.outputUGyPerMas), FormatShortest(c.distanceCm), FormatShortest(c.kv),
            FormatShortest(c.angleDegrees), FormatShortest(c.inherentMm), FormatShortest(c.addedAlMm),
            FormatShortest(c.addedCuMm)});
  const std::string note = c.note.empty() ? "" : " (" + c.note + ")";
  // A typical value is labelled as such even when it carries a date.
  if (c.typical)
    return Text({"代表値、実測ではありません: {1}{2}", "typical, not measured: {1}{2}"}, {measurement, note});
  // The note is added in parentheses only when it is not empty.
  if (c.date.empty()) return Text({"実測: {1}{2}", "measured: {1}{2}"}, {measurement, note});
  return Text({"実測 {1}: {2}{3}", "measured {1}: {2}{3}"}, {c.date, measurement, note});
}

}  // namespace orvane
