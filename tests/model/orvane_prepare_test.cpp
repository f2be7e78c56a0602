// orvane-prepare as a process: arguments in the order kV, angle, inherent, Al, Cu (mm), clamps as the
// button does, and on failure a message naming the cause, exit status 1 and no file written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "attenuation_table.h"
#include "model_test_support.h"
#include "run_lock.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string console;
};

// In the suite's language (English) unless `language` names another.
Outcome RunPrepare(const std::string& arguments, const char* language = nullptr) {
  const fs::path tool = fs::path(ORVANE_PREPARE);
  std::string command = language ? std::string("ORVANE_LANGUAGE=") + language + " '" : "'";
  command.append(tool.string()).append("' ").append(arguments).append(" > console.txt 2>&1");
  const int status = std::system(command.c_str());
  Outcome outcome{WEXITSTATUS(status), test::FileText("console.txt")};
  fs::remove("console.txt");
  return outcome;
}

void WriteSyntheticTable() {
  auto m = std::make_unique<Module1>();
  test::FillSyntheticTable(*m);
  AttenuationTableOf<double> table;
  table.muTarget = m->Table.muTarget;
  table.muAl = m->Table.muAl;
  table.muCu = m->Table.muCu;
  table.muEnAir = m->Table.muEnAir;
  test::WriteText("MUs-OV.dat", FormatAttenuationTable(table));
}

TEST(OrvanePrepare, WritesTheEngineInputs) {
  struct Case {
    const char* name;
    const char* arguments;
    const char* runParameters;
  };
  const Case cases[] = {
      {"defaults", "", "100.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0000\r\n"},
      {"all five", "90 12 3 0.5 0.2", "090.0\r\n12.0\r\n0.300\r\n0.050\r\n0.0200\r\n"},
      {"clamped", "200 25", "148.0\r\n20.0\r\n0.250\r\n0.100\r\n0.0000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteSyntheticTable();
    const Outcome outcome = RunPrepare(c.arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.console;
    EXPECT_EQ(test::FileText("B2F.dat"), c.runParameters);
    EXPECT_EQ(test::FileText("B_SPCTL.dat").size(), 300u * 17 + 4 * 12);  // rows and sums, CRLF
  }
  // A value brought into range is said, naming its argument.
  test::ScopedWorkingFolder folder;
  WriteSyntheticTable();
  const Outcome clamped = RunPrepare("200 25", "ja");
  EXPECT_NE(clamped.console.find("管電圧 kV（1 番目の引数） の 200 は範囲の外なので、148 を使いました。"),
            std::string::npos)
      << clamped.console;
  EXPECT_NE(RunPrepare("90 25").console.find(
                "the target angle angle-deg (argument 2): 25 is outside the range; 20 is used."),
            std::string::npos);
}

TEST(OrvanePrepare, FailureWritesNothing) {
  struct Case {
    const char* name;
    bool table;
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"no attenuation table", false, "",
       "There is no MUs-OV.dat (the attenuation table) in this folder: copy"},
      {"copper absorbs everything", true, "100 16 2.5 1.0 100000", "No photons"},
      {"too many arguments", true, "1 2 3 4 5 6", "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    if (c.table) WriteSyntheticTable();
    const Outcome outcome = RunPrepare(c.arguments);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.console.find(c.message), std::string::npos) << outcome.console;
    EXPECT_FALSE(fs::exists("B_SPCTL.dat"));
    EXPECT_FALSE(fs::exists("B2F.dat"));
  }
}

// A script user reads the argument that is wrong, in the language asked for, never a form's box.
TEST(OrvanePrepare, RefusalsNameTheArgumentInTheLanguageAsked) {
  struct Case {
    const char* name;
    const char* language;
    const char* arguments;
    int status;
    const char* argument;  // how the message names it
    const char* wording;   // a phrase only that language's message holds
  };
  const Case cases[] = {
      {"voltage no number, en", "en", "abc", 2, "the tube voltage kV (argument 1)", "give one number"},
      {"voltage no number, ja", "ja", "abc", 2, "管電圧 kV（1 番目の引数）", "数を 1 つ指定してください"},
      {"angle with a unit, en", "en", "100 16deg", 2, "angle-deg (argument 2)", "give one number"},
      {"inherent negative, ja", "ja", "100 16 -1", 1, "固有ろ過 inherent-mm（3 番目の引数）",
       "厚さとして読めません"},
      {"aluminium with a unit, en", "en", "100 16 2.5 1.0mm", 1, "the added aluminium Al-mm (argument 4)",
       "not a thickness"},
      {"aluminium with a unit, ja", "ja", "100 16 2.5 1.0mm", 1, "付加アルミニウム Al-mm（4 番目の引数）",
       "厚さとして読めません"},
      {"copper decimal comma, en", "en", "100 16 2.5 1.0 0,35", 1, "the added copper Cu-mm (argument 5)",
       "not a thickness"},
      {"too many, ja", "ja", "1 2 3 4 5 6", 2, "余分な引数があります: '6'", "条件は 5 つまでです"},
      {"too many, en", "en", "1 2 3 4 5 6", 2, "unexpected argument '6'",
       "there are at most five conditions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteSyntheticTable();
    const Outcome outcome = RunPrepare(c.arguments, c.language);
    EXPECT_EQ(outcome.status, c.status) << outcome.console;
    EXPECT_NE(outcome.console.find(c.argument), std::string::npos) << outcome.console;
    EXPECT_NE(outcome.console.find(c.wording), std::string::npos) << outcome.console;
    EXPECT_EQ(outcome.console.find("Text"), std::string::npos) << outcome.console;
    EXPECT_FALSE(fs::exists("B2F.dat"));
  }
}

// While a calculation holds the run lock its inputs stay as they are: the writer says what the
// calculation button says and writes nothing.
TEST(OrvanePrepare, RefusesWhileACalculationRuns) {
  test::ScopedWorkingFolder folder;
  WriteSyntheticTable();
  ASSERT_EQ(RunPrepare("148 10").status, 0);
  const std::string spectrum = test::FileText("B_SPCTL.dat"), conditions = test::FileText("B2F.dat");
  const RunLock running = RunLock::Acquire(".");
  const Outcome outcome = RunPrepare("60 12 2.5 0 0");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, "orvane-prepare: " + std::string(Text(kRunningMessage)) + "\n");
  EXPECT_EQ(test::FileText("B_SPCTL.dat"), spectrum);
  EXPECT_EQ(test::FileText("B2F.dat"), conditions);
}

// A model given on the command line becomes the folder's choice only together with both inputs: a
// refusal of any kind leaves all three files as they were, so a running engine keeps its inputs and the
// next one never finds a choice newer than its spectrum.
TEST(OrvanePrepare, RefusedModelChoiceLeavesTheFolderAsItWas) {
  struct Case {
    const char* name;
    const char* arguments;
    bool running;
  };
  const Case cases[] = {
      {"a calculation running", "--model nist 60", true},
      {"a negative filtration", "--model nist 100 16 -1", false},
      {"copper absorbs everything", "--model nist 100 16 2.5 1.0 100000", false},
  };
  const char* const files[] = {"B_SPCTL.dat", "B2F.dat", "Spectrum_Model.dat"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteSyntheticTable();
    ASSERT_EQ(RunPrepare("148 10").status, 0);
    test::WriteText("Spectrum_Model.dat", "model = tucker\r\n");
    std::string before[3];
    for (int f = 0; f < 3; ++f) before[f] = test::FileText(files[f]);
    std::optional<RunLock> running;
    if (c.running) running.emplace(RunLock::Acquire("."));
    const Outcome outcome = RunPrepare(c.arguments);
    EXPECT_EQ(outcome.status, 1) << outcome.console;
    for (int f = 0; f < 3; ++f) EXPECT_EQ(test::FileText(files[f]), before[f]) << files[f];
  }
}

// A calculation that starts while the writer waits for another writer wins: the writer then refuses
// and the choice stays as it was.
TEST(OrvanePrepare, ModelChoiceRefusedWhenACalculationStartsWhileWaiting) {
  test::ScopedWorkingFolder folder;
  WriteSyntheticTable();
  ASSERT_EQ(RunPrepare("148 10").status, 0);
  std::optional<InputsLock> other(InputsLock::Acquire("."));
  std::optional<Outcome> outcome;
  std::thread writer([&] { outcome = RunPrepare("--model nist 60"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::optional<RunLock> engine;
  std::thread starting([&] { engine.emplace(RunLock::Acquire(".")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  other.reset();
  writer.join();
  starting.join();
  EXPECT_EQ(outcome->status, 1) << outcome->console;
  EXPECT_NE(outcome->console.find(Text(kRunningMessage)), std::string::npos) << outcome->console;
  EXPECT_FALSE(fs::exists("Spectrum_Model.dat"));
  EXPECT_EQ(test::FileText("B2F.dat").substr(0, 5), "148.0");
}

// Accepted, the choice is written with the pair and is never newer than the spectrum.
TEST(OrvanePrepare, ModelChoiceWrittenWithTheInputs) {
  test::ScopedWorkingFolder folder;
  WriteSyntheticTable();
  const Outcome outcome = RunPrepare("--model nist 60");
  ASSERT_EQ(outcome.status, 0) << outcome.console;
  EXPECT_EQ(test::FileText("Spectrum_Model.dat"), "model = nist\r\nrevision = 2\r\n");
  EXPECT_LE(fs::last_write_time("Spectrum_Model.dat"), fs::last_write_time("B_SPCTL.dat"));
  // A damaged choice is replaced by the one given, not refused.
  test::WriteText("Spectrum_Model.dat", "model = banana\r\n");
  ASSERT_EQ(RunPrepare("--model tucker 60").status, 0);
  EXPECT_EQ(test::FileText("Spectrum_Model.dat"), "model = tucker\r\nrevision = 1\r\n");
}

// A writer that finds another putting its pair in place waits for it, then puts its own whole pair.
TEST(OrvanePrepare, WaitsForAnotherWriterOfTheInputs) {
  test::ScopedWorkingFolder folder;
  WriteSyntheticTable();
  ASSERT_EQ(RunPrepare("148 10").status, 0);
  const std::string conditions = test::FileText("B2F.dat");
  std::optional<InputsLock> other(InputsLock::Acquire("."));
  std::optional<Outcome> outcome;
  std::thread writer([&] { outcome = RunPrepare("60 12 2.5 0 0"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(test::FileText("B2F.dat"), conditions) << "written beside another writer";
  other.reset();
  writer.join();
  ASSERT_EQ(outcome->status, 0) << outcome->console;
  EXPECT_EQ(test::FileText("B2F.dat"), "060.0\r\n12.0\r\n0.250\r\n0.000\r\n0.0000\r\n");
}

}  // namespace
}  // namespace orvane
