/*
 * Builds the whole 30 x 30 cm field handed to Python, either by computing it from conditions or by
 * reading a finished run's folder. Both paths end in FillGrids, which needs the beam-axis HVL in
 * mm, so the axis summary is set first. Loading also keeps the run's conditions as read, and
 * LoadedRunOutput later pairs them with the folder's calibration and attenuation table.
 */
#include "whole_field.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "field_from_inputs.h"

namespace orvane {
namespace {

// Copies the computed half into whole-field buffers, mirrored across the anode-cathode axis; the HVL
// in mm is the relative value times the beam-axis HVL, as the field export writes it.
template <typename Real>
void FillGrids(const FieldResultOf<Real>& result, double axisHvlMm, WholeField& whole) {
  for (auto& grid : whole.grids) grid = std::make_unique<double[]>(kWholePoints);
  for (int block = 0; block < field_result_format::kBlocks; ++block)
    whole.references[block] = static_cast<double>(result.reference[block]);
  for (int r = 0; r < kWholeRows; ++r) {
    // Row r sits at y = -150 + 2r mm, and the half grid stores |y| from iy 1 in 2 mm steps, so
    // rows r and 150 - r read the same iy: r = 0 and r = 150 both give iy 76, and r = 75 gives iy
    // 1.
    const int iy = std::abs(WholeRowYMm(r)) / 2 + 1;
    for (int ix = 1; ix <= kGridX; ++ix) {
      const int at = r * kGridX + (ix - 1);
      for (int block = 0; block < field_result_format::kBlocks; ++block)
        whole.grids[block][at] = static_cast<double>(result.grid[block][ix][iy]);
      // This reads the relative HVL that the block loop just wrote, so it must stay after that
      // loop.
      whole.grids[kHvlMm][at] = whole.grids[kHvlRelative][at] * axisHvlMm;
    }
  }
}

}  // namespace

WholeField ComputeWholeField(const ConditionTables& tables, const FieldConditions& c,
                             const ConditionNames* names) {
  const PreparedConditions p = PrepareConditions(tables, c, names);
  auto result = std::make_unique<FieldResult>();
  float axisHvlCm = 0;
  ComputeFieldFromInputs(tables.engine, p.inputs.axis, p.inputs.params, axisHvlCm, *result, {}, c.model);
  WholeField whole;
  whole.conditions = p.used;
  whole.axis = BeamAxisSummaryAsRead(p.inputs.axis.relative, p.inputs.axis.peak, axisHvlCm);
  FillGrids(*result, whole.axis.axisHvlMm, whole);
  return whole;
}

WholeField LoadWholeField(const std::string& folder) {
  auto run = std::make_unique<LoadedRun>();
  ReadRun(*run, folder, Advice::Commands);
  WholeField whole;
  whole.asRead = run->conditions;
  whole.conditions = ConditionsOfRun(run->conditions, run->model);
  whole.axis = run->axis;
  FillGrids(run->result, whole.axis.axisHvlMm, whole);
  return whole;
}

std::optional<RunOutput> LoadedRunOutput(const std::string& folder, const WholeField& whole,
                                         const ConditionTables& shipped, std::string& problem) {
  namespace fs = std::filesystem;
  problem.clear();
  const std::string calibration = (fs::path(folder) / kTubeCalibrationFile).string();
  std::error_code ignored;
  // With no calibration the result is nullopt and `problem` stays empty, unlike the refusal below.
  if (!fs::exists(calibration, ignored)) return std::nullopt;
  const std::string table = (fs::path(folder) / kAttenuationTableFile).string();
  auto own = std::make_unique<ConditionTables>();
  try {
    if (fs::exists(table, ignored)) ReadConditionTables(*own, table);
  } catch (const std::exception& e) {
    problem = e.what();
    return std::nullopt;
  }
  // The folder's model is used only when its table file exists; otherwise the shipped tables'
  // model is used.
  return RunOutputForExport(whole.asRead, fs::exists(table, ignored) ? own->model : shipped.model, problem,
                            calibration, whole.conditions.model);
}

}  // namespace orvane
