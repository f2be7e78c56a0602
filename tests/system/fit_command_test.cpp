// orvane-fit as a process: the CSV of the fit, the folder left alone unless --save, refusals that
// write nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_run.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

class FitCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvane-fit-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", dir_ / "MUs-OV.dat");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Text(const std::string& name) const { return test::FileText(dir_ / name); }
  test::Outcome Fit(const std::string& arguments) const {
    std::string program = "'";
    program.append(ORVANE_FIT).append("'");
    return test::RunIn(dir_, "ORVANE_LANGUAGE=en " + program + " " + arguments);
  }
  // The folder's files apart from the captured output.
  int Files() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      n += e.path().filename() != "stdout.txt" && e.path().filename() != "stderr.txt";
    return n;
  }

  fs::path dir_;
};

constexpr const char* kHeel = "position_cm,relative_air_kerma\n-12,1.12\n-6,1.06\n0,1\n6,0.93\n12,0.8\n";

TEST_F(FitCommand, WritesTheFitAsCsvAndNothingInTheFolder) {
  Put("heel.csv", kHeel);
  const test::Outcome o =
      Fit("--hvl 60:2.3 --hvl 80:3.0:0.5 --heel heel.csv --heel-kv 80 --measured 80:60:75 --output -");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\nparameter,value,uncertainty,unit\ninherent_filtration,"), std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find(",mm Al\ntarget_angle,"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(",deg\noutput_scale,"), std::string::npos) << o.out;
  EXPECT_NE(o.err.find("effective target angle"), std::string::npos) << o.err;  // the report beside the CSV
  EXPECT_NE(o.err.find("total_mm_Al"), std::string::npos) << o.err;
  EXPECT_EQ(Files(), 2);  // the table and heel.csv
}

TEST_F(FitCommand, WithoutAHeelTheAngleIsTheTypedOneWithoutUncertainty) {
  const test::Outcome o = Fit("--hvl 80:3.0 --angle 12 --output fit.csv");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(Text("fit.csv").find("\ntarget_angle,12,,deg\n"), std::string::npos) << Text("fit.csv");
  EXPECT_EQ(Text("fit.csv").find("output_scale"), std::string::npos);
}

// In a folder that chose the second model: the calibration names it, and the saved measurements give
// the same fit again.
TEST_F(FitCommand, SaveWritesTheMeasurementsAndTheFittedCalibrationThatAreReadBack) {
  Put("Spectrum_Model.dat", "model = nist\r\n");
  const test::Outcome first = Fit("--hvl 80:3.0 --measured 80:60 --date 2026-12-12 --save --output -");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(Text("QA_Measurements.dat").find("hvl = 80 kV, 3 mm Al, 0 mm Al added, 3 %\r\n"),
            std::string::npos);
  EXPECT_NE(Text("Tube_Output.dat")
                .find("note = fitted to QA measurements of 2026-12-12 (spectrum model nist)\r\n"),
            std::string::npos);
  const test::Outcome again = Fit("--output -");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("output_scale,"), std::string::npos);
  EXPECT_EQ(again.out, first.out);
}

// The model of --model, else the folder's choice, else tucker; named in the printed fit and in a "#"
// line of the CSV, whose rows stay as they are.
TEST_F(FitCommand, FitsWithTheModelGivenElseTheFoldersChoice) {
  struct Case {
    const char* name;
    const char* choice;  // Spectrum_Model.dat, none when null
    const char* option;
    const char* model;
  } const cases[] = {
      {"no choice", nullptr, "", "tucker"},
      {"the folder's choice", "model = nist\r\n", "", "nist"},
      {"the option over the folder's choice", "model = nist\r\n", "--model tucker", "tucker"},
      {"the option", nullptr, "--model nist", "nist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "Spectrum_Model.dat");
    if (c.choice) Put("Spectrum_Model.dat", c.choice);
    const test::Outcome o = Fit(std::string("--hvl 60:2.3 --hvl 100:3.7 --output - ") + c.option);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find(std::string("\nspectrum model: ") + c.model + " ("), std::string::npos) << o.err;
    EXPECT_NE(o.out.find(std::string("\n# spectrum model: ") + c.model + " ("), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\nparameter,value,uncertainty,unit\ninherent_filtration,"), std::string::npos);
  }
}

TEST_F(FitCommand, RefusalsNameWhatIsWrongAndWriteNothing) {
  Put("QA_Measurements.dat",
      "date = 2026-12-12\r\ninstrument = \r\nnote = \r\nhvl = 80 kV, 3 mm, 0 mm Al added, 3 %\r\n");
  Put("bad.csv", "position_cm,relative_air_kerma\n-5,1.1\n0,1,2\n");
  // Exit status 2: a mistake on the command line; 1: measurements or a fit refused.
  struct Case {
    const char* name;
    std::string arguments, message;
    int status;
    const char* choice = nullptr;  // Spectrum_Model.dat, none when null
  } const cases[] = {
      {"damaged folder file", "--save", "QA_Measurements.dat, line 4: expected \"KV kV, HVL mm Al", 1},
      {"bad hvl option", "--hvl 80 --save", "--hvl: expected KV:MM[:ADDED_AL_MM], found '80'", 2},
      {"voltage outside", "--hvl 200:3 --save", "HVL 1: the voltage 200 kV lies outside 40..148 kV", 1},
      {"heel without voltage", "--heel bad.csv --save", "--heel and --heel-kv go together", 2},
      {"damaged heel", "--heel bad.csv --heel-kv 80 --save", "bad.csv, line 3: expected 2 numbers", 1},
      {"unknown model", "--hvl 80:3 --model other --save", "--model is tucker or nist, not 'other'", 2},
      {"damaged model choice", "--hvl 80:3 --measured 80:60 --save --output fit.csv",
       "Spectrum_Model.dat: line 1 holds \"model = other\"", 1, "model = other\r\n"},
      {"unreachable HVL", "--hvl 80:0.1 --measured 80:60 --save --output fit.csv",
       "lower than the model gives", 1},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "Spectrum_Model.dat");
    if (c.choice) Put("Spectrum_Model.dat", c.choice);
    const std::string before = Text("QA_Measurements.dat");
    const test::Outcome o = Fit(c.arguments);
    EXPECT_EQ(o.status, c.status);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(Text("QA_Measurements.dat"), before);
    EXPECT_FALSE(fs::exists(dir_ / "Tube_Output.dat"));
    EXPECT_FALSE(fs::exists(dir_ / "fit.csv"));
  }
}

}  // namespace
}  // namespace orvane
