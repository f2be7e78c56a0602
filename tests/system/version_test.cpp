// "--version" of every program: the one version, exit status 0, no file touched in the folder, no
// display needed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "orvane_version.h"

namespace {

namespace fs = std::filesystem;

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
    const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                c.program + "' --version 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 256> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(fs::is_empty(folder));
  }
  fs::remove_all(folder);
}

}  // namespace
