/*
 * Builds the beam-quality window and keeps its table, plots and export in step with one CSV text.
 * Open takes a copy of the conditions form's boxes. Compute turns them into rows under the
 * folder's attenuation table and model choice. ShowTable writes those rows as CSV with the
 * folder's current calibration, and Fill parses that same text back into the heading, table and
 * three plots. tables_ is set only when the rows succeed, so ShowTable, and changeEvent's choice
 * between ShowTable and Compute, read a null tables_ as a refusal.
 */
#include "beam_quality_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>

#include "beam_quality.h"
#include "conditions_field.h"
#include "export_commands.h"
#include "model_choice.h"
#include "number_text.h"
#include "translation.h"
#include "tube_output.h"

namespace orvane {

namespace {

// Columns of the CSV plotted, by their place in a row.
constexpr int kHvl1Column = 1, kMeanEnergyColumn = 4, kOutputColumn = 5;

// The CSV's column names (kept for scripts) and the heads shown over the table in the user's language.
struct ColumnHead {
  const char* csv;
  const char* shown;
};
// Looked up by CSV name, not by position, so the order here does not have to follow the CSV's
// column order.
constexpr ColumnHead kColumnHeads[] = {
    {"kv", Ui::Ja("管電圧 (kV)")},
    {"hvl1_mm_al", Ui::Ja("HVL1 (mm Al)")},
    {"hvl2_mm_al", Ui::Ja("HVL2 (mm Al)")},
    {"homogeneity", Ui::Ja("均等度 HVL1/HVL2")},
    {"mean_energy_keV", Ui::Ja("平均エネルギー (keV)")},
    {"output_uGy_per_mAs", Ui::Ja("出力 (µGy/mAs, 100 cm)")},
    {"kerma_anode_over_cathode", Ui::Ja("空気カーマ比 陽極側/陰極側 (±15 cm)")},
};

// Linear search by CSV name; a name not in the list is shown as it stands, so a column the writer
// adds still appears, only untranslated.
QString ShownHead(const std::string& csvName) {
  for (const ColumnHead& head : kColumnHeads)
    if (csvName == head.csv) return Ui::tr(head.shown);
  return QString::fromStdString(csvName);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  // std::getline yields no field after a trailing comma, so one is added: "1,2," gives "1", "2"
  // and "", keeping the row as wide as its header.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

}  // namespace

BeamQualityWindow::BeamQualityWindow() {
  setObjectName(QStringLiteral("BeamQualityWindow"));
  toolkit::SetWindowTitle(this, Ui::Ja("線質表"));
  setWindowFlags(Qt::Window);
  Heading = new QLabel;
  Heading->setObjectName(QStringLiteral("Heading"));
  Heading->setWordWrap(true);
  Reason = new QLabel;
  Reason->setObjectName(QStringLiteral("Reason"));
  Reason->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
  Reason->setWordWrap(true);
  Table = new QTableWidget;
  Table->setObjectName(QStringLiteral("Table"));
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->verticalHeader()->setVisible(false);
  // Rows are fixed at one line of text plus 4 pixels.
  Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 4);
  // In the order of Plots and of the plotted columns in Fill: HVL1, mean energy, output.
  const char* const names[3] = {"Hvl1Plot", "MeanEnergyPlot", "OutputPlot"};
  auto* plots = new QVBoxLayout;
  for (int p = 0; p < 3; ++p) {
    Plots[p] = new SeriesPlot(names[p]);
    plots->addWidget(Plots[p], 1);
  }
  Export = new QPushButton(this);
  Export->setObjectName(QStringLiteral("Export"));
  toolkit::SetCaption(Export, Ui::Ja("CSV に書き出す..."));
  Copy = new QPushButton(this);
  Copy->setObjectName(QStringLiteral("Copy"));
  toolkit::SetCaption(Copy, Ui::Ja("コピー"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Copy);
  buttons->addWidget(Export);
  auto* body = new QHBoxLayout;
  // The table takes three parts of the width to the plots' two; Fill's minimum width keeps every
  // column in view.
  body->addWidget(Table, 3);
  body->addLayout(plots, 2);
  auto* whole = new QVBoxLayout(this);
  whole->addWidget(Heading);
  whole->addWidget(Reason);
  whole->addLayout(body, 1);
  whole->addLayout(buttons);
  resize(1250, 680);
  connect(Export, &QPushButton::clicked, this, &BeamQualityWindow::ExportClick);
  connect(Copy, &QPushButton::clicked, this, &BeamQualityWindow::CopyClick);
}

void BeamQualityWindow::Open(const ConditionBoxes& form2) {
  // The texts are copied now, so later edits in the conditions form reach this window only through
  // the next Open, not through FolderChanged.
  typed_ = ConditionTexts(form2.Text(kVoltageBox), form2.Text(kAngleBox), form2.Text(kInherentBox),
                          form2.Text(kAddedAlBox), form2.Text(kAddedCuBox));
  // Computed before show, so the window first appears with its table or its reason.
  Compute();
  show();
  raise();
  activateWindow();
}

void BeamQualityWindow::FolderChanged() {
  if (isVisible()) Compute();
}

// The rows for the conditions as orvane-series takes them (each a number, the angle brought into
// range), under the folder's table and model.
void BeamQualityWindow::Compute() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Everything is reset first, so a refusal leaves no rows, no tables and no reason from the
  // previous run.
  tables_.reset();
  rows_.clear();
  problem_.clear();
  try {
    conditions_ = ReadTypedConditions(typed_);
    // The tables stay local until the series has succeeded; only then are they moved into tables_.
    auto tables = std::make_unique<ConditionTables>();
    ReadConditionTables(*tables, kAttenuationTableFile);
    // The folder's model choice replaces the model in the conditions that were read from the
    // boxes.
    conditions_.model = ReadModelChoice();
    std::vector<double> kvs;
    // Every whole kV from kSeriesFirstKv to kSeriesLastKv inclusive; a range of 50 to 60 would
    // give 11 rows.
    for (int kv = kSeriesFirstKv; kv <= kSeriesLastKv; ++kv) kvs.push_back(kv);
    rows_ = BeamQualitySeries(tables->engine, tables->model, conditions_, kvs);
    tables_ = std::move(tables);
    // Assuming FormatShortest gives "12", "1.5", "0" and "0.1", this yields
    // "12deg_inh1.5mm_Al0mm_Cu0.1mm" for the export file name.
    slug_ = FormatShortest(conditions_.angleDegrees) + "deg_inh" + FormatShortest(conditions_.inherentMm) +
            "mm_Al" + FormatShortest(conditions_.addedAlMm) + "mm_Cu" +
            FormatShortest(conditions_.addedCuMm) + "mm";
  } catch (const std::exception& error) {
    rows_.clear();
    problem_ = QString::fromUtf8(error.what());
  }
  // Runs on both paths, so a refusal also empties the table and shows its reason.
  ShowTable();
  QApplication::restoreOverrideCursor();
}

// The CSV of the rows in the current language with the folder's calibration as it stands now; a
// calibration that cannot be used leaves the output column empty, as orvane-series does.
void BeamQualityWindow::ShowTable() {
  QString reason;
  std::string csv;
  // Reset so that a refusal does not keep the previous "typical" title on the output plot.
  typical_ = false;
  if (tables_) {
    try {
      // The calibration is read again on every call, so a language change also picks up the file
      // as it stands now.
      const SeriesCalibration calibration = FolderSeriesCalibration(tables_->model, conditions_.model);
      // An unusable calibration still gives a CSV, with the output column empty; only the reason
      // is added.
      if (!calibration.problem.empty())
        reason = QString::fromStdString(UnusableCalibrationText(calibration.problem));
      typical_ = calibration.typical;
      csv = BeamQualityCsv(rows_, conditions_, calibration);
    } catch (const std::exception& error) {
      csv.clear();
      reason = Ui::tr("線質表を計算できません: %1").arg(QString::fromUtf8(error.what()));
    }
  } else {
    reason = Ui::tr("線質表を計算できません: %1").arg(problem_);
  }
  // An empty CSV empties the heading and the table and disables export and copy.
  Fill(csv);
  Reason->setText(reason);
  Reason->setVisible(!reason.isEmpty());
}

// The table from the CSV text itself, so the window shows exactly what is exported; the "#" lines
// above it as the heading.
void BeamQualityWindow::Fill(const std::string& csv) {
  // Stored before parsing, so export and copy write exactly the text the table was built from.
  csv_ = csv;
  QStringList heading;
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // True only when '#' is the first character.
    if (line.rfind('#', 0) == 0)
      heading << QString::fromStdString(line.substr(1)).trimmed();
    else
      rows.push_back(Fields(line));
  }
  Heading->setText(heading.join(QLatin1Char('\n')));
  Table->clear();
  // The first non-'#' line is the header row, so a header and three data lines give three table
  // rows.
  Table->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
  Table->setColumnCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  std::vector<double> kv, plotted[3];
  const int plottedColumns[3] = {kHvl1Column, kMeanEnergyColumn, kOutputColumn};
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const QString text = QString::fromStdString(rows[r][c]);
      if (r == 0) {
        Table->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(ShownHead(rows[r][c])));
        continue;
      }
      auto* item = new QTableWidgetItem(text);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Table->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
    }
    if (r == 0) continue;
    // The first column holds kV, the x value shared by all three plots.
    kv.push_back(ReadLeadingNumber(rows[r][0]));
    // A field that does not parse, such as an empty output column without calibration, adds no
    // point to that series.
    for (int p = 0; p < 3; ++p)
      if (const std::optional<double> v = ParseNumber(rows[r].at(plottedColumns[p])))
        plotted[p].push_back(*v);
  }
  Table->resizeColumnsToContents();
  // Every column in view, the plots taking the rest of the width.
  Table->setMinimumWidth(Table->horizontalHeader()->length() +
                         Table->verticalScrollBar()->sizeHint().width() + 2 * Table->frameWidth());
  const QString titles[3] = {Ui::tr("HVL1 (mm Al)"), Ui::tr("平均エネルギー (keV)"),
                             typical_ ? Ui::tr("出力 (µGy/mAs, 100 cm)（代表値、実測ではありません）")
                                      : Ui::tr("出力 (µGy/mAs, 100 cm)")};
  // A series is drawn against kV only when it has a value for every row; a partly or wholly empty
  // series gets no x values at all.
  for (int p = 0; p < 3; ++p)
    Plots[p]->SetSeries(titles[p], plotted[p].size() == kv.size() ? kv : std::vector<double>{}, plotted[p],
                        p == 2 ? Ui::tr("校正なし") : QString());
  Export->setEnabled(!csv_.empty());
  Copy->setEnabled(!csv_.empty());
}

// The captions, heads, plot titles and the heading follow a change of language: the CSV is written
// again in it from the rows already computed (a refusal is computed again, to be said in it).
void BeamQualityWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The Table check skips language changes that arrive before the constructor has created the
  // widgets.
  if (event->type() == QEvent::LanguageChange && Table) {
    toolkit::RetranslateCaptions(this);
    // Rows already computed are only written out again; a refused window is recomputed only while
    // it is visible, and a hidden one waits for Open.
    if (tables_)
      ShowTable();
    else if (isVisible())
      Compute();
  }
}

void BeamQualityWindow::ExportClick() {
  if (csv_.empty()) return;
  SaveCsvText(
      this, csv_,
      QDir::current().filePath(QStringLiteral("beam-quality_%1.csv").arg(QString::fromStdString(slug_))));
}

// The clipboard gets the whole CSV, '#' heading lines included.
void BeamQualityWindow::CopyClick() { QGuiApplication::clipboard()->setText(QString::fromStdString(csv_)); }

}  // namespace orvane
