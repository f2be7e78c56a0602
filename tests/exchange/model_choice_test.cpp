// "Spectrum_Model.dat": the working folder's choice of emission model.
#include "model_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file_error.h"
#include "run_lock.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

class ModelChoiceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvane-choice-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = (folder_ / kModelChoiceFile).string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  fs::path folder_;
  std::string path_;
};

TEST_F(ModelChoiceFile, NoFileIsTheFirstModelAndEachChoiceReadsBack) {
  EXPECT_EQ(ReadModelChoice(path_), EmissionModel::kTucker);
  for (const EmissionModel model : {EmissionModel::kNist, EmissionModel::kTucker}) {
    WriteModelChoice(path_, model);
    EXPECT_EQ(ReadModelChoice(path_), model);
  }
  WriteModelChoice(path_, EmissionModel::kNist);
  std::ifstream in(path_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "model = nist\r\n");
}

TEST_F(ModelChoiceFile, AnythingElseIsRefusedNamingTheFileAndLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;  // in the message
  } cases[] = {
      {"unknown model", "model = spekpy\r\n", "line 1"},
      {"other key", "models = nist\r\n", "line 1"},
      {"empty file", "", "line 1"},
      {"a second line", "model = nist\r\nmodel = tucker\r\n", "line 2"},
      {"cut short", "model = nist", kModelChoiceFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.text);
    try {
      ReadModelChoice(path_);
      ADD_FAILURE() << "read";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(kModelChoiceFile), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  Write(" model=nist \r\n");  // blanks around the parts are no mistake
  EXPECT_EQ(ReadModelChoice(path_), EmissionModel::kNist);
}

// The menus' switch: refused while a calculation runs, leaving the choice as it was; a damaged choice is
// replaced rather than refused, since replacing it is what the user asked for.
TEST_F(ModelChoiceFile, ChoosingUnderTheInputsLock) {
  const std::string folder = folder_.string();
  Write("model = banana\r\n");
  {
    const RunLock running = RunLock::Acquire(folder);
    EXPECT_THROW(ChooseModel(EmissionModel::kNist, folder), RunInProgressError);
    EXPECT_FALSE(ChoiceIs(EmissionModel::kNist, path_));
  }
  ChooseModel(EmissionModel::kNist, folder);
  EXPECT_TRUE(ChoiceIs(EmissionModel::kNist, path_));
  const auto written = fs::last_write_time(path_);
  ChooseModel(EmissionModel::kNist, folder);  // already the choice: the file is left alone
  EXPECT_EQ(fs::last_write_time(path_), written);
}

}  // namespace
}  // namespace orvane
