// orvane-export: the exports of the distribution form without a window, from the result files of a
// working folder. Refuses results that the front end would refuse, with the same message, exit status
// 1 and no file written; writes all its outputs or none.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "export_files.h"
#include "language.h"
#include "loaded_run.h"
#include "report.h"
#include "result_export.h"
#include "translation.h"

namespace {

using namespace orvane;

constexpr Bilingual kUsage{
    "使い方: orvane-export [--folder DIR] [--field FILE.csv] [--profile FILE.csv] [--spectrum FILE.csv]\n"
    "                      [--report FILE.pdf] [--quantity energy-fluence|air-kerma|hvl]\n"
    "\n"
    "作業フォルダで最後に終わった計算の結果（Result.dat、Beam_Axis.dat と B2F.dat の条件）を、分布の画面の\n"
    "書き出しと同じ形で書きます:\n"
    "  --folder DIR        作業フォルダ（既定: 今いるフォルダ）\n"
    "  --field FILE        30 x 30 cm の照射野全体の CSV、151 x 151 行（計算した半分を折り返したもの）\n"
    "  --profile FILE      陽極-陰極方向のプロファイル（y = 0）の CSV\n"
    "  --spectrum FILE     ビーム軸のスペクトルの CSV\n"
    "  --report FILE       A4 1 ページのレポートの PDF\n"
    "  --quantity Q        レポートの分布図の量: energy-fluence、air-kerma（既定）、hvl\n"
    "  --help              この説明\n"
    "  --version           バージョンを表示して終わります\n"
    "値はオプションの次の引数か '=' の後に書きます（--field=field.csv）。FILE に '-' を書くと標準出力です\n"
    "（1 つだけ）。フォルダを付けずに書いた出力ファイルは DIR "
    "ではなく今いるフォルダに置きます。置き換えるのは\n"
    "ファイルだけで、フォルダ、デバイス、FIFO、ソケットは置き換えません。出力はすべて書くか、1 "
    "つも書きません。\n"
    "入力より古い結果、計算中の結果、壊れた結果は受け付けず、終了状態 1 "
    "で何も書きません。オプションの誤りは\n"
    "終了状態 2 です。結果がないときは、先にこのフォルダで orvane-prepare と Orvane-Calc "
    "を実行してください。\n",
    "usage: orvane-export [--folder DIR] [--field FILE.csv] [--profile FILE.csv] [--spectrum FILE.csv]\n"
    "                     [--report FILE.pdf] [--quantity energy-fluence|air-kerma|hvl]\n"
    "\n"
    "Writes the results of the last finished calculation in a working folder (Result.dat, Beam_Axis.dat\n"
    "and the conditions in B2F.dat) as the distribution form exports them:\n"
    "  --folder DIR        the working folder (default: the current folder)\n"
    "  --field FILE        the whole 30 x 30 cm field as CSV, 151 x 151 rows (the computed half mirrored)\n"
    "  --profile FILE      the anode-cathode profile (y = 0) as CSV\n"
    "  --spectrum FILE     the beam-axis spectrum as CSV\n"
    "  --report FILE       the one-page A4 report as PDF\n"
    "  --quantity Q        the quantity of the report's map: energy-fluence, air-kerma (default) or hvl\n"
    "  --help              this text\n"
    "  --version           print the version and end\n"
    "Each option takes its value as the next argument or after '=' (--field=field.csv). A FILE of '-'\n"
    "is standard output (one output at most); output files named without a folder are relative to the\n"
    "current folder, not to DIR. Only files are replaced, never a folder, device, FIFO or socket.\n"
    "All outputs are written or none. Results that are older than their inputs, still being calculated\n"
    "or damaged are refused: exit status 1 and no file written. Wrong options: exit status 2.\n"
    "With no results yet, run orvane-prepare and Orvane-Calc in the folder first.\n"};

constexpr Bilingual kNothingWritten{"何も書いていません。", "No file was written."};

// Converts a path to the platform's separators and the local 8-bit encoding, so it can be printed
// through fprintf.
std::string Local(const QString& path) { return QDir::toNativeSeparators(path).toLocal8Bit().toStdString(); }

// What ParseArguments fills in. An empty output path means that output was not asked for. An empty
// folder means the program stays in the current folder.
struct Request {
  QString folder;
  // Made absolute while parsing, before main changes into the working folder, so a bare name stays
  // relative to the folder the program was started in.
  QString field, profile, spectrum, report;  // absolute paths, or "-"
  Quantity quantity = Quantity::AirKerma;
};

// The "-" of kStandardOutput as a QString, compared with each parsed output value.
const QString kDash =
    QString::fromUtf8(kStandardOutput.data(), static_cast<qsizetype>(kStandardOutput.size()));

// Returns the status to end with at once (help, version, a mistake), or nothing when the arguments are sound.
std::optional<int> ParseArguments(int argc, char** argv, Request& request) {
  // Makes an option handler bound to one Request field. For --folder, dashIsOutput is false, so
  // "-" is resolved like any other name into an absolute path instead of meaning standard output.
  const auto path = [](QString& target, bool dashIsOutput) {
    return [&target, dashIsOutput](const std::string& text) {
      const QString value = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
      target = dashIsOutput && value == kDash ? value : QFileInfo(value).absoluteFilePath();
    };
  };
  CommandLine line("orvane-export", [] { return std::string(Text(kUsage)); });
  line.Option("--folder", path(request.folder, false));
  line.Option("--field", path(request.field, true));
  line.Option("--profile", path(request.profile, true));
  line.Option("--spectrum", path(request.spectrum, true));
  line.Option("--report", path(request.report, true));
  // Only the three names listed are accepted; any other value throws UsageError inside the parse.
  line.Option("--quantity", [&request](const std::string& text) {
    if (text == "energy-fluence")
      request.quantity = Quantity::EnergyFluence;
    else if (text == "air-kerma")
      request.quantity = Quantity::AirKerma;
    else if (text == "hvl")
      request.quantity = Quantity::Hvl;
    else
      throw UsageError(Text({"--quantity: 知らない量です: '{1}'（energy-fluence、air-kerma、hvl のどれか）",
                             "--quantity: unknown quantity '{1}' (one of energy-fluence, air-kerma, hvl)"},
                            {text}));
  });
  // Help, version and option mistakes end here with the status Parse chose, before any of the
  // checks below.
  if (const std::optional<int> status = line.Parse(argc, argv)) return status;
  // Each output equal to "-" adds 1 (bool to int). For example, --field - --report - counts 2 and
  // is refused, because standardOutput in main holds one output's bytes.
  int toStandardOutput = 0;
  for (const QString* output : {&request.field, &request.profile, &request.spectrum, &request.report})
    toStandardOutput += *output == kDash;
  if (toStandardOutput > 1)
    return line.Mistake(std::string(Text({"標準出力（'-'）に書けるのは 1 つの出力だけです",
                                          "only one output can go to standard output ('-')"})));
  // --folder or --quantity given alone still leaves nothing to export.
  if (request.field.isEmpty() && request.profile.isEmpty() && request.spectrum.isEmpty() &&
      request.report.isEmpty())
    return line.Mistake(
        std::string(Text({"書き出すものがありません: --field、--profile、--spectrum、--report の"
                          "どれかで出力ファイルを 1 つ以上指定してください",
                          "nothing to export: name at least one output file with --field, "
                          "--profile, --spectrum or --report"})));
  return std::nullopt;
}

// The program prints its own lines only: the toolkit's notes (no runtime folder on a server, fonts)
// say nothing about the export.
void DropToolkitMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// True only when every byte went out and the flush succeeded, so a full disk or a closed pipe
// counts as failure.
bool WriteStandardOutput(const QByteArray& bytes) {
  return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) ==
             static_cast<size_t>(bytes.size()) &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments are read before the toolkit sees them, so none of them is taken as a toolkit option.
  Request request;
  // An option mistake, help or version returns here without a QGuiApplication ever being made.
  if (const std::optional<int> status = ParseArguments(argc, argv, request)) return *status;

  qInstallMessageHandler(DropToolkitMessages);
  // Without a display the report is still drawn, on Qt's offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name. toolkitArgc is kept in main because QGuiApplication keeps a
  // reference to it for the application's lifetime.
  int toolkitArgc = 1;
  QGuiApplication app(toolkitArgc, argv);
  toolkit::InstallTranslations(CurrentLanguage());  // the report's texts

  // Output paths are already absolute, so changing folder here moves only where the results are
  // read from.
  if (!request.folder.isEmpty() && !QDir::setCurrent(request.folder)) {
    std::fprintf(
        stderr, "orvane-export: %s\n",
        Text({"--folder {1}: 作業フォルダを開けません。フォルダがあるか、名前が正しいか確かめてください",
              "--folder {1}: cannot open the working folder; check that it exists and is named right"},
             {Local(request.folder)})
            .c_str());
    return kRefusedStatus;
  }

  auto run = std::make_unique<LoadedRun>();
  try {
    // Reads from ".", which is now the --folder directory. Any failure ends the program before a
    // single output is built.
    ReadRun(*run, ".", Advice::Commands);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane-export: %s\n%s\n\n%s\n", std::string(Text(kResultsRefusal)).c_str(),
                 error.what(),
                 Text({"何も書いていません。作業フォルダ:\n{1}", "No file was written. Working folder:\n{1}"},
                      {Local(QDir::currentPath())})
                     .c_str());
    return kRefusedStatus;
  }

  // Everything is made before the first file is written.
  std::vector<ExportFile> files;
  // Holds the bytes of the one output sent to "-", if there is one; the check in ParseArguments
  // allows no second.
  QByteArray standardOutput;
  const std::vector<PointSpectrum> noPoints;
  // Skips outputs that were not asked for. "-" goes to standardOutput; every other output is
  // queued so WriteFilesTogether can write the whole set.
  const auto add = [&](const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return;
    if (path == kDash)
      standardOutput = bytes;
    else
      files.push_back({path, bytes});
  };
  // Made only for the field, profile and report; a spectrum-only export never touches the tube
  // calibration.
  std::optional<RunOutput> absolute;
  if (!request.field.isEmpty() || !request.profile.isEmpty() || !request.report.isEmpty()) {
    const ModelTable tables{};  // none: the folder's table is read only when it is calibrated
    std::string problem;
    // A problem reported here is printed but does not stop the export. If absolute stays empty,
    // the exports below get a null output.
    absolute = RunOutputForExport(run->conditions, tables, problem, kTubeCalibrationFile, run->model);
    if (!problem.empty()) std::fprintf(stderr, "orvane-export: %s\n", problem.c_str());
    // The warning is checked only when an absolute output exists, and it is printed under the
    // calibration file's name.
    if (absolute)
      if (const std::string warning =
              OutputWarning(absolute->measurement.outputUGyPerMas, absolute->measurement.distanceCm);
          !warning.empty())
        std::fprintf(stderr, "orvane-export: %s: %s\n", kTubeCalibrationFile, warning.c_str());
  }
  const RunOutput* output = absolute ? &*absolute : nullptr;
  if (!request.field.isEmpty()) add(request.field, QByteArray::fromStdString(FieldCsv(*run, output)));
  if (!request.profile.isEmpty()) add(request.profile, QByteArray::fromStdString(ProfileCsv(*run, output)));
  if (!request.spectrum.isEmpty())
    add(request.spectrum, QByteArray::fromStdString(SpectraCsv(*run, noPoints)));
  if (!request.report.isEmpty())
    add(request.report, ReportPdf({run.get(), &noPoints, request.quantity, QDate::currentDate(), absolute}));

  QString problem;
  // On failure nothing is written to disk, and standard output has not been touched yet, so the
  // program exits with status 1 and no data out.
  if (!WriteFilesTogether(files, &problem)) {
    std::fprintf(stderr, "orvane-export: %s\n%s\n", problem.toLocal8Bit().constData(),
                 std::string(Text(kNothingWritten)).c_str());
    return kRefusedStatus;
  }
  // With data on standard output, the report of the files goes to standard error.
  FILE* notes = request.field == kDash || request.profile == kDash || request.spectrum == kDash ||
                        request.report == kDash
                    ? stderr
                    : stdout;
  for (const ExportFile& file : files)
    std::fprintf(notes, "%s\n", Text({"{1} を書きました", "Wrote {1}"}, {Local(file.path)}).c_str());
  // Standard output is written last, after the files are on disk and listed. A failure here
  // reports errno's text and ends with kRefusedStatus.
  if (!standardOutput.isEmpty() && !WriteStandardOutput(standardOutput)) {
    std::fprintf(
        stderr, "orvane-export: %s\n",
        Text({"標準出力に書けません（{1}）", "standard output: cannot write ({1})"}, {std::strerror(errno)})
            .c_str());
    return kRefusedStatus;
  }
  return 0;
}
