// "Spectrum_Model.dat": the working folder's choice of emission model.
#include "model_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_line.h"
#include "file_error.h"
#include "language.h"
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
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "model = nist\r\nrevision = 2\r\n");
}

// A file from before models had revisions is revision 1: tucker's present one, an earlier one of nist. A
// choice is its model only at the present revision, so that choosing the model again renews it.
TEST_F(ModelChoiceFile, RevisionsReadBackAndAnEarlierOneIsRenewed) {
  EXPECT_TRUE(ChoiceIs(EmissionModel::kTucker, path_));
  EXPECT_FALSE(ChoiceIsOtherRevisionOf(EmissionModel::kTucker, path_));
  struct Case {
    const char* text;
    EmissionModel model;
    int revision;
    bool current;
  } cases[] = {
      {"model = nist\r\n", EmissionModel::kNist, 1, false},
      {"model = tucker\r\n", EmissionModel::kTucker, 1, true},
      {"model = nist\r\nrevision = 2\r\n", EmissionModel::kNist, 2, true},
      {"model = nist\r\n revision=17 \r\n\r\n", EmissionModel::kNist, 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    const ModelChoice choice = ReadModelChoiceRevision(path_);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.revision, c.revision);
    EXPECT_EQ(choice.Current(), c.current);
    EXPECT_EQ(ChoiceIs(c.model, path_), c.current);
    EXPECT_EQ(ChoiceIsOtherRevisionOf(c.model, path_), !c.current);
    ChooseModel(c.model, folder_.string());
    EXPECT_TRUE(ChoiceIs(c.model, path_));
  }
  EXPECT_NE(
      StaleRevisionReason({EmissionModel::kNist, 1}, kModelChoiceFile).find("revision 1 of the model nist"),
      std::string::npos);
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
      {"revision 0", "model = nist\r\nrevision = 0\r\n", "line 2"},
      {"revision not a whole number", "model = nist\r\nrevision = 2.5\r\n", "line 2"},
      {"a third line", "model = nist\r\nrevision = 2\r\nrevision = 2\r\n", "line 3"},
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

// The names of the models' table, and only they, name a model: in the file, on a command line and in
// results; any other name gets the one message, which lists them.
TEST(ModelNames, AreTheModelsTableAndNothingElse) {
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(ModelOption(std::string(entry.name)), entry.model);
    EXPECT_EQ(ParseModelChoice({"model = " + std::string(entry.name)}, kModelChoiceFile), entry.model);
    EXPECT_EQ(ModelLabel(entry.model), entry.name);
  }
  for (const char* wrong : {"Tucker", "nist ", "tucker|nist", "", "spekpy"}) {
    SCOPED_TRACE(wrong);
    try {
      ModelOption(wrong);
      ADD_FAILURE() << "taken";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), UnknownModelMessage("--model", wrong));
    }
  }
  const struct {
    Language language;
    const char* message;
  } words[] = {{Language::English, "model is tucker or nist, not 'x'"},
               {Language::Japanese, "model は tucker か nist です（'x' ではなく）"}};
  for (const auto& w : words) {
    SetLanguage(w.language);
    EXPECT_EQ(UnknownModelMessage("model", "x"), w.message);
  }
  SetLanguage(Language::English);
}

}  // namespace
}  // namespace orvane
