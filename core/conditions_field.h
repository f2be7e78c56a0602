#pragma once
// The engine's field for five conditions given as numbers, in memory: the conditions pass through the
// conditions form's clamps and the exchange files' rounding, then the engine's own calculation runs.
// Shared by the live window and the Python module; plain C++.
#include "attenuation_table.h"
#include "engine_inputs.h"
#include "spectrum_model.h"

namespace orvane {

// The tables the calculation reads: the engine's fixed-column table and the model's free-form one,
// both read from the same "MUs-OV.dat".
struct ConditionTables {
  AttenuationTable engine;
  ModelTable model;
};

// Both readings of the attenuation table at `path`. Throws FileError naming the file.
void ReadConditionTables(ConditionTables& tables, const std::string& path);

// What the engine is handed for `c`, and the conditions as used (voltage and angle brought into range
// as "Ｘ線スペクトル" does, thicknesses as given).
struct PreparedConditions {
  FieldConditions used;
  EngineInputs inputs;
};

// Throws ModelError with the reason when the model refuses the conditions, naming them by `names` (by
// the conditions form's boxes without).
PreparedConditions PrepareConditions(const ConditionTables& tables, const FieldConditions& c,
                                     const ConditionNames* names = nullptr);

// The spectrum at (xMm, yMm) in the field as the distribution form draws a clicked point: the model's
// spectrum there relative to the beam-axis peak as "Beam_Axis.dat" holds it, bins 1..300. Throws
// ModelError when the model refuses the conditions or the point, or no photons reach the point.
struct PointSpectrumAt {
  FieldConditions used;
  BinArray<double> relative{};
};
PointSpectrumAt PointSpectrumFor(const ConditionTables& tables, const FieldConditions& c, double xMm,
                                 double yMm, const ConditionNames* names = nullptr);

}  // namespace orvane
