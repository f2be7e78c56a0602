// orvane-fit: the tube fitted to QA measurements, from the current folder's QA_Measurements.dat or from
// options, printed with uncertainties and residuals. Nothing is written to the folder unless --save.
// Refused options, measurements or fits: a message, exit status 1, nothing written. Interrupted (SIGINT):
// a message, nothing written, and the end by the signal, so a calling script stops too.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "calibration_entry.h"
#include "command_line.h"
#include "fit_report.h"
#include "language.h"
#include "measurement_table.h"
#include "model_choice.h"
#include "number_text.h"
#include "qa_measurements.h"
#include "text_file.h"
#include "tube_calibration.h"
#include "tube_fit.h"
#include "tube_output.h"

namespace {

using namespace orvane;

// The option synopsis, printed between the localised word kUsageWord and the localised kUsage
// text, so it reads the same in both languages.
constexpr const char* kUsageLines =
    " orvane-fit [--hvl KV:MM[:ADDED_AL_MM]]... [--measured KV:UGY_PER_MAS[:DISTANCE_CM]]...\n"
    "                  [--heel FILE.csv --heel-kv KV [--heel-distance CM]] [--date YYYY-MM-DD]\n"
    "                  [--angle DEG] [--inherent MM] [--al MM] [--cu MM] [--model NAME]\n"
    "                  [--output FILE.csv|-] [--save]\n\n";
constexpr Bilingual kUsageWord{"使い方:", "usage:"};

// Usage fills the placeholders: {1} is the default angle and {2} the default inherent filtration
// of kDefaultFitTube, and {3} is the list of model names.
constexpr Bilingual kUsage{
    "QA 測定に管球をあてはめます: 測った HVL1 から実効固有ろ過 (mm Al)、ヒール効果のプロファイルから\n"
    "実効ターゲット角度、測った出力から出力の校正係数を、不確かさと残差（測定 - モデル）とともに示します。\n"
    "測定のオプションがなければ、今いるフォルダの QA_Measurements.dat を使います。\n"
    "  --hvl KV:MM[:ADDED_AL_MM]  KV で測った HVL1 (mm Al) と、そのとき入れていた付加アルミニウム（既定 "
    "0）。\n"
    "                             くり返せます。不確かさは 3 %\n"
    "  --measured KV:UGY_PER_MAS[:DISTANCE_CM]\n"
    "                             焦点から DISTANCE_CM（既定 100）で測った出力。くり返せます。不確かさは 5 "
    "%\n"
    "  --heel FILE.csv            ヒール効果のプロファイル: 列 "
    "position_cm,relative_air_kerma（陽極側が正）。\n"
    "                             中心をはさむときは中心の値で正規化します。不確かさは各点 2 %\n"
    "  --heel-kv KV               プロファイルを測った管電圧\n"
    "  --heel-distance CM         プロファイルを測った焦点からの距離（既定 100）\n"
    "  --date YYYY-MM-DD          測定日（既定: 今日）\n"
    "  --angle DEG                ターゲット角度（既定 {1}）。ヒール効果がなければこのままです\n"
    "  --inherent MM              固有ろ過 mm Al（既定 {2}）。HVL がなければこのままです\n"
    "  --al MM, --cu MM           出力とヒール効果の測定で入れていた付加アルミニウムと付加銅 mm（既定 0）。\n"
    "                             銅は HVL の測定にも入っていたとします\n"
    "  --model NAME               スペクトルモデル（既定: フォルダの Spectrum_Model.dat の選択、なければ\n"
    "                             既定のモデル）。NAME は次のどれかです:\n"
    "{3}"
    "  --output FILE.csv|-        結果を CSV で書きます（parameter,value,uncertainty,unit）\n"
    "  --save                     測定を QA_Measurements.dat に、出力の校正係数を Tube_Output.dat "
    "に書きます\n"
    "  --version                  バージョンを表示して終わります\n"
    "オプションの誤りは終了状態 2、測定かあてはめが受け付けられないときは理由を示して終了状態 1 で終わり、"
    "何も書きません。\n",
    "Fits the tube to QA measurements: the effective inherent filtration (mm Al) from measured HVL1s,\n"
    "the effective target angle from a heel profile and the output scale from measured outputs, with\n"
    "their uncertainties and the residuals (measured - model). Without measurement options the current\n"
    "folder's QA_Measurements.dat is used.\n"
    "  --hvl KV:MM[:ADDED_AL_MM]  an HVL1 (mm Al) measured at KV with ADDED_AL_MM of added aluminium in\n"
    "                             place (default 0); may be repeated; uncertainty 3 %\n"
    "  --measured KV:UGY_PER_MAS[:DISTANCE_CM]\n"
    "                             an output measured at DISTANCE_CM from the focus (default 100); may\n"
    "                             be repeated; uncertainty 5 %\n"
    "  --heel FILE.csv            a heel profile: columns position_cm,relative_air_kerma, positive toward\n"
    "                             the anode; normalised to its centre when it reaches across it;\n"
    "                             uncertainty 2 % at each point\n"
    "  --heel-kv KV               the voltage of the heel profile\n"
    "  --heel-distance CM         its distance from the focus (default 100)\n"
    "  --date YYYY-MM-DD          the date of the measurements (default: today)\n"
    "  --angle DEG                target angle (default {1}), kept without a heel profile\n"
    "  --inherent MM              inherent filtration, mm Al (default {2}), kept without HVLs\n"
    "  --al MM, --cu MM           added aluminium and copper in place for the outputs and the heel, mm\n"
    "                             (defaults 0); the copper also for the HVLs\n"
    "  --model NAME               spectrum model (default: the folder's choice in Spectrum_Model.dat,\n"
    "                             else the default model); NAME is one of:\n"
    "{3}"
    "  --output FILE.csv|-        write the fit as CSV (parameter,value,uncertainty,unit)\n"
    "  --save                     write the measurements to QA_Measurements.dat and the output scale to\n"
    "                             Tube_Output.dat\n"
    "  --version                  print the version and end\n"
    "A mistake in the options ends with exit status 2; refused measurements or fits with a message and\n"
    "exit status 1; either way nothing is written.\n"};

constexpr Bilingual kThickness{"0 以上の厚さ（mm）", "a thickness in mm, 0 or more"};

// Holds everything the command line gave, kept apart from the folder's file. measurements collects
// the --hvl and --measured entries and --date. fromOptions turns true only with --hvl, --measured
// or --heel. typed starts from kDefaultFitTube and takes --angle, --inherent, --al and --cu.
struct Request {
  QaMeasurements measurements;
  bool fromOptions = false;
  std::optional<std::string> heelFile;
  std::optional<double> heelKv;
  double heelDistanceCm = kReferenceDistanceCm;
  FieldConditions typed = kDefaultFitTube;
  std::optional<EmissionModel> model;  // the folder's choice when not given
  std::optional<std::string> output;
  bool save = false;
};

// A mistake in form throws UsageError. RefuseCondition below throws std::invalid_argument instead,
// and main turns that into kRefusedStatus.
[[noreturn]] void Refuse(const std::string& what) { throw UsageError(what); }
// Refuses a value of the right form that cannot be used (a negative thickness): exit status 1, as every
// tool refuses such a condition.
[[noreturn]] void RefuseCondition(const std::string& what) { throw std::invalid_argument(what); }

// Refuses text that ParseNumber cannot read, and also a result that is infinite or NaN, so every
// value stored from an option is finite.
double NumberOf(const std::string& option, const std::string& text, const Bilingual& expected) {
  const std::optional<double> v = ParseNumber(text);
  if (!v || !std::isfinite(*v))
    Refuse(Text({"{1}: {2}が要ります。指定は '{3}' です", "{1}: expected {2}, found '{3}'"},
                {option, Text(expected), text}));
  return *v;
}

// A readable negative number is a refused condition, not a form mistake. '-1' passes NumberOf and
// is then refused by RefuseCondition, while 'abc' is already refused by NumberOf.
double Thickness(const std::string& option, const std::string& text) {
  const double mm = NumberOf(option, text, kThickness);
  if (mm < 0)
    RefuseCondition(Text({"{1}: {2}が要ります。指定は '{3}' です", "{1}: expected {2}, found '{3}'"},
                         {option, Text(kThickness), text}));
  return mm;
}

// "A:B[:C]" as two or three numbers.
std::vector<double> Numbers(const std::string& option, const std::string& text, const char* layout) {
  std::vector<double> numbers;
  size_t start = 0;
  // Each piece between colons is parsed in turn. The last piece runs to the end of the text,
  // because substr with end at npos takes the rest.
  for (;;) {
    const size_t end = text.find(':', start);
    numbers.push_back(NumberOf(option, text.substr(start, end - start), {layout, layout}));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The count is checked only after every piece has been read. So '80:x' reports the unreadable
  // piece, '80' reports the layout, and '80:4.1:2' gives {80, 4.1, 2}.
  if (numbers.size() < 2 || numbers.size() > 3)
    Refuse(Text({"{1}: {2} の形が要ります。指定は '{3}' です", "{1}: expected {2}, found '{3}'"},
                {option, layout, text}));
  return numbers;
}

// Gives the local date as YYYY-MM-DD. Its ten characters and the terminator fit in the 16-byte
// buffer.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string Usage() {
  return std::string(Text(kUsageWord)) + kUsageLines +
         Text(kUsage, {FormatShortest(kDefaultFitTube.angleDegrees),
                       FormatShortest(kDefaultFitTube.inherentMm), ModelHelpLines(31)});
}

// Reads the command line into `r`; returns the status to end with at once (help, version, a mistake).
std::optional<int> ParseArguments(int argc, char** argv, Request& r) {
  CommandLine line("orvane-fit", Usage);
  // An HVL without a third number means no added aluminium: '80:3.1' is stored as 80 kV, HVL 3.1
  // mm, added 0 mm.
  line.Option("--hvl", [&r](const std::string& v) {
    const std::vector<double> n = Numbers("--hvl", v, "KV:MM[:ADDED_AL_MM]");
    r.measurements.hvls.push_back({n[0], n[1], n.size() == 3 ? n[2] : 0.0});
    r.fromOptions = true;
  });
  line.Option("--measured", [&r](const std::string& v) {
    const std::vector<double> n = Numbers("--measured", v, "KV:UGY_PER_MAS[:DISTANCE_CM]");
    // A missing distance takes kReferenceDistanceCm, the default the usage text gives as 100 cm.
    r.measurements.outputs.push_back({n[0], n[1], n.size() == 3 ? n[2] : kReferenceDistanceCm});
    r.fromOptions = true;
  });
  line.Option("--heel", [&r](const std::string& v) {
    r.heelFile = v;
    r.fromOptions = true;
  });
  // --heel-kv and --heel-distance do not set fromOptions, so the heel counts as a measurement only
  // through --heel. The pairing check after parsing refuses either half given alone.
  line.Option("--heel-kv", [&r](const std::string& v) {
    r.heelKv = NumberOf("--heel-kv", v, {"管電圧（kV）", "a voltage in kV"});
  });
  line.Option("--heel-distance", [&r](const std::string& v) {
    r.heelDistanceCm = NumberOf("--heel-distance", v, {"距離（cm）", "a distance in cm"});
  });
  line.Option("--date", [&r](const std::string& v) {
    if (!IsCalendarDate(v))
      Refuse(Text({"--date: 2026-12-12 のような日付（YYYY-MM-DD）が要ります。指定は '{1}' です",
                   "--date: expected a date written as 2026-12-12 (YYYY-MM-DD), found '{1}'"},
                  {v}));
    // Only a date that IsCalendarDate accepts reaches the measurements. When main reads the
    // folder's file instead, m is replaced whole and this date is not used.
    r.measurements.date = AsciiNumberText(v);
  });
  line.Option("--angle", [&r](const std::string& v) {
    r.typed.angleDegrees = NumberOf("--angle", v, {"ターゲット角度（度）", "a target angle in degrees"});
  });
  // The three thicknesses go through Thickness, so a negative value ends with exit status 1, not
  // 2.
  line.Option("--inherent", [&r](const std::string& v) { r.typed.inherentMm = Thickness("--inherent", v); });
  line.Option("--al", [&r](const std::string& v) { r.typed.addedAlMm = Thickness("--al", v); });
  line.Option("--cu", [&r](const std::string& v) { r.typed.addedCuMm = Thickness("--cu", v); });
  line.Option("--model", [&r](const std::string& v) { r.model = ModelOption(v); });
  line.Option("--output", [&r](const std::string& v) { r.output = v; });
  line.Flag("--save", r.save);
  // A status from Parse (help, version or a mistake) ends the program before the pairing check
  // runs.
  if (std::optional<int> status = line.Parse(argc, argv)) return status;
  // --heel without --heel-kv, or the reverse, is a command-line mistake. HeelOfFile relies on this
  // check when it dereferences heelKv.
  if (r.heelFile.has_value() != r.heelKv.has_value())
    return line.Mistake(std::string(
        Text({"--heel と --heel-kv は組で指定してください", "--heel and --heel-kv go together"})));
  return std::nullopt;
}

// The heel profile of --heel: a first row in which no cell is a number is its header.
HeelProfile HeelOfFile(const Request& r) {
  HeelProfile heel;
  heel.kv = *r.heelKv;
  heel.distanceCm = r.heelDistanceCm;
  // The first two values of each parsed row become a point's position and relative air kerma, kept
  // in file order.
  for (const std::vector<double>& row : ParseMeasurementTable(ReadFileText(*r.heelFile), *r.heelFile, 2, 2))
    heel.points.push_back({row[0], row[1]});
  // normalised is false when the positions reach across the centre: some point is <= 0 and some
  // point is >= 0, and a point at exactly 0 counts as both. Positions -5 and 5 give false, a
  // single 0 gives false, and 2, 5, 8 give true.
  bool below = false, above = false;
  for (const HeelPoint& p : heel.points) {
    below = below || p.positionCm <= 0;
    above = above || p.positionCm >= 0;
  }
  heel.normalised = !(below && above);
  return heel;
}

// Written only by OnInterrupt and read by the stop lambda in main. volatile sig_atomic_t is the
// object type the C and C++ standards allow a signal handler to store to.
volatile std::sig_atomic_t interrupted = 0;

// Only marks the interrupt: the fit stops at its next step, and no file is left half written.
extern "C" void OnInterrupt(int) { interrupted = 1; }

// Installs OnInterrupt for SIGINT with an empty mask. main calls this only after the command line
// is read, so an interrupt during parsing keeps the default action.
void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

// Prints the refusal, then restores the default SIGINT action and raises the signal. The process
// therefore ends by the signal, and a calling shell sees an interrupt rather than an exit status.
[[noreturn]] void EndByInterrupt() {
  std::fprintf(stderr, "orvane-fit: %s\n%s\n", FitInterrupted().what(),
               std::string(Text({"何も書き込んでいません。", "Nothing was written."})).c_str());
  std::signal(SIGINT, SIG_DFL);
  std::raise(SIGINT);
  std::_Exit(kRefusedStatus);  // not reached
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  try {
    if (const std::optional<int> status = ParseArguments(argc, argv, request)) return *status;
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "orvane-fit: %s\n%s\n", e.what(),
                 std::string(Text({"何も書き込んでいません。", "Nothing was written."})).c_str());
    return kRefusedStatus;
  }
  CatchInterrupt();
  // Handed to FitTube and checked again just before the commit, so an interrupt becomes
  // FitInterrupted at either point.
  const StopRequested stop = [] { return interrupted != 0; };
  try {
    QaMeasurements m = request.measurements;
    // With measurement options, the folder's QA_Measurements.dat is never read. A missing date
    // becomes today's date, and the note records that the options were the source.
    if (request.fromOptions) {
      if (request.heelFile) m.heel = HeelOfFile(request);
      if (m.date.empty()) m.date = Today();
      m.note = Text({"orvane-fit のオプションで指定", "given to orvane-fit as options"});
      // MeasurementsProblem returns an empty string for measurements it accepts. Any other text
      // becomes the refusal.
      if (const std::string problem = MeasurementsProblem(m); !problem.empty())
        throw std::runtime_error(problem);
    } else {
      // Without measurement options, the folder's file must supply the measurements. If
      // ReadQaMeasurements gives no value, the refusal names both the options and the file.
      std::optional<QaMeasurements> folder = ReadQaMeasurements(kQaMeasurementsFile);
      if (!folder)
        throw std::runtime_error(
            Text({"測定がありません: --hvl、--measured、--heel を指定するか、{1} を用意してください",
                  "no measurements: give --hvl, --measured or --heel, or write {1}"},
                 {kQaMeasurementsFile}));
      m = *folder;
    }
    // Checked for both sources, so measurements with nothing to fit are refused before the
    // attenuation table is read.
    if (!HasMeasurementsToFit(m)) throw std::runtime_error(std::string(Text(kNothingToFit)));
    FieldConditions typed = request.typed;
    // An explicit --model wins; otherwise ReadModelChoice supplies the folder's choice.
    typed.model = request.model ? *request.model : ReadModelChoice();
    auto tables = std::make_unique<ConditionTables>();
    ReadConditionTables(*tables, kAttenuationTableFile);
    // The fit runs before anything is printed or written, so a refusal from FitTube leaves stdout
    // and the folder untouched.
    const TubeFit fit = FitTube(*tables, m, typed, stop);

    // With '--output -', the report moves to stderr so that stdout carries only the CSV.
    const bool csvToStdout = request.output && *request.output == kStandardOutput;
    const std::string report = FitReportText(fit, m);
    std::fputs(report.c_str(), csvToStdout ? stderr : stdout);
    // Every file is staged before any is put in place, so a failure leaves them all as they were.
    std::vector<std::unique_ptr<StagedFile>> files;
    std::vector<std::string> written;
    if (request.output && !csvToStdout) {
      // A target that NotAFileProblem objects to is refused before any file is staged.
      if (const std::string problem = NotAFileProblem(*request.output); !problem.empty())
        throw std::runtime_error(*request.output + ": " + problem);
      files.push_back(std::make_unique<StagedFile>(*request.output, FitCsv(fit, m)));
      written.push_back(*request.output);
    }
    if (request.save) {
      // --save always writes QA_Measurements.dat, even when the measurements came from it. It
      // writes Tube_Output.dat only when the fit produced an output scale.
      files.push_back(std::make_unique<StagedFile>(kQaMeasurementsFile, FormatQaMeasurements(m)));
      written.push_back(kQaMeasurementsFile);
      if (fit.output) {
        // The calibration is computed with the model held by the tables the fit used.
        const TubeCalibration calibration = FittedCalibration(fit, m, tables->model);
        files.push_back(
            std::make_unique<StagedFile>(kTubeCalibrationFile, FormatTubeCalibration(calibration)));
        written.push_back(kTubeCalibrationFile);
      }
    }
    // CommitTogether takes plain pointers, while files keeps ownership until main leaves this
    // block.
    std::vector<StagedFile*> staged;
    for (const auto& f : files) staged.push_back(f.get());
    // The last interrupt check before any file is put in place; after it, the stop flag is not
    // looked at again.
    if (stop()) throw FitInterrupted();
    CommitTogether(staged);
    // Names are printed only after the commit returns, in staging order: the CSV, then
    // QA_Measurements.dat, then Tube_Output.dat.
    for (const std::string& name : written)
      std::fprintf(stderr, "%s\n", Text({"{1} を書きました", "Wrote {1}"}, {name}).c_str());
    // The CSV goes to stdout only after the files are committed. A short write or a failed flush
    // is refused.
    if (csvToStdout) {
      const std::string csv = FitCsv(fit, m);
      if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0)
        throw std::runtime_error(
            std::string(Text({"標準出力に書けません", "cannot write to standard output"})));
    }
  } catch (const FitInterrupted&) {
    EndByInterrupt();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-fit: %s\n%s\n", e.what(),
                 std::string(Text({"何も書き込んでいません。", "Nothing was written."})).c_str());
    // The table advice follows the refusal only when MissingTableAdvice returns a non-empty text.
    if (const std::string advice = MissingTableAdvice(); !advice.empty())
      std::fprintf(stderr, "orvane-fit: %s\n", advice.c_str());
    return kRefusedStatus;
  }
  return 0;
}
