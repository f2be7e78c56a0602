/*
 * Implements the export commands of the "ファイル(&F)" menus. Each command first turns its content
 * into bytes (a PNG through an in-memory buffer, CSV text or a PDF report) and only then asks
 * where to save, so a failed conversion never opens a dialog. All saves go through SaveBytes,
 * which calls the replaceable save dialog and writes the whole file at once. Data and report
 * exports first ask RunOutputForExport for the absolute output from the working folder's tube
 * calibration; any problem it reports is shown, and the export goes on without that scale.
 */
#include "export_commands.h"

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <optional>

#include "export_files.h"
#include "message.h"
#include "report.h"
#include "translation.h"

namespace orvane {

namespace {

QString DesktopSaveDialog(QWidget* parent, const QString& caption, const QString& proposedPath,
                          const QString& filter) {
  return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
}

SaveDialog& CurrentDialog() {
  // Built on first use; SetSaveDialog replaces this one instance, so the replacement serves every
  // later save until it is replaced again.
  static SaveDialog dialog = DesktopSaveDialog;
  return dialog;
}

bool SaveBytes(QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter,
               const QByteArray& bytes) {
  const QString path = CurrentDialog()(parent, caption, proposedPath, filter);
  // An empty path means the user cancelled, so no message is shown and no file is touched.
  if (path.isEmpty()) return false;
  QString problem;
  // The bytes are already complete here; a failed write is reported with the reason WriteWholeFile
  // gives.
  if (!WriteWholeFile(path, bytes, &problem)) {
    toolkit::ShowError(
        parent, Ui::tr("ファイルを保存できませんでした:\n%1\n\nほかには何も変わっていません。").arg(problem));
    return false;
  }
  return true;
}

}  // namespace

void SetSaveDialog(SaveDialog dialog) { CurrentDialog() = std::move(dialog); }

QString ProposedPath(const QString& stem, const RunParametersOf<double>& conditions, const char* extension) {
  // Example: stem "profile", extension "csv" and the conditions' slug give "profile_<slug>.csv" in
  // the current working folder.
  return QDir::current().filePath(
      QStringLiteral("%1_%2.%3")
          .arg(stem, QString::fromStdString(ConditionsSlug(conditions)), QString::fromLatin1(extension)));
}

bool SavePicture(QWidget* parent, const QImage& picture, const QString& proposedPath) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The PNG is encoded into memory first, so an image that cannot be encoded is refused before any
  // dialog appears.
  buffer.open(QIODevice::WriteOnly);
  if (picture.isNull() || !picture.save(&buffer, "PNG")) {
    toolkit::ShowError(parent, Ui::tr("画像を PNG にできませんでした。何も保存していません。"));
    return false;
  }
  return SaveBytes(parent, Ui::tr("画像を保存 (PNG)"), proposedPath, Ui::tr("PNG 画像 (*.png)"), bytes);
}

void CopyPicture(const QImage& picture) { QGuiApplication::clipboard()->setImage(picture); }

bool ExportData(QWidget* parent, const Module1& module, DataChoice choice) {
  if (!module.ResultsLoaded) return false;
  const LoadedRun& run = module.Results;
  std::string text;
  QString stem;
  std::string problem;
  // Spectra never need the absolute output, so the calibration is not read and no calibration
  // problem can be shown for them.
  const std::optional<RunOutput> absolute =
      choice == DataChoice::Spectra
          ? std::nullopt
          : RunOutputForExport(run.conditions, module.Table, problem, kTubeCalibrationFile, run.model);
  // A null pointer tells FieldCsv and ProfileCsv that there is no absolute output, for example
  // when the calibration is missing or unusable.
  const RunOutput* output = absolute ? &*absolute : nullptr;
  if (!problem.empty()) toolkit::ShowError(parent, QString::fromStdString(problem));
  switch (choice) {
    case DataChoice::Field:
      text = FieldCsv(run, output);
      stem = QStringLiteral("field");
      break;
    case DataChoice::Profile:
      text = ProfileCsv(run, output);
      stem = QStringLiteral("profile");
      break;
    case DataChoice::Spectra:
      text = SpectraCsv(run, module.PointSpectra);
      stem = QStringLiteral("spectra");
      break;
  }
  return SaveBytes(parent, Ui::tr("データを書き出す (CSV)"), ProposedPath(stem, run.conditions, "csv"),
                   Ui::tr("CSV ファイル (*.csv)"), QByteArray::fromStdString(text));
}

bool SaveCsvText(QWidget* parent, const std::string& csv, const QString& proposedPath) {
  return SaveBytes(parent, Ui::tr("データを書き出す (CSV)"), proposedPath, Ui::tr("CSV ファイル (*.csv)"),
                   QByteArray::fromStdString(csv));
}

bool SaveReport(QWidget* parent, const Module1& module, Quantity quantity) {
  if (!module.ResultsLoaded) return false;
  std::string problem;
  const std::optional<RunOutput> output = RunOutputForExport(module.Results.conditions, module.Table, problem,
                                                             kTubeCalibrationFile, module.Results.model);
  if (!problem.empty()) toolkit::ShowError(parent, QString::fromStdString(problem));
  // The report is stamped with today's date and receives the absolute output, which may be empty,
  // exactly as it came back above.
  const QByteArray pdf =
      ReportPdf({&module.Results, &module.PointSpectra, quantity, QDate::currentDate(), output});
  return SaveBytes(parent, Ui::tr("レポートを保存 (PDF)"),
                   ProposedPath(QStringLiteral("%1-report").arg(QString::fromLatin1(QuantitySlug(quantity))),
                                module.Results.conditions, "pdf"),
                   Ui::tr("PDF 文書 (*.pdf)"), pdf);
}

}  // namespace orvane
