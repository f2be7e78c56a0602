// Orvane-Calc: the field calculation, run in the working folder without arguments.
// "Orvane-Calc --version" and "--help" print and touch no file; any other argument is refused.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "attenuation_table.h"
#include "beam_axis_summary.h"
#include "command_line.h"
#include "field_result.h"
#include "language.h"
#include "run.h"

namespace {

constexpr orvane::Bilingual kUsage{
    "使い方: Orvane-Calc [--help | --version]\n"
    "作業フォルダ（今いるフォルダ）で照射野の計算をします。入力は "
    "MUs-OV.dat（減弱係数の表）と、orvane-prepare か\n"
    "条件の画面の「Ｘ線スペクトル」が書く B_SPCTL.dat と B2F.dat です。結果は Beam_Axis.dat と Result.dat "
    "に書き、\n"
    "終わると Enter を待ちます（スクリプトからは echo | "
    "Orvane-Calc）。計算できないときは理由を示して終了状態 1 で\n"
    "終わり、前の結果は元のままです。\n"
    "  --help       この説明\n"
    "  --version    バージョンを表示して終わります\n",
    "usage: Orvane-Calc [--help | --version]\n"
    "Calculates the field in the working folder (the current folder) from MUs-OV.dat (the attenuation\n"
    "table) and B_SPCTL.dat and B2F.dat, which orvane-prepare or the conditions form's \"X-ray spectrum\"\n"
    "writes. It writes Beam_Axis.dat and Result.dat and waits for Enter at the end (from a script:\n"
    "echo | Orvane-Calc). When it cannot calculate it says why and ends with exit status 1, leaving the\n"
    "earlier results as they were.\n"
    "  --help       this text\n"
    "  --version    print the version and end\n"};

}  // namespace

int main(int argc, char** argv) {
  using orvane::Text;
  // A mistyped option must not start a calculation that replaces the results.
  orvane::CommandLine line("Orvane-Calc", [] { return std::string(Text(kUsage)); });
  line.AfterMistake({"計算はしていません。", "Nothing was calculated."});
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  try {
    orvane::RunEngine(std::cin, std::cout);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "Orvane-Calc: " << e.what() << '\n'
              << "Orvane-Calc: "
              << Text({"計算は行われませんでした。{1} と {2} は元のままです。",
                       "the calculation was not done; {1} and {2} are as they were."},
                      {orvane::kBeamAxisSummaryFile, orvane::kFieldResultFile})
              << '\n';
    if (const std::string advice = orvane::MissingTableAdvice(); !advice.empty())
      std::cerr << "Orvane-Calc: " << advice << '\n';
    // In a console window of its own the message would vanish with the window: keep it until Enter.
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
      std::cerr << "Orvane-Calc: "
                << Text({"Enter を押すとこのウィンドウが閉じます。", "Press Enter to close this window."})
                << '\n';
      std::string answer;
      std::getline(std::cin, answer);
    }
    return orvane::kRefusedStatus;
  }
  return 0;
}
