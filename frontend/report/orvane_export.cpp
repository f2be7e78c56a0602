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

#include "export_files.h"
#include "loaded_run.h"
#include "orvane_version.h"
#include "report.h"
#include "result_export.h"

namespace {

using namespace orvane;

// Printed whole on stdout by --help, and on stderr after the reason of every usage error.
constexpr const char* kUsage =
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
    "or damaged are refused: exit status 1 and no file written. Wrong options: exit status 2.\n";

constexpr const char* kStandardOutput = "-";

// An empty output path means that output was not asked for; an empty folder means the current one.
struct Request {
  QString folder;
  QString field, profile, spectrum, report;  // absolute paths, or "-"
  Quantity quantity = Quantity::AirKerma;
};

// Returns 2, the status the usage text gives for wrong options, so callers can return it directly.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "orvane-export: %s\n\n%s", what.c_str(), kUsage);
  return 2;
}

// Returns 0 when the arguments are sound, -1 after --help, else the exit status to end with.
int ParseArguments(int argc, char** argv, Request& request) {
  // A null target marks --quantity, whose value is checked against the three quantity names
  // instead of being stored.
  struct Option {
    const char* name;
    QString* target;
  };
  const Option outputs[] = {{"--folder", &request.folder},   {"--field", &request.field},
                            {"--profile", &request.profile}, {"--spectrum", &request.spectrum},
                            {"--report", &request.report},   {"--quantity", nullptr}};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    }
    if (argument == "--version") {
      std::printf("orvane-export (Orvane) %s\n", kVersion);
      return -1;
    }
    // Anything not starting with "--" is refused, so a lone "-" or a bare file name ends parsing
    // with status 2.
    if (argument.size() < 2 || argument.substr(0, 2) != "--")
      return UsageError("unexpected argument '" + std::string(argument) + "'");
    const size_t equals = argument.find('=');
    // The name stops at the first '=': "--field=a=b.csv" gives the name --field and the value
    // "a=b.csv".
    const std::string_view name = argument.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& o : outputs)
      if (name == o.name) option = &o;
    if (!option) return UsageError("unknown option " + std::string(name));
    std::string_view text;
    // Without '=' the next argument is consumed whatever it looks like: "--field --profile" writes
    // the field to a file named --profile.
    if (equals != std::string_view::npos) {
      text = argument.substr(equals + 1);
    } else if (i + 1 < argc) {
      text = argv[++i];
    } else {
      return UsageError(std::string(name) + " needs a value");
    }
    // "--field=" reaches here with empty text and is refused like a missing value.
    if (text.empty()) return UsageError(std::string(name) + " needs a value");
    const QString value = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    // A repeated option overwrites the earlier value. "-" is kept literally only for outputs; for
    // --folder it is made absolute like any other name.
    if (!option->target) {
      if (value == QLatin1String("energy-fluence"))
        request.quantity = Quantity::EnergyFluence;
      else if (value == QLatin1String("air-kerma"))
        request.quantity = Quantity::AirKerma;
      else if (value == QLatin1String("hvl"))
        request.quantity = Quantity::Hvl;
      else
        return UsageError("unknown quantity " + std::string(text));
    } else if (value == QLatin1String(kStandardOutput) && option->target != &request.folder) {
      *option->target = value;
    } else {
      *option->target = QFileInfo(value).absoluteFilePath();
    }
  }
  // Each comparison adds 0 or 1, counting the outputs sent to standard output.
  int toStandardOutput = 0;
  for (const QString* output : {&request.field, &request.profile, &request.spectrum, &request.report})
    toStandardOutput += *output == QLatin1String(kStandardOutput);
  if (toStandardOutput > 1) return UsageError("only one output can go to standard output ('-')");
  if (request.field.isEmpty() && request.profile.isEmpty() && request.spectrum.isEmpty() &&
      request.report.isEmpty())
    return UsageError("nothing to export: name at least one output file");
  return 0;
}

// The program prints its own lines only: the toolkit's notes (no runtime folder on a server, fonts)
// say nothing about the export.
void DropToolkitMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// True only when every byte was written and the flush succeeded.
bool WriteStandardOutput(const QByteArray& bytes) {
  return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) ==
             static_cast<size_t>(bytes.size()) &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments are read before the toolkit sees them, so none of them is taken as a toolkit option.
  Request request;
  // The -1 after --help or --version becomes exit status 0; usage errors end with 2 before any
  // toolkit setup.
  if (const int status = ParseArguments(argc, argv, request)) return status < 0 ? 0 : status;

  // Installed before QGuiApplication is built, so messages raised while the platform starts are
  // dropped too.
  qInstallMessageHandler(DropToolkitMessages);
  // Without a display the report is still drawn, on Qt's offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int toolkitArgc = 1;
  QGuiApplication app(toolkitArgc, argv);

  // The working folder is entered only here, after parsing made every output path absolute, so
  // relative output names stay relative to the folder the program started in.
  if (!request.folder.isEmpty() && !QDir::setCurrent(request.folder)) {
    std::fprintf(stderr, "orvane-export: %s: cannot open the working folder\n",
                 QDir::toNativeSeparators(request.folder).toLocal8Bit().constData());
    return 1;
  }

  auto run = std::make_unique<LoadedRun>();
  try {
    // Any std::exception from ReadRun ends with status 1 before anything is built or written,
    // naming the refusal, its reason and the folder.
    ReadRun(*run);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane-export: %s\n%s\n\nNo file was written. Working folder:\n%s\n",
                 kResultsRefusal, error.what(),
                 QDir::toNativeSeparators(QDir::currentPath()).toLocal8Bit().constData());
    return 1;
  }

  // Everything is made before the first file is written.
  std::vector<ExportFile> files;
  // One buffer is enough: the parser lets at most one output be "-".
  QByteArray standardOutput;
  // Headless exports have no clicked points, so the spectrum CSV and the report get an empty list.
  const std::vector<PointSpectrum> noPoints;
  const auto add = [&](const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return;
    if (path == QLatin1String(kStandardOutput))
      standardOutput = bytes;
    else
      files.push_back({path, bytes});
  };
  std::optional<RunOutput> absolute;
  // The absolute tube output is looked up only for the field and profile CSVs; a problem is
  // printed as a note and the export goes on, with a null output when RunOutputForExport returns
  // none.
  if (!request.field.isEmpty() || !request.profile.isEmpty()) {
    auto tables = std::make_unique<Module1>();  // the folder's table, read only when it is calibrated
    std::string problem;
    absolute = RunOutputForExport(run->conditions, *tables, problem);
    if (!problem.empty()) std::fprintf(stderr, "orvane-export: %s\n", problem.c_str());
  }
  const RunOutput* output = absolute ? &*absolute : nullptr;
  if (!request.field.isEmpty()) add(request.field, QByteArray::fromStdString(FieldCsv(*run, output)));
  if (!request.profile.isEmpty()) add(request.profile, QByteArray::fromStdString(ProfileCsv(*run, output)));
  if (!request.spectrum.isEmpty())
    add(request.spectrum, QByteArray::fromStdString(SpectraCsv(*run, noPoints)));
  // The report's content leaves output empty, so its tube-output section prints the no-calibration
  // note, and the page is dated today.
  if (!request.report.isEmpty())
    add(request.report, ReportPdf({run.get(), &noPoints, request.quantity, QDate::currentDate()}));

  QString problem;
  // Files are committed before anything reaches standard output, so a failed commit writes nothing
  // to standard output.
  if (!WriteFilesTogether(files, &problem)) {
    std::fprintf(stderr, "orvane-export: %s\nNo file was written.\n", problem.toLocal8Bit().constData());
    return 1;
  }
  // With data on standard output, the report of the files goes to standard error.
  FILE* notes = request.field == QLatin1String(kStandardOutput) ||
                        request.profile == QLatin1String(kStandardOutput) ||
                        request.spectrum == QLatin1String(kStandardOutput) ||
                        request.report == QLatin1String(kStandardOutput)
                    ? stderr
                    : stdout;
  for (const ExportFile& file : files)
    std::fprintf(notes, "Wrote %s\n", QDir::toNativeSeparators(file.path).toLocal8Bit().constData());
  // Standard output is written last, after the files are in place, so a failure here returns 1
  // although the files were already written.
  if (!standardOutput.isEmpty() && !WriteStandardOutput(standardOutput)) {
    std::fprintf(stderr, "orvane-export: standard output: cannot write (%s)\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
