// A whole engine run in process: the results are committed only for the inputs still in the folder.
#include "run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "beam_spectrum.h"
#include "file_error.h"
#include "run_parameters.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so CR LF ends are kept; a file that cannot be opened gives an
// empty string.
std::string Text(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Put(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

class EngineRun : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX of the string in place. The test then works inside the new folder,
  // since the run and PutFolder use bare relative file names.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvane-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  // The old working folder is restored first, so the folder being removed is not the current one.
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  // Inputs for 100 kV and results of an earlier run.
  static void PutFolder() {
    // overwrite_existing is needed because PutFolder runs again for every case in the same folder.
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", "MUs-OV.dat",
                  fs::copy_options::overwrite_existing);
    BinArray<double> relative{};
    relative[100] = 1.0;  // one line at 50 keV
    Put(kBeamSpectrumFile, FormatBeamSpectrum(relative, 2.5, 2.5, 125.0, 5.2));
    Put(kRunParametersFile, FormatRunParameters({100.0, 16.0, 0.25, 0.1, 0.0}));
    // Known old contents let each case tell whether the run replaced the results.
    Put("Beam_Axis.dat", "old axis\r\n");
    Put("Result.dat", "old result\r\n");
  }
  fs::path folder_, previous_;
};

TEST_F(EngineRun, InputsChangedDuringTheRunLeaveBothResultsAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* file;  // named in the refusal; nullptr: the run commits
  };
  const Case cases[] = {
      {"nothing changed", [] {}, nullptr},
      {"the same conditions written again", [] { Put(kRunParametersFile, Text(kRunParametersFile)); },
       nullptr},
      {"conditions replaced",
       [] {
         Put(kRunParametersFile, FormatRunParameters({60.0, 12.0, 0.25, 0.0, 0.0}));
       },
       kRunParametersFile},
      {"spectrum replaced", [] { Put(kBeamSpectrumFile, Text(kBeamSpectrumFile) + "\r\n"); },
       kBeamSpectrumFile},
      {"table removed", [] { fs::remove("MUs-OV.dat"); }, "MUs-OV.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFolder();
    // The run gets one empty line as its input.
    std::istringstream in("\n");
    std::ostringstream out;
    try {
      // The case's change is handed to RunEngine together with the streams. A refusal arrives as a
      // FileError naming the changed file; a commit returns normally.
      RunEngine(in, out, {c.change});
      EXPECT_EQ(c.file, nullptr) << "committed";
      EXPECT_NE(Text("Result.dat"), "old result\r\n");
      EXPECT_NE(out.str().find("Stop - Program terminated."), std::string::npos);
    } catch (const FileError& e) {
      ASSERT_NE(c.file, nullptr) << e.what();
      // rfind(…, 0) == 0 checks that the message starts with the file name and the phrase.
      EXPECT_EQ(
          std::string(e.what()).rfind(std::string(c.file) + ": was changed while the calculation ran", 0), 0u)
          << e.what();
      // On a refusal neither result file may have been touched, not only the one written last.
      EXPECT_EQ(Text("Beam_Axis.dat"), "old axis\r\n");
      EXPECT_EQ(Text("Result.dat"), "old result\r\n");
    }
  }
}

}  // namespace
}  // namespace orvane
