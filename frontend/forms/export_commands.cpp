#include "export_commands.h"

#include <optional>

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

#include "export_files.h"
#include "message.h"
#include "report.h"

namespace orvane {

namespace {

QString DesktopSaveDialog(QWidget* parent, const QString& caption, const QString& proposedPath,
                          const QString& filter) {
  return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
}

SaveDialog& CurrentDialog() {
  static SaveDialog dialog = DesktopSaveDialog;
  return dialog;
}

bool SaveBytes(QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter,
               const QByteArray& bytes) {
  const QString path = CurrentDialog()(parent, caption, proposedPath, filter);
  if (path.isEmpty()) return false;
  QString problem;
  if (!WriteWholeFile(path, bytes, &problem)) {
    toolkit::ShowError(
        parent, QStringLiteral("The file could not be saved:\n%1\n\nNothing else was changed.").arg(problem));
    return false;
  }
  return true;
}

}  // namespace

void SetSaveDialog(SaveDialog dialog) { CurrentDialog() = std::move(dialog); }

QString ProposedPath(const QString& stem, const RunParametersOf<double>& conditions, const char* extension) {
  return QDir::current().filePath(
      QStringLiteral("%1_%2.%3")
          .arg(stem, QString::fromStdString(ConditionsSlug(conditions)), QString::fromLatin1(extension)));
}

bool SavePicture(QWidget* parent, const QImage& picture, const QString& proposedPath) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (picture.isNull() || !picture.save(&buffer, "PNG")) {
    toolkit::ShowError(parent,
                       QStringLiteral("The picture could not be made into a PNG. Nothing was saved."));
    return false;
  }
  return SaveBytes(parent, QStringLiteral("Save picture (PNG)"), proposedPath,
                   QStringLiteral("PNG pictures (*.png)"), bytes);
}

void CopyPicture(const QImage& picture) { QGuiApplication::clipboard()->setImage(picture); }

bool ExportData(QWidget* parent, const Module1& module, DataChoice choice) {
  if (!module.ResultsLoaded) return false;
  const LoadedRun& run = module.Results;
  std::string text;
  QString stem;
  std::string problem;
  const std::optional<RunOutput> absolute =
      choice == DataChoice::Spectra ? std::nullopt : RunOutputForExport(run.conditions, module, problem);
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
  return SaveBytes(parent, QStringLiteral("Export data (CSV)"), ProposedPath(stem, run.conditions, "csv"),
                   QStringLiteral("CSV files (*.csv)"), QByteArray::fromStdString(text));
}

bool SaveReport(QWidget* parent, const Module1& module, Quantity quantity) {
  if (!module.ResultsLoaded) return false;
  const QByteArray pdf = ReportPdf({&module.Results, &module.PointSpectra, quantity, QDate::currentDate()});
  return SaveBytes(parent, QStringLiteral("Save report (PDF)"),
                   ProposedPath(QStringLiteral("%1-report").arg(QString::fromLatin1(QuantitySlug(quantity))),
                                module.Results.conditions, "pdf"),
                   QStringLiteral("PDF documents (*.pdf)"), pdf);
}

}  // namespace orvane
