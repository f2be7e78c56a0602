#pragma once
// The engine's results as one press of "計算結果の表示" reads them: the conditions of the run
// ("B2F.dat"), the four field grids ("Result.dat") and the beam-axis summary ("Beam_Axis.dat"). The
// same reading serves the forms and the export command, so both refuse the same files alike.
#include "beam_axis_summary.h"
#include "field_result.h"
#include "run_parameters.h"

namespace orvane {

// Everything one loading reads, complete before anything is changed.
struct LoadedRun {
  RunParametersOf<double> conditions;  // thicknesses in cm
  FieldResultOf<double> result;
  BeamAxisSummary axis;
};

// The first line of every refusal, in the forms and from the export command alike.
inline constexpr const char* kResultsRefusal = "The results could not be loaded:";

// Reads the three files from the working folder into `run`, after checking that the results
// belong to the present inputs. Throws FileError naming the file and what is wrong.
void ReadRun(LoadedRun& run);

}  // namespace orvane
