/*
 * Builds the beam-quality rows. For each set of conditions, AxisRunAt brings the voltage and angle
 * into range and computes the beam-axis spectrum, its figures and the engine's inputs. It checks
 * them and finds the first and second half-value layers from transmission through aluminium.
 * BeamQualityAt adds the relative air kerma at the two edge points of the anode-cathode axis.
 * BeamQualitySeries runs it for each voltage in parallel, each into its own slot of a presized
 * vector. FolderSeriesCalibration reads the folder's calibration for the output column, and
 * BeamQualityCsv writes rows, conditions and calibration as one CSV text.
 */
#include "beam_quality.h"

#include <algorithm>
#include <stdexcept>

#include "beam_axis_summary.h"
#include "bins.h"
#include "engine_inputs.h"
#include "field_calculation.h"
#include "field_checks.h"
#include "field_from_inputs.h"
#include "field_result.h"
#include "half_value_layer.h"
#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "orvane_version.h"
#include "parallel_columns.h"
#include "plain_field_calculation.h"
#include "tube_output.h"

namespace orvane {
namespace {

// The relative air kerma at one point of the anode-cathode axis as "Result.dat" holds it.
// The engine refuses a field with a point without photons or half-value layer, so the row is refused
// for the same reasons.
double EdgeKerma(const AttenuationTable& table, const EngineInputs& inputs, int ix, EmissionModel model) {
  // The fault is filled only when no kerma comes back; the refusal is then raised from it with the
  // column and row of the point.
  PointFault fault{};
  const std::optional<double> kerma =
      RelativeAirKermaAt(table, inputs, ColumnX(ix), RowY(kAxisRow), fault, model);
  if (!kerma) ThrowPointFault(fault, ix, kAxisRow);
  // Passing the value through float and GridValueAsWritten gives it the precision the written grid
  // has, so the heel ratio matches one taken from the engine's file.
  return GridValueAsWritten(static_cast<float>(*kerma));
}

std::string Fixed(double value, const char* pattern) { return FormatPattern(value, pattern); }

// The axis figures and the engine's inputs of the same spectrum.
struct AxisRun {
  BeamAxisQuality quality;
  EngineInputs inputs;
};

AxisRun AxisRunAt(const AttenuationTable& table, const ModelTable& tables, const FieldConditions& c) {
  // The row's kv is this used voltage, not the one requested, so a voltage outside the range shows
  // as the voltage actually computed.
  const FieldConditions used = UsedConditions(c);
  const ModelSpectrum axis = BeamAxisSpectrum(tables, used);
  const AxisFigures figures = AxisFiguresOf(axis, tables);
  const EngineInputs inputs = EngineInputsOf(axis, tables, used);
  // The engine's own checks run on the same inputs the engine would get, so a row is refused for
  // the same reasons a field would be.
  CheckConditions(inputs.params);
  const float hvl1Cm = BeamAxisHalfValueLayerCm(table, inputs.axis);
  CheckReferences(inputs.axis, hvl1Cm);
  // The search for the quarter layer goes no further than the spectrum's upper bin, capped at
  // kBins so the index stays within the bin arrays.
  const int upperBin = std::min(BeamAxisUpperBin(inputs.axis.relative), kBins);
  const std::optional<float> quarterCm =
      TransmissionLayer(inputs.axis.relative, upperBin, table, kQuarterPercent);
  // Without a quarter-value layer within the search depth there is no second HVL, so the row is
  // refused; the message gives that depth as kHvlMaxSteps times the step.
  if (!quarterCm)
    throw std::runtime_error(
        Text({"ビーム軸の空気カーマはアルミニウム {1} cm でも 4 分の 1 まで下がりません。",
              "The beam-axis air kerma is not brought down to a quarter by {1} cm of "
              "aluminium."},
             {FormatShortest(kHvlMaxSteps * kHvlStepCm)}));

  AxisRun run{{}, inputs};
  run.quality.kv = used.kv;
  run.quality.hvl1Mm = AxisHvlMmAsWritten(hvl1Cm);
  // The second HVL is the quarter-value thickness less the first. With a first HVL of 0.25 cm and
  // a quarter at 0.55 cm, the second is 0.30 cm, kept in mm as written.
  run.quality.hvl2Mm = AxisHvlMmAsWritten(*quarterCm - hvl1Cm);
  run.quality.meanEnergyKeV = figures.meanEnergyKeV;
  run.quality.airKermaSum = figures.airKermaSum;
  return run;
}

}  // namespace

std::optional<double> RelativeAirKermaAt(const AttenuationTable& table, const EngineInputs& inputs, float xCm,
                                         float yCm, PointFault& fault, EmissionModel model) {
  BinArray<float> emitted{};
  plain::EmittedSpectrum(table, inputs.params, xCm, emitted, model);
  const plain::PointValues v = plain::PointQuantities(table, inputs.params, emitted, xCm, yCm, model);
  // The no-photon case is tested first, so a point that also lacks a half-value layer is reported
  // as having no photons.
  if (v.noPhotons || !v.hvlCm) {
    fault = v.noPhotons ? PointFault::kNoWeight : PointFault::kNoHalfValueLayer;
    return std::nullopt;
  }
  // Dividing by the beam-axis sum makes the value relative: a point with the axis sum's air kerma
  // gives 1.0.
  return static_cast<double>(v.airKerma) / inputs.axis.airKermaSum;
}

BeamAxisQuality BeamAxisQualityAt(const AttenuationTable& table, const ModelTable& tables,
                                  const FieldConditions& c) {
  return AxisRunAt(table, tables, c).quality;
}

BeamQualityRow BeamQualityAt(const AttenuationTable& table, const ModelTable& tables,
                             const FieldConditions& c) {
  const AxisRun run = AxisRunAt(table, tables, c);
  BeamQualityRow row;
  row.kv = run.quality.kv;
  row.hvl1Mm = run.quality.hvl1Mm;
  row.hvl2Mm = run.quality.hvl2Mm;
  row.meanEnergyKeV = run.quality.meanEnergyKeV;
  row.airKermaSum = run.quality.airKermaSum;
  // Both edges use the inputs of the same run, so the axis figures and the heel ratio come from
  // one set of used conditions.
  row.anodeKerma = EdgeKerma(table, run.inputs, kAnodeEdgeColumn, c.model);
  row.cathodeKerma = EdgeKerma(table, run.inputs, kCathodeEdgeColumn, c.model);
  return row;
}

std::vector<BeamQualityRow> BeamQualitySeries(const AttenuationTable& table, const ModelTable& tables,
                                              const FieldConditions& conditions,
                                              const std::vector<double>& kvs) {
  // Each task writes only its own element of a vector sized up front, so the threads never grow a
  // shared container and the rows stay in the order of kvs.
  std::vector<BeamQualityRow> rows(kvs.size());
  ForEachItem(static_cast<int>(kvs.size()), FieldThreads(0), nullptr, [&](int index) {
    // Each task copies the shared conditions and changes only kv, so the caller's conditions are
    // never written from a thread.
    FieldConditions c = conditions;
    c.kv = kvs[index];
    rows[index] = BeamQualityAt(table, tables, c);
  });
  return rows;
}

SeriesCalibration FolderSeriesCalibration(const ModelTable& tables, EmissionModel model) {
  const FolderCalibration folder = ReadFolderCalibration(tables, kTubeCalibrationFile, model);
  SeriesCalibration series;
  series.problem = folder.problem;
  // Without a measurement only the problem is carried; factor stays empty and the CSV leaves the
  // output column blank.
  if (folder.measurement) {
    series.factor = folder.factor;
    series.label = CalibrationLabel(*folder.measurement);
    series.typical = folder.measurement->typical;
    series.warning = OutputWarning(folder.measurement->outputUGyPerMas, folder.measurement->distanceCm);
  }
  return series;
}

std::string BeamQualityCsv(const std::vector<BeamQualityRow>& rows, const FieldConditions& conditions,
                           const SeriesCalibration& calibration) {
  const std::optional<double>& factor = calibration.factor;
  std::string text = "# Orvane ";
  text.append(kVersion)
      .append(" ")
      .append(Text({"線質表: ビーム軸の線質と管電圧", "beam quality on the beam axis across tube voltage"}))
      .append("\n# ");
  text.append(Text({"ターゲット角度 {1}°, 固有ろ過 {2} mm Al, 付加 Al {3} mm, 付加 Cu {4} mm",
                    "target angle {1} deg, inherent filtration {2} mm Al, added {3} mm Al, {4} mm Cu"},
                   {FormatShortest(conditions.angleDegrees), FormatShortest(conditions.inherentMm),
                    FormatShortest(conditions.addedAlMm), FormatShortest(conditions.addedCuMm)}));
  text.append("\n# ").append(
      Text({"スペクトルモデル: {1}", "spectrum model: {1}"}, {ModelDescription(conditions.model)}));
  text.append("\n# ");
  // The fourth comment line takes one of three forms: the calibration's label, the reason it is
  // not used, or that there is none.
  if (factor)
    text.append(
        Text({"出力は焦点から 100 cm, 校正: {1}", "output at 100 cm from the focus, calibration: {1}"},
             {calibration.label}));
  else if (!calibration.problem.empty()) {
    // Line breaks in the problem become spaces, so the reason stays on its one "#" line and cannot
    // start a line that reads as data.
    std::string problem = calibration.problem;
    for (char& c : problem)
      if (c == '\n' || c == '\r') c = ' ';
    text.append(Text(
        {"出力: 校正を使えません（{1}）、列は空欄", "output: calibration not used ({1}), column left empty"},
        {problem}));
  } else
    text.append(Text({"出力: 校正なし（管球出力の測定値がありません）、列は空欄",
                      "output: not calibrated (no tube output measurement), column left empty"}));
  text.append("\n# ").append(Text({"mean_energy_keV: 光子フルエンスで重み付けした平均エネルギー",
                                   "mean_energy_keV: mean photon energy weighted by photon fluence"}));
  text.append("\n# ").append(
      Text({"kerma_anode_over_cathode: x = +15 cm と x = -15 cm（y = 0）の相対空気カーマの比",
            "kerma_anode_over_cathode: relative air kerma at x = +15 cm over x = -15 cm, y = 0"}));
  text.append(
      "\nkv,hvl1_mm_al,hvl2_mm_al,homogeneity,mean_energy_keV,output_uGy_per_mAs,kerma_anode_over_cathode\n");
  for (const BeamQualityRow& r : rows) {
    text.append(FormatShortest(r.kv)).append(",").append(Fixed(r.hvl1Mm, "0.000")).append(",");
    text.append(Fixed(r.hvl2Mm, "0.000")).append(",").append(Fixed(r.Homogeneity(), "0.0000")).append(",");
    text.append(Fixed(r.meanEnergyKeV, "0.000")).append(",");
    // Without a factor the output cell is empty but its commas are kept, so every row keeps the
    // header's seven fields.
    if (factor) text.append(Fixed(OutputOfSum(*factor, r.airKermaSum), "0.000"));
    text.append(",").append(Fixed(r.AnodeOverCathode(), "0.0000")).append("\n");
  }
  return text;
}

}  // namespace orvane
