// orvane-export as a process: a real run prepared by orvane-prepare and computed by Orvane-Calc,
// exported without a window; the field CSV read back against "Result.dat", the report read by the
// poppler tools, and results refused with the loading's own message, exit status 1 and no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../model/field_csv_check.h"
#include "loaded_run.h"
#include "orvane_version.h"
#include "number_text.h"
#include "result_export.h"
#include "run_lock.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two suites that run at once on one machine out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("orvane-export-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", Work("MUs-OV.dat"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Work(const char* name) const { return dir_ / "work" / name; }
  static std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs `command` in the test's folder (the working folder is its "work" below it).
  Outcome Shell(const std::string& command) const {
    const std::string line =
        "cd '" + dir_.string() + "' && " + command + " > stdout.txt 2> stderr.txt < /dev/null";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text(dir_ / "stdout.txt"),
            Text(dir_ / "stderr.txt")};
  }
  Outcome Export(const std::string& arguments) const {
    return Shell("'" + std::string(ORVANE_EXPORT) + "' " + arguments);
  }
  void Calculate(const std::string& conditions) const {
    ASSERT_EQ(Shell("cd work && '" + std::string(ORVANE_PREPARE) + "' " + conditions).status, 0);
    ASSERT_EQ(Shell("cd work && echo | '" + std::string(ORVANE_ENGINE) + "'").status, 0);
  }
  // What loading says of the files as they are now.
  std::string LoadingRefusal() const {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_ / "work");
    std::string what;
    try {
      LoadedRun run;
      ReadRun(run);
    } catch (const std::exception& error) {
      what = error.what();
    }
    fs::current_path(previous);
    return what;
  }

  fs::path dir_;
};

double AxisHvlMm(const std::string& beamAxisText) {
  double hvl = 0;
  test::ParseDouble(test::SplitLines(beamAxisText).at(301), hvl);
  return hvl;
}

TEST_F(ExportCommand, RealRunGivesCsvEqualToResultDatAndAReport) {
  Calculate("80 12 2.5 0 0.1");
  const Outcome run = Export(
      "--folder work --field field.csv --profile profile.csv --spectrum spectra.csv "
      "--report report.pdf --quantity hvl");
  ASSERT_EQ(run.status, 0) << run.err;
  const double hvl = AxisHvlMm(Text(Work("Beam_Axis.dat")));
  ASSERT_GT(hvl, 1.0);
  const std::string result = Text(Work("Result.dat"));
  EXPECT_EQ(test::CompareFieldCsv(Text(dir_ / "field.csv"), result, hvl, -150, 150), "");
  EXPECT_EQ(test::CompareFieldCsv(Text(dir_ / "profile.csv"), result, hvl, 0, 0), "");
  std::string header;
  EXPECT_EQ(test::CsvRows(Text(dir_ / "spectra.csv"), &header).size(), 300u);
  EXPECT_EQ(header, "energy_keV,beam_axis_rel");

  ASSERT_EQ(Shell("pdftotext report.pdf report.txt").status, 0);
  const std::string text = Text(dir_ / "report.txt");
  EXPECT_NE(text.find("Conditions: 80 kV, 12 deg, inherent 2.5 mm Al, added 0 mm Al, 0.1 mm Cu"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Beam-axis HVL: " + FormatShortest(hvl) + " mm Al"), std::string::npos) << text;
  EXPECT_NE(text.find("Relative aluminium half-value layer over the 30 x 30 cm field"), std::string::npos);
  EXPECT_NE(text.find(std::string("Orvane ") + kVersion), std::string::npos) << text;
  ASSERT_EQ(Shell("pdftoppm -r 30 -png -singlefile report.pdf page").status, 0);
  EXPECT_GT(fs::file_size(dir_ / "page.png"), 1000u);
}

TEST_F(ExportCommand, RefusesWhatLoadingRefusesWithItsMessageAndWritesNothing) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& work);
  };
  const Case cases[] = {
      {"engine still running",
       [](const fs::path& work) {
         fs::last_write_time(work / "Beam_Axis.dat",
                             fs::last_write_time(work / "Result.dat") + std::chrono::seconds(5));
       }},
      {"result damaged",
       [](const fs::path& work) { std::ofstream(work / "Result.dat") << " 0.1000E+01 x\r\n"; }},
      {"no result", [](const fs::path& work) { fs::remove(work / "Result.dat"); }},
      {"conditions damaged",
       [](const fs::path& work) {
         std::ofstream(work / "B2F.dat") << "100.0\r\n";
         fs::last_write_time(work / "B2F.dat", fs::last_write_time(work / "Result.dat"));
       }},
      {"conditions changed after the run",
       [](const fs::path& work) {
         fs::last_write_time(work / "B2F.dat",
                             fs::last_write_time(work / "Result.dat") + std::chrono::seconds(5));
       }},
  };
  Calculate("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "saved");
    fs::copy(dir_ / "work", dir_ / "saved");
    c.spoil(dir_ / "work");
    const std::string refusal = LoadingRefusal();
    ASSERT_FALSE(refusal.empty());
    const Outcome run = Export("--folder work --field field.csv --report report.pdf");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string(kResultsRefusal) + "\n" + refusal + "\n"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "field.csv"));
    EXPECT_FALSE(fs::exists(dir_ / "report.pdf"));
    fs::remove_all(dir_ / "work");
    fs::rename(dir_ / "saved", dir_ / "work");
  }
}

TEST_F(ExportCommand, RefusesWhileACalculationHoldsTheRunLock) {
  Calculate("");
  const RunLock running = RunLock::Acquire((dir_ / "work").string());
  const Outcome run = Export("--folder work --field field.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(std::string(kResultsRefusal) + "\n" + LoadingRefusal() + "\n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(kRunLockFile), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "field.csv"));
}

TEST_F(ExportCommand, HelpUsageAndUnwritableFiles) {
  const Outcome help = Export("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--folder", "--field", "--profile", "--spectrum", "--report", "--quantity",
                             "energy-fluence|air-kerma|hvl"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  for (const char* wrong : {"", "--field", "--fields a.csv", "--field a.csv --quantity dose"}) {
    SCOPED_TRACE(wrong);
    const Outcome run = Export(wrong);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: orvane-export"), std::string::npos);
  }
  Calculate("");
  const Outcome run = Export("--folder work --field no-such-folder/field.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no-such-folder/field.csv: cannot write the file"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orvane
