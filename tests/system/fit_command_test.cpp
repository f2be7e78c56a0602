// orvane-fit as a process: the CSV of the fit, the folder left alone unless --save, refusals that
// write nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// A profile saved by a spreadsheet as "CSV UTF-8" (a byte-order mark first) or typed with full-width
// digits and signs fits as the plain one does: no measured point is taken for a header and dropped.
TEST_F(FitCommand, EveryPointOfASpreadsheetsHeelProfileIsFitted) {
  const std::string rows = "-12,1.12\n-6,1.06\n0,1\n6,0.93\n12,0.8\n";
  Put("heel.csv", rows);
  const test::Outcome plain = Fit("--heel heel.csv --heel-kv 80 --output -");
  ASSERT_EQ(plain.status, 0) << plain.err;
  for (const std::string& text :
       {std::string("\xEF\xBB\xBF").append(rows), std::string("\xEF\xBB\xBF").append("x,k\n").append(rows),
        std::string("－１２,１．１２\n").append(rows.substr(rows.find('\n') + 1))}) {
    SCOPED_TRACE(text);
    Put("heel.csv", text);
    const test::Outcome o = Fit("--heel heel.csv --heel-kv 80 --output -");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, plain.out);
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
      // A thickness below 0 is a refused condition in every tool, whatever option gives it.
      {"negative thickness", "--hvl 80:3 --al -1 --save",
       "--al: expected a thickness in mm, 0 or more, found '-1'", 1},
      {"date not a date", "--hvl 80:3 --date banana --save",
       "--date: expected a date written as 2026-12-12 (YYYY-MM-DD), found 'banana'", 2},
      {"date not in the calendar", "--hvl 80:3 --date 2026-02-30 --save", "found '2026-02-30'", 2},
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

// What no tube gives (HVLs falling as the voltage rises) is fitted, with the chi-square saying so in
// the report and in the CSV's last row.
TEST_F(FitCommand, AMisfitIsReportedWithItsChiSquare) {
  const test::Outcome o = Fit("--hvl 60:4 --hvl 80:3 --hvl 100:2.5 --hvl 120:2 --output fit.csv");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\nreduced chi-square χ²/ν = "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\nthe HVL1s disagree with the model: "), std::string::npos) << o.out;
  const std::string csv = Text("fit.csv");
  const size_t row = csv.find("\nreduced_chi_square,");
  ASSERT_NE(row, std::string::npos) << csv;
  EXPECT_GT(std::stod(csv.substr(row + 20)), 50) << csv;
  EXPECT_EQ(csv.substr(csv.size() - 3), ",,\n");
}

// The processor time `pid` has used, in clock ticks (user and system, /proc/PID/stat's 14th and 15th).
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));  // after the command's name
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stol(field);
  return ticks;
}

// Ctrl+C during a long fit: the process says so and ends by the interrupt, writing nothing.
TEST_F(FitCommand, AnInterruptEndsTheFitAndWritesNothing) {
  std::vector<std::string> arguments{ORVANE_FIT, "--save", "--output", "fit.csv"};
  for (int i = 0; i < 150; ++i) {  // some seconds of fitting
    const double kv = 40 + i * 108.0 / 150;
    arguments.insert(arguments.end(), {"--hvl", std::to_string(kv) + ":" + std::to_string(0.035 * kv + 0.3)});
  }
  const std::string heel = (dir_ / "heel.csv").string();
  Put("heel.csv", kHeel);
  arguments.insert(arguments.end(), {"--heel", heel, "--heel-kv", "80"});
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string errPath = (dir_ / "stderr.txt").string();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(dir_.c_str()) != 0 || err < 0 || dup2(err, 2) < 0) _exit(127);
    setenv("ORVANE_LANGUAGE", "en", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Once it has run a twentieth of a second, well past setting up and well before the fit ends.
  while (CpuTicks(child) < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "ended by itself, status " << WEXITSTATUS(status) << ": "
                                   << Text("stderr.txt");
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(Text("stderr.txt"), "orvane-fit: the fit was interrupted\nNothing was written.\n");
  EXPECT_EQ(Files(), 2);  // the table and heel.csv
}

}  // namespace
}  // namespace orvane
