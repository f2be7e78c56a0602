// orvane-export: the exports of the distribution form without a window, from the result files of a
// working folder. Refuses results that the front end would refuse, with the same message, exit status
// 1 and no file written.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export_files.h"
#include "loaded_run.h"
#include "orvane_version.h"
#include "report.h"
#include "result_export.h"

namespace {

using namespace orvane;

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
    "  --version           print the version and end\n"
    "Output files named without a folder are relative to the current folder, not to DIR.\n"
    "Results that are older than their inputs, still being calculated or damaged are refused:\n"
    "exit status 1 and no file written. Wrong options: exit status 2.\n";

struct Request {
  QString folder;
  QString field, profile, spectrum, report;
  Quantity quantity = Quantity::AirKerma;
};

int UsageError(const char* what) {
  std::fprintf(stderr, "orvane-export: %s\n\n%s", what, kUsage);
  return 2;
}

// Returns 0 when the arguments are sound, else the exit status to end with.
int ParseArguments(int argc, char** argv, Request& request) {
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return -1;
    }

    if (i + 1 >= argc) return UsageError((std::string(option) + " needs a value").c_str());
    const QString value = QString::fromLocal8Bit(argv[++i]);
    const QString absolute = QFileInfo(value).absoluteFilePath();
    if (std::strcmp(option, "--folder") == 0) {
      request.folder = absolute;
    } else if (std::strcmp(option, "--field") == 0) {
      request.field = absolute;
    } else if (std::strcmp(option, "--profile") == 0) {
      request.profile = absolute;
    } else if (std::strcmp(option, "--spectrum") == 0) {
      request.spectrum = absolute;
    } else if (std::strcmp(option, "--report") == 0) {
      request.report = absolute;
    } else if (std::strcmp(option, "--quantity") == 0) {
      if (value == QLatin1String("energy-fluence"))
        request.quantity = Quantity::EnergyFluence;
      else if (value == QLatin1String("air-kerma"))
        request.quantity = Quantity::AirKerma;
      else if (value == QLatin1String("hvl"))
        request.quantity = Quantity::Hvl;
      else
        return UsageError(("unknown quantity " + value.toStdString()).c_str());
    } else {
      return UsageError((std::string("unknown option ") + option).c_str());
    }
  }
  if (request.field.isEmpty() && request.profile.isEmpty() && request.spectrum.isEmpty() &&
      request.report.isEmpty())
    return UsageError("nothing to export: name at least one output file");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the toolkit starts, which has nothing to say then.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("orvane-export (Orvane) %s\n", kVersion);
      return 0;
    }
  }
  // Without a display the report is still drawn, on Qt's offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  Request request;
  if (const int status = ParseArguments(argc, argv, request)) return status < 0 ? 0 : status;
  if (!request.folder.isEmpty() && !QDir::setCurrent(request.folder)) {
    std::fprintf(stderr, "orvane-export: %s: cannot open the working folder\n",
                 QDir::toNativeSeparators(request.folder).toLocal8Bit().constData());
    return 1;
  }

  auto run = std::make_unique<LoadedRun>();
  try {
    ReadRun(*run);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane-export: %s\n%s\n\nNo file was written. Working folder:\n%s\n",
                 kResultsRefusal, error.what(),
                 QDir::toNativeSeparators(QDir::currentPath()).toLocal8Bit().constData());
    return 1;
  }

  // Everything is made before the first file is written.
  struct Output {
    QString path;
    QByteArray bytes;
  };
  std::vector<Output> outputs;
  const std::vector<PointSpectrum> noPoints;
  std::optional<RunOutput> absolute;
  if (!request.field.isEmpty() || !request.profile.isEmpty()) {
    auto tables = std::make_unique<Module1>();  // the folder's table, read only when it is calibrated
    std::string problem;
    absolute = RunOutputForExport(run->conditions, *tables, problem);
    if (!problem.empty()) std::fprintf(stderr, "orvane-export: %s\n", problem.c_str());
  }
  const RunOutput* output = absolute ? &*absolute : nullptr;
  if (!request.field.isEmpty())
    outputs.push_back({request.field, QByteArray::fromStdString(FieldCsv(*run, output))});
  if (!request.profile.isEmpty())
    outputs.push_back({request.profile, QByteArray::fromStdString(ProfileCsv(*run, output))});
  if (!request.spectrum.isEmpty())
    outputs.push_back({request.spectrum, QByteArray::fromStdString(SpectraCsv(*run, noPoints))});
  if (!request.report.isEmpty())
    outputs.push_back(
        {request.report, ReportPdf({run.get(), &noPoints, request.quantity, QDate::currentDate()})});

  for (const Output& output : outputs) {
    QString problem;
    if (!WriteWholeFile(output.path, output.bytes, &problem)) {
      std::fprintf(stderr, "orvane-export: %s\n", problem.toLocal8Bit().constData());
      return 1;
    }
    std::printf("Wrote %s\n", QDir::toNativeSeparators(output.path).toLocal8Bit().constData());
  }
  return 0;
}
