#pragma once
// Orvane-Calc run as a process in a temporary working folder of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "beam_spectrum.h"
#include "bins.h"
#include "run_parameters.h"

namespace orvane::test {

namespace fs = std::filesystem;

struct RunOutcome {
  int exitStatus;
  std::string out, err;
};

class EngineProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvane-engine-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Text(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Put(const char* name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // Runs the engine with `input` on its standard input, speaking `language` ("ja" or "en").
  RunOutcome Run(const std::string& input, const char* language = "en") const {
    Put("stdin.txt", input);
    const std::string command = "cd '" + dir_.string() + "' && ORVANE_LANGUAGE=" + language + " '" +
                                std::string(ORVANE_ENGINE) + "' < stdin.txt > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text("stdout.txt"), Text("stderr.txt")};
  }

  // A beam-axis spectrum with one line at bin 100 (50 keV) and the default conditions.
  void PutSingleLineInputs() const {
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", dir_ / "MUs-OV.dat",
                  fs::copy_options::overwrite_existing);
    BinArray<double> relative{};
    relative[100] = 1.0;
    Put("B_SPCTL.dat", FormatBeamSpectrum(relative, 2.5, 2.5, 125.0, 5.2));
    Put("B2F.dat", FormatRunParameters({100.0, 16.0, 0.25, 0.1, 0.0}));
  }

  fs::path dir_;
};

}  // namespace orvane::test
