// orvane-series: the beam-quality table across tube voltage, from the attenuation table of the current
// folder, as CSV. Refused conditions: a message, exit status 1, nothing written; a mistake on the command
// line: exit status 2.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "beam_quality.h"
#include "bins.h"
#include "command_line.h"
#include "default_conditions.h"
#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "text_file.h"
#include "tube_output.h"

namespace {

using namespace orvane;

constexpr const char* kUsageLines =
    " orvane-series [--kv LIST|FROM:TO:STEP] [--angle DEG] [--inherent MM] [--al MM] [--cu MM]\n"
    "                     [--measured KV:UGY_PER_MAS[:DISTANCE_CM]] [--output FILE.csv|-]\n\n";
constexpr Bilingual kUsageWord{"使い方:", "usage:"};

// Usage fills the placeholders: {1} and {2} are the voltage range ends, {3} to {5} the default
// angle and its range, {6} to {8} the filtration defaults, and {9} the model list.
constexpr Bilingual kUsage{
    "今いるフォルダの MUs-OV.dat から、管電圧ごとの線質表を CSV で書きます: HVL1 と HVL2 (mm Al)、\n"
    "均等度、光子フルエンスで重み付けした平均エネルギー (keV)、出力 (100 cm での µGy/mAs)、\n"
    "x = +15 cm と -15 cm の空気カーマの比。\n"
    "  --kv LIST|FROM:TO:STEP  管電圧。60,80,100 や {1}:{2}:1（既定）。{1}〜{2} kV の外は近い方の端にします\n"
    "  --angle DEG             ターゲット角度（既定 {3}。{4}〜{5} 度の外は近い方の端にします）\n"
    "  --inherent MM           固有ろ過 mm Al（既定 {6}）\n"
    "  --al MM, --cu MM        付加アルミニウムと付加銅 mm（既定 {7} と {8}）\n"
    "  --measured KV:UGY_PER_MAS[:DISTANCE_CM]\n"
    "                          同じ角度とろ過で KV のときに焦点から DISTANCE_CM（既定 100）で測った出力。\n"
    "                          ないときはフォルダの Tube_Output.dat "
    "を使い、それもなければ出力の列は空欄です\n"
    "                          （使えない Tube_Output.dat "
    "は標準エラーにファイル、行、理由を示し、列は空欄）\n"
    "  --output FILE.csv|-     書き出し先（既定 -: 標準出力）\n"
    "  --model NAME            スペクトルモデル（既定: フォルダの Spectrum_Model.dat の選択、なければ既定の\n"
    "                          モデル）。NAME は次のどれかです:\n"
    "{9}"
    "  --help                  この説明\n"
    "  --version               バージョンを表示して終わります\n"
    "範囲の外の管電圧や角度を端にしたときは、標準エラーにそう示します。\n"
    "条件が受け付けられないときは、理由を示して終了状態 1 "
    "で終わり、何も書きません。オプションの誤りは終了状態 2 です。\n",
    "Writes the beam-quality table across tube voltage as CSV, computed from MUs-OV.dat in the current\n"
    "folder: HVL1 and HVL2 (mm Al), homogeneity, the photon-fluence-weighted mean energy (keV), output\n"
    "(µGy/mAs at 100 cm) and the anode/cathode ratio of air kerma at x = +15 and -15 cm.\n"
    "  --kv LIST|FROM:TO:STEP  voltages, e.g. 60,80,100 or {1}:{2}:1 (default); outside\n"
    "                          {1}..{2} kV the nearer end is used\n"
    "  --angle DEG             target angle (default {3}; outside {4}..{5} the nearer end is used)\n"
    "  --inherent MM           inherent filtration, mm Al (default {6})\n"
    "  --al MM, --cu MM        added aluminium and copper, mm (defaults {7} and {8})\n"
    "  --measured KV:UGY_PER_MAS[:DISTANCE_CM]\n"
    "                          a measured output at KV with the same angle and filtration, at\n"
    "                          DISTANCE_CM from the focus (default 100); without it the folder's\n"
    "                          Tube_Output.dat is used when present, else the output column is empty\n"
    "                          (one that cannot be used: its file, line and reason on standard\n"
    "                          error, the column empty)\n"
    "  --output FILE.csv|-     where to write (default -: standard output)\n"
    "  --model NAME            spectrum model (default: the folder's choice in Spectrum_Model.dat, else the\n"
    "                          default model); NAME is one of:\n"
    "{9}"
    "  --help                  this text\n"
    "  --version               print the version and end\n"
    "A voltage or angle brought to the nearer end of its range is said on standard error.\n"
    "Conditions that cannot be used: a message, exit status 1 and nothing written. Wrong options: exit\n"
    "status 2.\n"};

// Added once to every refusal by Refused.
constexpr Bilingual kNothingWritten{"何も書き込んでいません。", "Nothing was written."};

std::string Usage() {
  return std::string(Text(kUsageWord)) + kUsageLines +
         Text(kUsage,
              {FormatShortest(kVoltageRangeKv.low), FormatShortest(kVoltageRangeKv.high), kDefaultAngleText,
               FormatShortest(kAngleRangeDegrees.low), FormatShortest(kAngleRangeDegrees.high),
               kDefaultInherentText, kDefaultAddedAlText, kDefaultAddedCuText, ModelHelpLines(28)});
}

// The voltage box's whole range in steps of 1 kV.
std::string AllVoltages() {
  // The default --kv value; ParseArguments parses it through Voltages, just like a value typed on
  // the command line.
  return FormatShortest(kVoltageRangeKv.low) + ":" + FormatShortest(kVoltageRangeKv.high) + ":1";
}

// Caps the number of voltages from either a range or a list. A range's count is compared with it
// before the conversion to int.
constexpr int kMaxVoltages = 10000;
constexpr Bilingual kThickness{"0 以上の厚さ（mm）", "a thickness in mm, 0 or more"};
constexpr Bilingual kVoltage{"管電圧（kV）", "a voltage in kV"};
constexpr Bilingual kRange{"FROM:TO:STEP（kV）", "FROM:TO:STEP in kV"};
constexpr Bilingual kMeasurement{"KV:UGY_PER_MAS[:DISTANCE_CM]", "KV:UGY_PER_MAS[:DISTANCE_CM]"};

std::string TooMany() {
  return Text({"--kv: 管電圧が {1} を超えています", "--kv: more than {1} voltages"},
              {std::to_string(kMaxVoltages)});
}

// The conditions as this tool's options, for the model's messages.
constexpr ConditionNames kOptionNames = {{
    {"", ""},
    {"管電圧（--kv）", "the tube voltage (--kv)"},
    {"固有ろ過（--inherent）", "the inherent filtration (--inherent)"},
    {"付加アルミニウム（--al）", "the added aluminium (--al)"},
    {"付加銅（--cu）", "the added copper (--cu)"},
    {"ターゲット角度（--angle）", "the target angle (--angle)"},
}};

// kvs starts as the whole range in 1 kV steps, and --kv replaces it. measured stays text until
// main knows the conditions it is taken with.
struct Request {
  std::vector<double> kvs;
  FieldConditions conditions;  // the defaults of the conditions form
  std::optional<std::string> measured;
  std::string output = "-";
  std::optional<EmissionModel> model;  // none: the folder's choice
};

// Refuses a value that has the right form but cannot be used.
[[noreturn]] void Refuse(const std::string& what) { throw std::invalid_argument(what); }

// A text that is no finite number is a command-line mistake (UsageError). Refuse is kept for
// values of the right form that cannot be used.
double NumberOf(const std::string& option, const std::string& text, const Bilingual& expected) {
  const std::optional<double> v = ParseNumber(text);
  if (!v || !std::isfinite(*v))
    throw UsageError(Text({"{1}: {2}が要ります。指定は '{3}' です", "{1}: expected {2}, found '{3}'"},
                          {option, Text(expected), text}));
  return *v;
}

// Keeps empty parts: "60,,80" gives "60", "", "80", and a text without the separator gives one
// part, the whole text.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// A voltage of a FROM:TO:STEP range as the table prints it, to 15 digits: 40.3, not the
// sum's 40.300000000000004.
double AsPrinted(double kv) { return ReadLeadingNumber(FormatShortest(kv)); }

std::vector<double> Voltages(const std::string& text) {
  std::vector<double> kvs;
  const std::vector<std::string> range = Split(text, ':');
  // Exactly two colons make a FROM:TO:STEP range; no colon makes a LIST, even of one voltage.
  if (range.size() == 3) {
    const double from = NumberOf("--kv", range[0], kRange);
    const double to = NumberOf("--kv", range[1], kRange);
    const double step = NumberOf("--kv", range[2], kRange);
    if (!(step > 0) || to < from)
      throw UsageError(
          std::string(Text({"--kv: FROM:TO:STEP は FROM <= TO で、STEP は 0 より大きくしてください",
                            "--kv: FROM:TO:STEP needs FROM <= TO and a STEP more than 0"})));
    // The 1e-9 keeps a quotient that falls just short of a whole number from losing its last
    // voltage. For 40:40.3:0.1, (40.3 - 40) / 0.1 is 2.99999999999997; floor alone gives 3
    // voltages, but with 1e-9 it gives 4, from 40 to 40.3.
    const double count = std::floor((to - from) / step + 1e-9) + 1;
    if (count > kMaxVoltages) Refuse(TooMany());
    for (int i = 0; i < static_cast<int>(count); ++i) kvs.push_back(AsPrinted(from + i * step));
    return kvs;
  }
  // One colon or three, such as '60:80', is neither form and is a command-line mistake.
  if (range.size() != 1)
    throw UsageError(Text({"--kv: LIST (60,80,100) か FROM:TO:STEP が要ります。指定は '{1}' です",
                           "--kv: expected LIST (60,80,100) or FROM:TO:STEP, found '{1}'"},
                          {text}));
  // Each comma-separated part must be a finite number; an empty part from '60,,80' is refused by
  // NumberOf.
  for (const std::string& kv : Split(text, ',')) kvs.push_back(NumberOf("--kv", kv, kVoltage));
  if (kvs.size() > kMaxVoltages) Refuse(TooMany());
  return kvs;
}

// A negative thickness ends with exit status 1 through Refuse, while an unreadable one ends with
// status 2 through NumberOf.
double Thickness(const std::string& option, const std::string& text) {
  const double mm = NumberOf(option, text, kThickness);
  if (mm < 0)
    Refuse(Text({"{1}: {2}が要ります。指定は '{3}' です", "{1}: expected {2}, found '{3}'"},
                {option, Text(kThickness), text}));
  return mm;
}

// Reads the command line into `r`; returns the status to end with at once (help, version, a mistake).
std::optional<int> ParseArguments(int argc, char** argv, Request& r) {
  // Set before parsing, so a --kv option replaces the default rather than adding to it.
  r.kvs = Voltages(AllVoltages());
  CommandLine line("orvane-series", Usage);
  line.Option("--kv", [&r](const std::string& v) { r.kvs = Voltages(v); });
  line.Option("--angle", [&r](const std::string& v) {
    r.conditions.angleDegrees = NumberOf("--angle", v, {"ターゲット角度（度）", "a target angle in degrees"});
  });
  line.Option("--inherent",
              [&r](const std::string& v) { r.conditions.inherentMm = Thickness("--inherent", v); });
  line.Option("--al", [&r](const std::string& v) { r.conditions.addedAlMm = Thickness("--al", v); });
  line.Option("--cu", [&r](const std::string& v) { r.conditions.addedCuMm = Thickness("--cu", v); });
  // Kept as text here; MeasuredOption parses it in main, once the series' conditions have been
  // brought into range.
  line.Option("--measured", [&r](const std::string& v) { r.measured = v; });
  line.Option("--output", r.output);
  line.Option("--model", [&r](const std::string& v) { r.model = ModelOption(v); });
  return line.Parse(argc, argv);
}

// The measurement of --measured, taken with the series' angle and filtration.
TubeCalibration MeasuredOption(const std::string& text, const FieldConditions& conditions) {
  // Two or three colon-separated parts are needed: '80:95' has no distance, and '80:95:70' has
  // one.
  const std::vector<std::string> parts = Split(text, ':');
  if (parts.size() != 2 && parts.size() != 3)
    Refuse(Text({"--measured: KV:UGY_PER_MAS[:DISTANCE_CM] の形が要ります。指定は '{1}' です",
                 "--measured: expected KV:UGY_PER_MAS[:DISTANCE_CM], found '{1}'"},
                {text}));
  // Each a number, finite or not: the limits of the output and the distance say what is wrong.
  std::optional<double> figures[3] = {};
  for (size_t p = 0; p < parts.size(); ++p) {
    figures[p] = ParseNumber(parts[p]);
    if (!figures[p])
      Refuse(Text({"{1}: {2}が要ります。指定は '{3}' です", "{1}: expected {2}, found '{3}'"},
                  {"--measured", Text(kMeasurement), parts[p]}));
  }
  FieldConditions at = conditions;
  at.kv = *figures[0];
  // A missing distance takes kReferenceDistanceCm. The measurement takes the series' angle and
  // filtration, with only the voltage from the option.
  TubeCalibration c = CalibrationAt(at, *figures[1], figures[2] ? *figures[2] : kReferenceDistanceCm);
  c.note = Text({"--measured で指定", "given with --measured"});
  // CalibrationProblem returns an empty string for a calibration it accepts. Any other text
  // becomes a refusal prefixed with the option's name.
  if (const std::string problem = CalibrationProblem(c); !problem.empty()) Refuse("--measured: " + problem);
  return c;
}

// Refuses a target that is there and is not a regular file (a folder, a device, a pipe).
void CheckTarget(const std::string& path) {
  // A path that stat cannot find passes, so a new file may be created. An existing folder, device
  // or pipe is refused before anything is written.
  struct stat s;
  if (stat(path.c_str(), &s) == 0 && !S_ISREG(s.st_mode))
    throw std::runtime_error(Text({"{1}: 通常のファイルではありません。置き換えるのは通常のファイルだけです",
                                   "{1}: not a regular file; only a regular file is replaced"},
                                  {path}));
}

// A refusal and, once, that nothing was written (the model's refusals say so themselves).
int Refused(const std::string& what) {
  // If the message already ends with the localised "nothing written" text, it is not added a
  // second time.
  const std::string nothing(Text(kNothingWritten));
  std::fprintf(stderr, "orvane-series: %s\n",
               (what.ends_with(nothing) ? what : what + "\n" + nothing).c_str());
  return kRefusedStatus;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  try {
    if (const std::optional<int> status = ParseArguments(argc, argv, request)) return *status;
  } catch (const std::invalid_argument& e) {
    // A negative thickness or too many voltages end here with kRefusedStatus.
    return Refused(e.what());
  }
  try {
    // The same file is read twice: the free-form tables feed the model and the calibration, and
    // the fixed table feeds BeamQualitySeries.
    const ModelTable tables = ReadAttenuationTableFree(kAttenuationTableFile);
    const AttenuationTable table = ReadAttenuationTableFixed(kAttenuationTableFile);
    const EmissionModel model = request.model ? *request.model : ReadModelChoice();
    FieldConditions conditions = request.conditions;
    conditions.model = model;
    // The conditions as typed, kept before UsedConditions so that BroughtIntoRange can report the
    // angle that was changed.
    const FieldConditions typed = conditions;
    conditions = UsedConditions(conditions, &kOptionNames);  // the angle as the box would hold it
    // Each voltage or angle moved to the nearer end of its range is reported on stderr; the series
    // itself goes on.
    for (const std::string& said : BroughtIntoRange(request.kvs, typed.angleDegrees, kOptionNames))
      std::fprintf(stderr, "orvane-series: %s\n", said.c_str());
    SeriesCalibration calibration;
    // --measured wins over the folder's Tube_Output.dat and is taken with the used, in-range
    // conditions.
    if (request.measured) {
      const TubeCalibration measured = MeasuredOption(*request.measured, conditions);
      calibration.factor = CalibrationFactor(measured, tables, model);
      calibration.label = CalibrationLabel(measured);
      calibration.warning = OutputWarning(measured.outputUGyPerMas, measured.distanceCm);
    } else {
      calibration = FolderSeriesCalibration(tables, model);
    }
    // A calibration that cannot be used is reported on stderr, not refused; the usage text says
    // the output column is then empty.
    if (!calibration.problem.empty())
      std::fprintf(stderr, "orvane-series: %s\n", UnusableCalibrationText(calibration.problem).c_str());
    // The warning is labelled with its source: the option name, or the folder's file name.
    if (!calibration.warning.empty())
      std::fprintf(stderr, "orvane-series: %s: %s\n", request.measured ? "--measured" : kTubeCalibrationFile,
                   calibration.warning.c_str());
    const std::vector<BeamQualityRow> rows = BeamQualitySeries(table, tables, conditions, request.kvs);
    const std::string csv = BeamQualityCsv(rows, conditions, calibration);
    // '-' writes the CSV to stdout; any other name is checked with CheckTarget and written with
    // WriteFileAtomically.
    if (request.output == kStandardOutput) {
      if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0)
        throw std::runtime_error(
            std::string(Text({"標準出力に書けません", "cannot write to standard output"})));
    } else {
      CheckTarget(request.output);
      WriteFileAtomically(request.output, csv);
      std::fprintf(stderr, "%s\n", Text({"{1} を書きました", "Wrote {1}"}, {request.output}).c_str());
    }
  } catch (const std::exception& e) {
    // Every refusal after parsing, including unwritable output, ends with kRefusedStatus and the
    // table advice when there is any.
    const int status = Refused(e.what());
    if (const std::string advice = MissingTableAdvice(); !advice.empty())
      std::fprintf(stderr, "orvane-series: %s\n", advice.c_str());
    return status;
  }
  return 0;
}
