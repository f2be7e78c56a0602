// Orvane-Calc: the field calculation, run in the working folder without arguments.
// "Orvane-Calc --version" prints the version and touches no file.
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <string>

#include "language.h"
#include "orvane_version.h"
#include "run.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--version") {
    std::cout << "Orvane-Calc (Orvane) " << orvane::kVersion << '\n';
    return 0;
  }
  try {
    orvane::RunEngine(std::cin, std::cout);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "Orvane-Calc: " << e.what() << '\n';
    // In a console window of its own the message would vanish with the window: keep it until Enter.
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
      std::cerr << "Orvane-Calc: "
                << orvane::Text({"計算は行われませんでした。Enter を押すとこのウィンドウが閉じます。",
                                 "the calculation was not done. Press Enter to close this window."})
                << '\n';
      std::string answer;
      std::getline(std::cin, answer);
    }
    return 1;
  }
  return 0;
}
