#pragma once
// Reading the engine's results as "計算結果の表示" loads them: the conditions of the run, the four
// field grids and the beam-axis summary, all read before anything is shown. Plain C++, so every
// program that shows or exports results refuses exactly the same folders.
#include <string>

#include "beam_axis_summary.h"
#include "field_result.h"
#include "language.h"
#include "model_choice.h"
#include "run_parameters.h"

namespace orvane {

// Everything one load of the results reads, complete before anything is changed.
struct LoadedRun {
  RunParametersOf<double> conditions;  // thicknesses in cm
  FieldResultOf<double> result;
  BeamAxisSummary axis;
  EmissionModel model = EmissionModel::kTucker;  // the folder's choice, which the run was computed with
};

// The first line of every refusal, in the forms and from any other program that loads results.
inline constexpr Bilingual kResultsRefusal{"計算結果を読み込めませんでした:",
                                           "The results could not be loaded:"};

// Whom a refusal tells what to do: the forms' user (which button to press) or a script's (what to run).
enum class Advice { Forms, Commands };

// Reads "B2F.dat", "Result.dat", "Beam_Axis.dat" and the model choice from the working folder `folder`
// into `run`. Throws FileError, saying what happened and what to do, when a calculation is still running
// here (it holds the run lock), when "B2F.dat", "B_SPCTL.dat" or the model choice was written after
// "Result.dat" or "Beam_Axis.dat" (the results belong to other conditions or the other model), when
// "Result.dat" is older than "Beam_Axis.dat", or when a file is missing or damaged. Files left from an
// earlier use, with no newer input, are read as they are. The refusal's advice is worded for `advice`.
void ReadRun(LoadedRun& run, const std::string& folder = ".", Advice advice = Advice::Forms);

}  // namespace orvane
