#include "loaded_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "beam_spectrum.h"
#include "file_error.h"
#include "model_test_support.h"
#include "run_lock.h"
#include "text_file.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A folder as a finished run leaves it: the inputs written at t = 0, "Beam_Axis.dat" at 10 s and
// "Result.dat" at 20 s, at 100 kV with every grid value 0.5.
void WriteFinishedRun() {
  BinArray<double> relative{};
  relative[100] = 1;
  WriteFileAtomically(kBeamSpectrumFile, FormatBeamSpectrum(relative, 5e4, 1e6, 5e7, 2e5));
  WriteFileAtomically(kRunParametersFile, FormatRunParameters({100, 16, 0.25, 0.1, 0}));
  BinArray<float> axis{};
  axis[100] = 1;
  WriteFileAtomically(kBeamAxisSummaryFile, FormatBeamAxisSummary(axis, 5e4f, 0.3f));
  auto result = std::make_unique<FieldResult>();
  for (auto& grid : result->grid)
    for (auto& column : grid) column.fill(0.5f);
  for (float& reference : result->reference) reference = 1.0f;  // positive, as the engine writes them
  WriteFileAtomically(kFieldResultFile, FormatFieldResult(*result));
  const auto start = fs::last_write_time(kFieldResultFile) - seconds(100);
  fs::last_write_time(kBeamSpectrumFile, start);
  fs::last_write_time(kRunParametersFile, start);
  fs::last_write_time(kBeamAxisSummaryFile, start + seconds(10));
  fs::last_write_time(kFieldResultFile, start + seconds(20));
}

void SetTime(const char* file, int secondsAfterStart) {
  const auto start = fs::last_write_time(kFieldResultFile) - seconds(20);
  fs::last_write_time(file, start + seconds(secondsAfterStart));
}

TEST(ReadRun, ResultsOfTheInputsInTheFolderLoad) {
  test::ScopedWorkingFolder folder;
  WriteFinishedRun();
  auto run = std::make_unique<LoadedRun>();
  ReadRun(*run);
  EXPECT_EQ(run->conditions.tubeVoltage, 100);
  EXPECT_EQ(run->result.grid[2][76][1], 0.5);
  EXPECT_EQ(run->axis.axisHvlMm, 3.0);

  // Left from an earlier use: the same files much later, in the same order, still load.
  for (const char* file : {kBeamSpectrumFile, kRunParametersFile, kBeamAxisSummaryFile, kFieldResultFile})
    fs::last_write_time(file, fs::last_write_time(file) - seconds(86400 * 365));
  EXPECT_NO_THROW(ReadRun(*run));
}

TEST(ReadRun, RefusesResultsNotComputedFromTheFolderOrStillBeingComputed) {
  struct Case {
    const char* name;
    const char* file;  // touched at `time` s (Beam_Axis.dat 10 s, Result.dat 20 s), or the lock taken
    int time;
    const char* says;
  };
  const Case cases[] = {
      {"conditions written after the run", kRunParametersFile, 21, "B2F.dat was written after Result.dat"},
      {"conditions written during the run", kRunParametersFile, 15,
       "B2F.dat was written after Beam_Axis.dat"},
      {"spectrum written after the run", kBeamSpectrumFile, 30, "B_SPCTL.dat was written after Result.dat"},
      {"run stopped between its two files", kBeamAxisSummaryFile, 25,
       "Result.dat is older than Beam_Axis.dat"},
      {"run in progress", kRunLockFile, 0, "still calculating"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteFinishedRun();
    std::optional<RunLock> engine;
    if (std::string(c.file) == kRunLockFile)
      engine.emplace(RunLock::Acquire());
    else
      SetTime(c.file, c.time);
    auto run = std::make_unique<LoadedRun>();
    run->conditions.tubeVoltage = 77;
    try {
      ReadRun(*run);
      ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_TRUE(message.find("Calculate field") != std::string::npos ||
                  message.find("Wait until") != std::string::npos)
          << "says what to do: " << message;
    }
    EXPECT_EQ(run->conditions.tubeVoltage, 77) << "nothing read into the run";
  }
}

// The folder's choice records the revision of the model's physics its results were computed with: results
// of a revision that has changed since are never shown as the present model's; tucker's never changes.
TEST(ReadRun, ResultsOfAnEarlierRevisionOfTheirModelAreStale) {
  struct Case {
    const char* name;
    const char* choice;
    const char* refusal;  // nullptr: loads
  } cases[] = {
      {"nist before revisions", "model = nist\r\n", "records revision 1 of the model nist"},
      {"nist now", "model = nist\r\nrevision = 2\r\n", nullptr},
      {"tucker before revisions", "model = tucker\r\n", nullptr},
      {"a revision this program does not know", "model = nist\r\nrevision = 3\r\n", "revision 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteFinishedRun();
    WriteFileAtomically(kModelChoiceFile, c.choice);
    SetTime(kModelChoiceFile, -80);
    auto run = std::make_unique<LoadedRun>();
    run->conditions.tubeVoltage = 77;
    if (!c.refusal) {
      EXPECT_NO_THROW(ReadRun(*run));
      continue;
    }
    try {
      ReadRun(*run);
      ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
      EXPECT_NE(message.find("Calculate field"), std::string::npos) << message;
    }
    EXPECT_EQ(run->conditions.tubeVoltage, 77) << "nothing read into the run";
  }
}

TEST(ReadRun, NoResultsYetSaysSo) {
  test::ScopedWorkingFolder folder;
  WriteFinishedRun();
  fs::remove(kFieldResultFile);
  auto run = std::make_unique<LoadedRun>();
  try {
    ReadRun(*run);
    FAIL() << "loaded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Result.dat: cannot open file"), std::string::npos) << e.what();
  }
}

// A damaged file: the refusal names it, says the results cannot be used and what to do, in the words of
// the program that loads (the forms' buttons, or the commands a script runs).
TEST(ReadRun, DamagedResultsSayWhatToDoForFormsAndCommands) {
  struct Case {
    const char* name;
    const char* file;
    Advice advice;
    const char* does;  // the advice's words
  };
  const Case cases[] = {
      {"results cut short, forms", kFieldResultFile, Advice::Forms, "Press \"Calculate field\""},
      {"results cut short, commands", kFieldResultFile, Advice::Commands, "run orvane-prepare"},
      {"beam axis cut short, commands", kBeamAxisSummaryFile, Advice::Commands, "and then Orvane-Calc"},
      {"conditions cut short, forms", kRunParametersFile, Advice::Forms, "\"Show results\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteFinishedRun();
    const auto time = fs::last_write_time(c.file);
    WriteFileAtomically(c.file, ReadFileText(c.file).substr(0, 20));
    fs::last_write_time(c.file, time);
    auto run = std::make_unique<LoadedRun>();
    try {
      ReadRun(*run, ".", c.advice);
      ADD_FAILURE() << "loaded";
    } catch (const FileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.file, 0), 0u) << message;
      EXPECT_NE(message.find("These results cannot be used."), std::string::npos) << message;
      EXPECT_NE(message.find(c.does), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace orvane
