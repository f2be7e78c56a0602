// "--version" of every program: the one version, exit status 0, no file touched in the folder, no
// display needed; and the front end's command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "orvane_version.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;  // standard output and error
};

Outcome Shell(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  std::array<char, 256> buffer{};
  while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  return {::pclose(pipe), out};
}

struct Case {
  const char* name;
  const char* program;
  std::string expected;
};

TEST(Version, EveryProgramPrintsTheOneVersionAndTouchesNothing) {
  const std::string v = orvane::kVersion;
  const Case cases[] = {
      {"engine", ORVANE_ENGINE, "Orvane-Calc (Orvane) " + v + "\n"},
      {"prepare", ORVANE_PREPARE, "orvane-prepare (Orvane) " + v + "\n"},
      {"series", ORVANE_SERIES, "orvane-series (Orvane) " + v + "\n"},
      {"fit", ORVANE_FIT, "orvane-fit (Orvane) " + v + "\n"},
#ifdef ORVANE_EXPORT
      {"export", ORVANE_EXPORT, "orvane-export (Orvane) " + v + "\n"},
#endif
#ifdef ORVANE_FRONT_END
      {"front end", ORVANE_FRONT_END, "Orvane " + v + "\n"},
#endif
  };
  const fs::path folder = fs::temp_directory_path() / ("orvane-version-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No display and no platform chosen: the answer comes before any window system is asked.
    const Outcome run =
        Shell("cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
              c.program + "' --version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_TRUE(fs::is_empty(folder));
  }
  fs::remove_all(folder);
}

#ifdef ORVANE_FRONT_END
// Two folders named: a usage message and exit status 2, before any display is needed.
TEST(CommandLine, FrontEndTakesOneWorkingFolderAtMost) {
  struct Case {
    const char* language;
    const char* first;  // the first line
    const char* usage;
  };
  const Case cases[] = {
      {"en", "orvane: unexpected argument 'b'; one working folder at most\n", "usage: orvane [DIR]"},
      {"ja", "orvane: 余分な引数があります: 'b'。作業フォルダは 1 つまでです\n", "使い方: orvane [DIR]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const Outcome run =
        Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ORVANE_LANGUAGE=") +
              c.language + " '" + ORVANE_FRONT_END + "' a b");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << run.status;
    EXPECT_EQ(run.out.rfind(c.first, 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
  }
}
#endif

}  // namespace
