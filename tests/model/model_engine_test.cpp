// The model prepares a working folder, Orvane-Calc runs there as a process, and the centre of the
// field comes out relative to the beam axis the model wrote.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "beam_axis_summary.h"
#include "condition_texts.h"
#include "engine_inputs.h"
#include "field_calculation.h"
#include "field_from_inputs.h"
#include "field_result.h"
#include "file_error.h"
#include "loaded_run.h"
#include "model_choice.h"
#include "model_test_support.h"
#include "number_text.h"
#include "run_parameters.h"
#include "spectrum_model.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Runs the engine in the working folder with one Enter on its input; returns its exit status.
int RunEngine(const fs::path& engine) {
  std::string command = "'";  // appended, not "'" + path: GCC 12 warns falsely (-Wrestrict) on that
  command.append(engine.string()).append("' > engine-console.txt 2>&1");
  // An engine that refuses its inputs ends before it reads the Enter: writing it then must not end
  // the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  FILE* input = popen(command.c_str(), "w");
  if (input == nullptr) return -1;
  std::fputs("\n", input);
  return pclose(input);
}

// Prepares the working folder as the "X-ray spectrum" button does.
// default: 100 kV, 16 deg, 2.5, 1.0, 0 mm; the second model is chosen in the folder's file first.
void PrepareRun(Module1& m, ConditionTexts boxes = {}, EmissionModel model = EmissionModel::kTucker) {
  if (model != EmissionModel::kTucker) WriteModelChoice(kModelChoiceFile, model);
  ReadAttenuationTable(m);
  ComputeBeamAxisSpectrum(m, boxes, model);
}

// The engine's centre column (X = 0) is the model's beam axis. The engine reads the table as floats and
// sums in single precision, so the two agree to a few float roundings (2e-6 relative), not to the bit.
// Whole voltages only: for 100.5 kV the engine stops at bin 200, the model at 201, and the K lines
// follow the different totals.
TEST(ModelAndEngine, BeamAxisEmittedSpectrumMatchesCentreColumn) {
  const fs::path table = fs::path(ORVANE_SOURCE_DIR) / "data" / "MUs-OV.dat";
  if (!fs::exists(table)) GTEST_SKIP() << "no attenuation table at " << table;
  struct Case {
    const char* name;
    ConditionTexts boxes;
  };
  const Case cases[] = {
      {"defaults", {}},
      {"148 kV, 10 deg, copper", {"148", "10", "2.5", "1.0", "0.1"}},
      {"40 kV, 20 deg, no K lines", {"40", "20", "1.0", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    fs::copy_file(table, "MUs-OV.dat");
    auto m = std::make_unique<Module1>();
    PrepareRun(*m, c.boxes);

    auto columns = std::make_unique<std::array<BinArray<float>, kGridX + 1>>();
    ComputeEmittedSpectra(ReadAttenuationTableFixed("MUs-OV.dat"), ReadRunParameters("B2F.dat"), *columns);
    const BinArray<float>& centre = (*columns)[76];
    for (int i = 1; i <= kBins; ++i) {
      const double model = m->EmittedSpectrum[i];
      ASSERT_NEAR(centre[i], model, 2e-6 * model) << "bin " << i;
    }
  }
}

TEST(ModelAndEngine, DefaultConditionsGiveOneAtTheCentre) {
  const fs::path table = fs::path(ORVANE_SOURCE_DIR) / "data" / "MUs-OV.dat";
  const fs::path engine = fs::path(ORVANE_ENGINE);
  if (!fs::exists(table)) GTEST_SKIP() << "no attenuation table at " << table;
  if (!fs::exists(engine)) GTEST_SKIP() << "engine not built at " << engine;

  test::ScopedWorkingFolder folder;
  fs::copy_file(table, "MUs-OV.dat");
  auto m = std::make_unique<Module1>();
  PrepareRun(*m);

  ASSERT_EQ(RunEngine(engine), 0) << test::FileText("engine-console.txt");

  const FieldResultOf<double> result = ReadFieldResult(kFieldResultFile);
  const char* blocks[] = {"photon fluence", "energy fluence", "air kerma", "HVL"};
  for (int block = 0; block < 4; ++block) {
    SCOPED_TRACE(blocks[block]);
    EXPECT_NEAR(result.grid[block][76][1], 1.0, 0.005);  // beam centre: X = 0, Y = 0
  }

  // The engine passes the model's relative spectrum through digit for digit, and the peak unchanged.
  const std::vector<std::string> axis = Lines(test::FileText("Beam_Axis.dat"));
  const std::vector<std::string> model = Lines(test::FileText("B_SPCTL.dat"));
  ASSERT_EQ(axis.size(), 302u);
  ASSERT_EQ(model.size(), 304u);
  for (int i = 1; i <= kBins; ++i)
    ASSERT_EQ(Trimmed(axis[i - 1].substr(8)), model[i - 1].substr(8)) << "bin " << i;
  const double peak = ParseNumber(model[300]).value_or(0);
  EXPECT_NEAR(ParseNumber(axis[300]).value_or(0), peak, 5e-4 * peak);
}

// The field computed in memory from the boxes (the live window's road) is the engine process's
// "Result.dat" value for value: formatted the same way, the texts are the same byte for byte.
TEST(ModelAndEngine, InMemoryFieldIsTheEngineProcessResult) {
  const fs::path table = fs::path(ORVANE_SOURCE_DIR) / "data" / "MUs-OV.dat";
  const fs::path engine = fs::path(ORVANE_ENGINE);
  if (!fs::exists(table)) GTEST_SKIP() << "no attenuation table at " << table;
  if (!fs::exists(engine)) GTEST_SKIP() << "engine not built at " << engine;
  struct Case {
    const char* name;
    ConditionTexts boxes;  // voltage, angle, inherent, Al, Cu
    EmissionModel model = EmissionModel::kTucker;
  };
  const Case cases[] = {
      {"148 kV, 10 deg, 2.5 + 1.0 mm Al, 0.2 mm Cu", {"148", "10", "2.5", "1.0", "0.2"}},
      {"63.7 kV, 13.3 deg, 0.47 + 3.05 mm Al, 0.07 mm Cu", {"63.7", "13.3", "0.47", "3.05", "0.07"}},
      {"voltage clamped to 148 kV, angle to 20 deg", {"160", "25", "2.5", "1.0", "0"}},
      {"second model chosen in the folder, 80 kV, 12 deg",
       {"80", "12", "2.5", "0", "0"},
       EmissionModel::kNist},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    fs::copy_file(table, "MUs-OV.dat");
    auto m = std::make_unique<Module1>();
    PrepareRun(*m, c.boxes, c.model);
    ASSERT_EQ(RunEngine(engine), 0) << test::FileText("engine-console.txt");

    ConditionTexts boxes = c.boxes;
    const EngineInputs inputs =
        EngineInputsOf(ReadAttenuationTableFree("MUs-OV.dat"), ReadConditionBoxes(boxes, c.model));
    auto live = std::make_unique<FieldResult>();
    float axisHvlCm = 0;
    ASSERT_TRUE(ComputeFieldFromInputs(ReadAttenuationTableFixed("MUs-OV.dat"), inputs.axis, inputs.params,
                                       axisHvlCm, *live, {}, c.model));
    EXPECT_EQ(FormatFieldResult(*live), test::FileText(kFieldResultFile));
    EXPECT_EQ(FormatBeamAxisSummary(inputs.axis.relative, inputs.axis.peak, axisHvlCm),
              test::FileText(kBeamAxisSummaryFile));
  }
}

// A changed model choice: the engine refuses the beam-axis spectrum of the model chosen before, and
// the results computed before are stale; computed again, they carry the new model.
TEST(ModelAndEngine, ChangedModelChoiceMakesInputsAndResultsStale) {
  const fs::path table = fs::path(ORVANE_SOURCE_DIR) / "data" / "MUs-OV.dat";
  const fs::path engine = fs::path(ORVANE_ENGINE);
  if (!fs::exists(engine)) GTEST_SKIP() << "engine not built at " << engine;
  test::ScopedWorkingFolder folder;
  fs::copy_file(table, "MUs-OV.dat");
  auto m = std::make_unique<Module1>();
  PrepareRun(*m);
  ASSERT_EQ(RunEngine(engine), 0) << test::FileText("engine-console.txt");
  LoadedRun run;
  ReadRun(run);
  EXPECT_EQ(run.model, EmissionModel::kTucker);

  // The results made a while ago, the choice switched now.
  for (const char* result : {kFieldResultFile, kBeamAxisSummaryFile})
    fs::last_write_time(result, fs::last_write_time(result) - std::chrono::seconds(10));
  WriteModelChoice(kModelChoiceFile, EmissionModel::kNist);
  EXPECT_THROW(ReadRun(run), FileError);
  const std::string resultBefore = test::FileText(kFieldResultFile);
  EXPECT_NE(RunEngine(engine), 0);
  EXPECT_NE(test::FileText("engine-console.txt").find(kModelChoiceFile), std::string::npos);
  EXPECT_EQ(test::FileText(kFieldResultFile), resultBefore);

  ConditionTexts boxes;
  ComputeBeamAxisSpectrum(*m, boxes, EmissionModel::kNist);
  ASSERT_EQ(RunEngine(engine), 0) << test::FileText("engine-console.txt");
  ReadRun(run);
  EXPECT_EQ(run.model, EmissionModel::kNist);

  // A folder whose inputs and results an earlier revision of nist made: its choice has no revision line.
  // Neither its results nor its beam-axis spectrum are used, until "X-ray spectrum" renews both.
  const auto old = fs::last_write_time(kBeamSpectrumFile) - std::chrono::seconds(100);
  test::WriteText(kModelChoiceFile, "model = nist\r\n");
  fs::last_write_time(kModelChoiceFile, old);
  EXPECT_THROW(ReadRun(run), FileError);
  EXPECT_NE(RunEngine(engine), 0);
  EXPECT_NE(test::FileText("engine-console.txt").find("revision 1 of the model nist"), std::string::npos)
      << test::FileText("engine-console.txt");
  ComputeBeamAxisSpectrum(*m, boxes, EmissionModel::kNist);
  EXPECT_TRUE(ReadModelChoiceRevision().Current());
  ASSERT_EQ(RunEngine(engine), 0) << test::FileText("engine-console.txt");
  ReadRun(run);
  EXPECT_EQ(run.model, EmissionModel::kNist);
}

}  // namespace
}  // namespace orvane
