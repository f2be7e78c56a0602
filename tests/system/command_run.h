#pragma once
// A command-line tool run as a process through the shell, its output captured in files of the folder
// it runs in.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvane::test {

struct Outcome {
  int status;  // the exit status, -1 when the process did not exit
  std::string out, err;
};

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `command` in `folder`, with no standard input; its output goes to stdout.txt and stderr.txt there.
inline Outcome RunIn(const std::filesystem::path& folder, const std::string& command) {
  const std::string line =
      "cd '" + folder.string() + "' && " + command + " > stdout.txt 2> stderr.txt < /dev/null";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(folder / "stdout.txt"),
          FileText(folder / "stderr.txt")};
}

}  // namespace orvane::test
