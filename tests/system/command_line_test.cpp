// The command line of every program, as a process: each mistake refused with the same words in both
// languages, exit status 2 and no file touched; --help and -h answered the same way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "language.h"
#include "model_choice.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  const char* path;
  const char* stray;        // a command line with one argument too many: 'stray'
  const char* valueOption;  // an option that takes a value, or nullptr
};

std::vector<Program> Programs() {
  std::vector<Program> programs = {
      {"Orvane-Calc", ORVANE_ENGINE, "stray", nullptr},
      {"orvane-prepare", ORVANE_PREPARE, "100 16 2.5 1.0 0 stray", nullptr},
      {"orvane-series", ORVANE_SERIES, "--kv 80 stray", "--kv"},
      {"orvane-fit", ORVANE_FIT, "--hvl 80:3 stray", "--hvl"},
  };
#ifdef ORVANE_EXPORT
  programs.push_back({"orvane-export", ORVANE_EXPORT, "--field f.csv stray", "--field"});
#endif
#ifdef ORVANE_FRONT_END
  programs.push_back({"orvane", ORVANE_FRONT_END, "work stray", nullptr});
#endif
  return programs;
}

struct Mistake {
  const char* name;
  std::string arguments;
  std::string en, ja;  // how standard error begins after "<program>: "
};

std::vector<Mistake> MistakesOf(const Program& p) {
  std::vector<Mistake> mistakes = {
      {"unknown option", "--bogus", "unknown option --bogus", "知らないオプションです: --bogus"},
      {"unknown option with a value", "--bogus=1", "unknown option --bogus",
       "知らないオプションです: --bogus"},
      {"unknown short option", "-x", "unknown option -x", "知らないオプションです: -x"},
      {"value given to --help", "--help=yes", "--help takes no value", "--help には値を付けません"},
      {"unexpected argument", p.stray, "unexpected argument 'stray'", "余分な引数があります: 'stray'"},
  };
  if (p.valueOption) {
    const std::string o = p.valueOption;
    mistakes.push_back({"value missing at the end", o, o + " needs a value", o + " に値がありません"});
    mistakes.push_back({"empty value after =", o + "=", o + " needs a value", o + " に値がありません"});
    mistakes.push_back(
        {"option where the value belongs", o + " --help", o + " needs a value", o + " に値がありません"});
  }
  return mistakes;
}

class CommandLineOfEveryProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvane-command-line-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "home");  // also the toolkit's runtime folder, which must be private
    fs::permissions(dir_ / "home", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", dir_ / "MUs-OV.dat");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The front end's toolkit starts offscreen; its settings go to a home folder of their own.
  test::Outcome Run(const Program& p, const std::string& arguments, const char* language) const {
    // Appended, not "'" + path: GCC 12 warns falsely (-Wrestrict) on that.
    const std::string home = std::string("'").append((dir_ / "home").string()).append("'");
    std::string command = "HOME=" + home + " XDG_CONFIG_HOME=" + home + " XDG_RUNTIME_DIR=" + home;
    command.append(" QT_QPA_PLATFORM=offscreen ORVANE_LANGUAGE=").append(language);
    command.append(" '").append(p.path).append("' ").append(arguments);
    return test::RunIn(dir_, command);
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

TEST_F(CommandLineOfEveryProgram, EachMistakeIsRefusedWithTheSameWordsAndStatusTwo) {
  const std::set<std::string> before = {"MUs-OV.dat", "home", "stdout.txt", "stderr.txt"};
  for (const Program& p : Programs()) {
    for (const Mistake& m : MistakesOf(p)) {
      for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(std::string(p.name) + ", " + m.name + ", " + language);
        const test::Outcome run = Run(p, m.arguments, language);
        EXPECT_EQ(run.status, 2);
        const std::string first = std::string(p.name) + ": " + (language == std::string("en") ? m.en : m.ja);
        EXPECT_EQ(run.err.rfind(first, 0), 0u) << run.err;
        EXPECT_NE(run.err.find(language == std::string("en") ? "usage: " : "使い方: "), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Files(), before);
      }
    }
  }
}

// The same mistake ends with the same status in every tool: a value of the wrong form (not a finite
// number) is a mistake on the command line, 2; a number that cannot be used as the condition it gives
// (a thickness below 0) is a refused condition, 1. Either way nothing is written.
TEST_F(CommandLineOfEveryProgram, TheSameRefusalEndsWithTheSameStatusInEveryTool) {
  struct Case {
    const char* name;
    const char* path;
    const char* arguments;
    int status;
  };
  const Case cases[] = {
      {"orvane-prepare, negative inherent", ORVANE_PREPARE, "100 16 -1", 1},
      {"orvane-series, negative inherent", ORVANE_SERIES, "--kv 80 --inherent -1", 1},
      {"orvane-fit, negative inherent", ORVANE_FIT, "--hvl 80:3 --inherent -1", 1},
      {"orvane-prepare, negative copper", ORVANE_PREPARE, "100 16 2.5 1 -0.5", 1},
      {"orvane-series, negative copper", ORVANE_SERIES, "--kv 80 --cu -0.5", 1},
      {"orvane-fit, negative copper", ORVANE_FIT, "--hvl 80:3 --cu -0.5", 1},
      {"orvane-prepare, infinite voltage", ORVANE_PREPARE, "inf", 2},
      {"orvane-series, infinite voltage", ORVANE_SERIES, "--kv inf", 2},
      {"orvane-fit, infinite voltage", ORVANE_FIT, "--hvl inf:3", 2},
  };
  const std::set<std::string> before = {"MUs-OV.dat", "home", "stdout.txt", "stderr.txt"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Outcome run = Run({c.name, c.path, "", nullptr}, c.arguments, "en");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(Files(), before);
  }
}

// The version itself is checked in version_test.cpp.
TEST_F(CommandLineOfEveryProgram, HelpAnswersOnStandardOutput) {
  for (const Program& p : Programs()) {
    for (const char* language : {"en", "ja"}) {
      SCOPED_TRACE(std::string(p.name) + ", " + language);
      for (const char* help : {"--help", "-h"}) {
        const test::Outcome run = Run(p, help, language);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(language == std::string("en") ? "usage: " : "使い方: "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
      }
    }
  }
}

// The names --model takes, the models its help lists and its message for any other name are the
// models' table's, in both languages.
TEST_F(CommandLineOfEveryProgram, ModelOptionIsTheModelsTable) {
  const Program programs[] = {{"orvane-prepare", ORVANE_PREPARE, "80", nullptr},
                              {"orvane-series", ORVANE_SERIES, "--kv 80", nullptr},
                              {"orvane-fit", ORVANE_FIT, "--hvl 80:3", nullptr}};
  std::vector<std::string> names;
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) names.emplace_back(entry.name);
  for (const Program& p : programs) {
    for (const Language language : {Language::English, Language::Japanese}) {
      const char* code = language == Language::English ? "en" : "ja";
      SCOPED_TRACE(std::string(p.name) + ", " + code);
      SetLanguage(language);
      // One help line per model: blanks, its name, blanks, its description.
      std::vector<std::string> listed;
      std::istringstream help(Run(p, "--help", code).out);
      for (std::string line; std::getline(help, line);) {
        for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) {
          const size_t at = line.find(Text(entry.description));
          if (at == std::string::npos) continue;
          const size_t name = line.find_first_not_of(' ');
          EXPECT_EQ(line.substr(name, entry.name.size()), entry.name) << line;
          EXPECT_EQ(line.find_first_not_of(' ', name + entry.name.size()), at) << line;
          listed.emplace_back(entry.name);
        }
      }
      EXPECT_EQ(listed, names);
      for (const std::string& name : names)
        EXPECT_EQ(Run(p, "--model " + name + " " + p.stray, code).status, 0) << name;
      for (const std::string wrong : {"Tucker", " nist", "tucker|nist"}) {
        const test::Outcome run = Run(p, "--model '" + wrong + "' " + p.stray, code);
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_EQ(run.err.rfind(std::string(p.name) + ": " + UnknownModelMessage("--model", wrong), 0), 0u)
            << run.err;
      }
    }
  }
  SetLanguage(Language::English);
}

}  // namespace
}  // namespace orvane
