// orvane-prepare [kV [angle-deg [inherent-mm [Al-mm [Cu-mm]]]]]
// Prepares the current folder for Orvane-Calc as the "X-ray spectrum" button does: reads "MUs-OV.dat",
// brings the voltage and angle into range, writes "B_SPCTL.dat" (beam axis) and "B2F.dat".
// Missing arguments take the defaults 100 kV, 16 degrees, 2.5 mm, 1.0 mm, 0 mm.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attenuation_table.h"
#include "command_line.h"
#include "condition_texts.h"
#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "run_lock.h"
#include "spectrum_model.h"

namespace {

using namespace orvane;

// Usage fills {1} to {10} in order: default voltage, voltage range ends, default angle, angle
// range ends, the three filtration defaults and the model list.
constexpr Bilingual kUsage{
    "使い方: orvane-prepare [kV [angle-deg [inherent-mm [Al-mm [Cu-mm]]]]]\n"
    "今いるフォルダの MUs-OV.dat（減弱係数の表）からビーム軸のスペクトルを計算し、Orvane-Calc の入力\n"
    "B_SPCTL.dat（スペクトル）と B2F.dat（照射条件）を書きます。\n"
    "  kV           管電圧（既定 {1}。{2}〜{3} kV の外は近い方の端にします）\n"
    "  angle-deg    ターゲット角度 度（既定 {4}。{5}〜{6} 度の外は近い方の端にします）\n"
    "  inherent-mm  固有ろ過 mm Al 当量（既定 {7}）\n"
    "  Al-mm        付加アルミニウム mm（既定 {8}）\n"
    "  Cu-mm        付加銅 mm（既定 {9}）\n"
    "  --model M    スペクトルモデル。フォルダの選択（Spectrum_Model.dat）にもします（2 "
    "つの入力と一緒に書き、\n"
    "               受け付けられないときは 3 つとも元のままです）。なければフォルダの選択を使います。\n"
    "               M は次のどれかです:\n"
    "{10}"
    "  --help       この説明\n"
    "  --version    バージョンを表示して終わります\n"
    "書けたら、同じフォルダで Orvane-Calc を実行すると照射野の計算をします。\n"
    "条件が受け付けられないときは、理由を示して終了状態 1 で終わり、何も書きません。引数の誤りは終了状態 2 "
    "です。\n",
    "usage: orvane-prepare [kV [angle-deg [inherent-mm [Al-mm [Cu-mm]]]]]\n"
    "Computes the beam-axis spectrum from MUs-OV.dat (the attenuation table) in the current folder and\n"
    "writes Orvane-Calc's inputs B_SPCTL.dat (the spectrum) and B2F.dat (the conditions).\n"
    "  kV           tube voltage (default {1}; outside {2}..{3} kV the nearer end is used)\n"
    "  angle-deg    target angle in degrees (default {4}; outside {5}..{6} the nearer end is used)\n"
    "  inherent-mm  inherent filtration, mm Al equivalent (default {7})\n"
    "  Al-mm        added aluminium, mm (default {8})\n"
    "  Cu-mm        added copper, mm (default {9})\n"
    "  --model M    spectrum model, also made the folder's choice (Spectrum_Model.dat), written with the\n"
    "               two inputs: refused, none of the three changes. Without it the folder's choice is\n"
    "               used. M is one of:\n"
    "{10}"
    "  --help       this text\n"
    "  --version    print the version and end\n"
    "Then run Orvane-Calc in the same folder to calculate the field.\n"
    "Conditions that cannot be used: a message, exit status 1 and nothing written. Wrong arguments: exit\n"
    "status 2.\n"};

// The conditions as this tool's arguments, for its messages.
constexpr ConditionNames kArgumentNames = {{
    {"", ""},
    {"管電圧 kV（1 番目の引数）", "the tube voltage kV (argument 1)"},
    {"固有ろ過 inherent-mm（3 番目の引数）", "the inherent filtration inherent-mm (argument 3)"},
    {"付加アルミニウム Al-mm（4 番目の引数）", "the added aluminium Al-mm (argument 4)"},
    {"付加銅 Cu-mm（5 番目の引数）", "the added copper Cu-mm (argument 5)"},
    {"ターゲット角度 angle-deg（2 番目の引数）", "the target angle angle-deg (argument 2)"},
}};

// Command-line order: voltage, angle, inherent filtration, added Al, added Cu.
constexpr int kBoxOfArgument[] = {kVoltageBox, kAngleBox, kInherentBox, kAddedAlBox, kAddedCuBox};

std::string Usage() {
  return Text(kUsage, {kDefaultVoltageText, FormatShortest(kVoltageRangeKv.low),
                       FormatShortest(kVoltageRangeKv.high), kDefaultAngleText,
                       FormatShortest(kAngleRangeDegrees.low), FormatShortest(kAngleRangeDegrees.high),
                       kDefaultInherentText, kDefaultAddedAlText, kDefaultAddedCuText, ModelHelpLines(17)});
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<EmissionModel> model;
  ConditionTexts boxes;
  // Messages about the conditions name them by argument position through kArgumentNames.
  boxes.NameBy(kArgumentNames);
  CommandLine line("orvane-prepare", Usage);
  // Takes up to five positional arguments. index counts positions from 0, so the second argument
  // goes through kBoxOfArgument[1] to kAngleBox.
  line.Arguments(5,
                 [&boxes](int index, const std::string& argument) {
                   const int box = kBoxOfArgument[index];
                   // On a command line a voltage or angle that is no number is a mistake, not the range's
                   // lower end.
                   if ((box == kVoltageBox || box == kAngleBox) && !ReadWholeNumber(argument))
                     throw UsageError(Text({"{1} が「{2}」です。数を 1 つ指定してください（例: {3}）",
                                            "{1} is \"{2}\"; give one number (such as {3})"},
                                           {boxes.Name(box), argument, boxes.Text(box)}));
                   // The text is kept as typed; a voltage or angle is brought into range only when
                   // the inputs are written.
                   boxes.SetText(box, argument);
                 },
                 {"条件は 5 つまでです", "there are at most five conditions"});
  line.Option("--model", [&model](const std::string& value) { model = ModelOption(value); });
  // Help, version or a mistake ends here with the status Parse returns, before the table is read.
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;

  // A copy of the texts as typed. It is compared with boxes after writing, to report each voltage
  // or angle that was brought into range.
  const ConditionTexts typed = boxes;
  try {
    // A table that cannot be read ends with kRefusedStatus before the model choice is read or
    // anything is written.
    const ModelTable table = ReadAttenuationTableFree(kAttenuationTableFile);
    // A model given is made the folder's choice together with the two inputs, after every check.
    const bool makeFolderChoice = model.has_value();
    if (!model) model = ReadModelChoice();
    WriteBeamAxisInputs(table, boxes, *model, makeFolderChoice);
  } catch (const std::exception& e) {
    std::cerr << "orvane-prepare: " << e.what() << '\n';
    if (const std::string advice = MissingTableAdvice(); !advice.empty())
      std::cerr << "orvane-prepare: " << advice << '\n';
    return kRefusedStatus;
  }
  // Only voltage and angle are compared, the two conditions the usage text says are moved to the
  // nearer end of their range.
  for (int box : {kVoltageBox, kAngleBox})
    if (boxes.Text(box) != typed.Text(box))
      std::cout << BroughtIntoRangeText(boxes.Name(box), {typed.Text(box)}, boxes.Text(box)) << '\n';
  // The summary prints the texts as written, after any bringing into range, with the model that
  // was used.
  std::cout << Text(
      {"条件: {1} kV、ターゲット角度 {2} 度、固有ろ過 {3} mm Al、付加アルミニウム {4} mm、付加銅 {5} mm\n"
       "スペクトルモデル: {6}\n"
       "B_SPCTL.dat と B2F.dat を書きました。次に、このフォルダで Orvane-Calc を実行してください。\n",
       "Conditions: {1} kV, {2} degrees, inherent {3} mm Al, added {4} mm Al, {5} mm Cu\n"
       "Spectrum model: {6}\n"
       "Wrote B_SPCTL.dat and B2F.dat; run Orvane-Calc in this folder next.\n"},
      {boxes.Text(kVoltageBox), boxes.Text(kAngleBox), boxes.Text(kInherentBox), boxes.Text(kAddedAlBox),
       boxes.Text(kAddedCuBox), ModelDescription(*model)});
  return 0;
}
