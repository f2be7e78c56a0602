// Both emission models against some of PTB's measured beams (data/measured-beams-ptb.tsv): each model's
// HVL1 within the tolerance the validation page states for it, computed as the page computes it (the
// window and air as their aluminium equivalent, added to the inherent filtration, at the tube's 20°).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "beam_quality.h"
#include "conditions_field.h"
#include "hvl_tolerance.h"

namespace orvane {
namespace {

struct MeasuredBeam {
  double kv, angle, alMm, cuMm, windowAsAlMm, hvl1Mm;
};

std::map<std::string, MeasuredBeam> ReadBeams() {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/data/measured-beams-ptb.tsv");
  std::map<std::string, MeasuredBeam> beams;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("beam", 0) == 0) continue;
    std::istringstream f(line);
    std::string name;
    double kv, angle, be, al, cu, air, window, hvl1;
    f >> name >> kv >> angle >> be >> al >> cu >> air >> window >> hvl1;
    beams[name] = {kv, angle, al, cu, window, hvl1};
  }
  return beams;
}

TEST(MeasuredBeams, EachModelsHvl1StaysWithinItsStatedTolerance) {
  ConditionTables tables;
  ReadConditionTables(tables, std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat");
  const std::map<std::string, MeasuredBeam> beams = ReadBeams();
  for (const char* name :
       {"IEC_RQR3", "IEC_RQR6", "IEC_RQR8", "IEC_RQA5", "IEC_RQA9", "DIN_A100", "DIN_B40"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(beams.count(name), 1u);
    const MeasuredBeam& b = beams.at(name);
    for (const EmissionModel model : {EmissionModel::kTucker, EmissionModel::kNist}) {
      SCOPED_TRACE(physics::ModelName(model));
      const BeamAxisQuality q = BeamAxisQualityAt(tables.engine, tables.model,
                                                  {b.kv, b.angle, b.alMm + b.windowAsAlMm, 0, b.cuMm, model});
      const double percent = 100.0 * (q.hvl1Mm / b.hvl1Mm - 1.0);
      const validation::HvlTolerance& tolerance = validation::kHvl1Tolerance[static_cast<int>(model)];
      EXPECT_GE(percent, tolerance.lowPercent);
      EXPECT_LE(percent, tolerance.highPercent);
    }
  }
}

}  // namespace
}  // namespace orvane
