/*
 * Builds the QA dialog: header boxes and three tables (HVL, outputs, heel profile) on tabs at the
 * left, two fit plots and the result text at the right. Entry gathers the boxes and tables as text
 * and ShowEntry puts that text back. Checked turns the text into measurements or points to the
 * refused cell, and both Save and Fit start from it. Fit needs the attenuation tables read in the
 * constructor and stores the fit together with its measurements. UseFittedTube works only from
 * that stored pair and writes the calibration before it changes the conditions form.
 */
#include "qa_measurements_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>

#include "fit_curves.h"
#include "fit_report.h"
#include "form2.h"
#include "form_registry.h"
#include "message.h"
#include "model_choice.h"
#include "number_text.h"
#include "qa_measurements.h"
#include "translation.h"
#include "tube_calibration.h"
#include "tube_output.h"

namespace orvane {
namespace {

// Converts UTF-8 text from the engine; S converts back to UTF-8.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) { return text.toStdString(); }

// Indexed by table: 0 HVL, 1 outputs, 2 heel, the same order as the tabs and tables_.
constexpr int kColumns[3] = {kHvlColumns, kOutputColumns, kHeelColumns};
constexpr int kMinPastedColumns[3] = {2, 2, 2};
// The row counts a new table starts with, and the fewest rows ShowRows leaves.
constexpr int kStartRows[3] = {10, 6, 15};

const QColor kMeasured(0, 0, 0), kFitted(200, 0, 0), kNominal(0, 90, 200);

// A head over two lines, broken at the blank nearest its middle, so that narrow columns show it whole.
QString TwoLines(QString head) {
  // Picks the blank whose index is nearest half the length, keeping the earlier one on a tie:
  // "HVL1 mm Al" has blanks at 4 and 7 in 10 characters, and |8-10| = 2 beats |14-10| = 4, giving
  // "HVL1" above "mm Al". A head with no blank stays on one line.
  int best = -1;
  for (int i = 0; i < head.size(); ++i)
    if (head[i] == QLatin1Char(' ') &&
        (best < 0 || std::abs(2 * i - head.size()) < std::abs(2 * best - head.size())))
      best = i;
  if (best >= 0) head[best] = QLatin1Char('\n');
  return head;
}

QStringList Headers(int table) {
  QStringList heads =
      table == 0
          ? QStringList{Ui::tr("管電圧 kV"), Ui::tr("HVL1 mm Al"), Ui::tr("付加 Al mm"), Ui::tr("不確かさ %")}
      : table == 1
          ? QStringList{Ui::tr("管電圧 kV"), Ui::tr("出力 µGy/mAs"), Ui::tr("距離 cm"), Ui::tr("不確かさ %")}
          : QStringList{Ui::tr("位置 cm（陽極側が正）"), Ui::tr("相対空気カーマ")};
  for (QString& head : heads) head = TwoLines(head);
  return heads;
}

// The table never narrower than its heads: each column at least as wide as its head asks.
void KeepHeadsWhole(QTableWidget* table) {
  // The columns stretch to share the table's width, so the minimum adds the row header, both frame
  // edges, a scroll bar and every column's own head hint.
  int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() +
              table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < table->columnCount(); ++c) width += table->horizontalHeader()->sectionSizeHint(c);
  table->setMinimumWidth(width);
}

// Every row is read, blank rows included, and a cell that was never created reads as empty text.
std::vector<std::vector<std::string>> RowsOf(const QTableWidget* table) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < table->columnCount(); ++c) {
      const QTableWidgetItem* item = table->item(r, c);
      row.push_back(item ? S(item->text()) : std::string());
    }
    rows.push_back(row);
  }
  return rows;
}

void ShowRows(QTableWidget* table, const std::vector<std::vector<std::string>>& rows, int minimumRows) {
  table->clearContents();
  // Leaves two spare blank rows after the data for typing more, and never fewer than minimumRows:
  // 4 rows with a minimum of 10 give 10, and 12 rows give 14. Cells beyond the table's columns are
  // dropped, and clearContents removes whatever was shown before.
  table->setRowCount(std::max(minimumRows, static_cast<int>(rows.size()) + 2));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()) && c < table->columnCount(); ++c)
      table->setItem(r, c, new QTableWidgetItem(Q(rows[r][c])));
}

QLineEdit* NewBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

QaMeasurementsWindow::QaMeasurementsWindow(QWidget* parent, Form2* conditions)
    : QDialog(parent), conditions_(conditions) {
  setObjectName(QStringLiteral("QaMeasurementsWindow"));
  setWindowTitle(Ui::tr("QA 測定とあてはめ"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left, 1);

  auto* header = new QFormLayout;
  DateBox = NewBox(this, "QaDate");
  InstrumentBox = NewBox(this, "QaInstrument");
  NoteBox = NewBox(this, "QaNote");
  header->addRow(Ui::tr("測定日"), DateBox);
  header->addRow(Ui::tr("測定器"), InstrumentBox);
  header->addRow(Ui::tr("メモ"), NoteBox);
  left->addLayout(header);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("QaPages"));
  const QString pageNames[3] = {Ui::tr("HVL1"), Ui::tr("出力"), Ui::tr("ヒール効果")};
  const char* tableNames[3] = {"QaHvlTable", "QaOutputTable", "QaHeelTable"};
  for (int t = 0; t < 3; ++t) {
    auto* page = new QWidget(Pages);
    auto* pageLayout = new QVBoxLayout(page);
    if (t == 2) {
      auto* heelHeader = new QFormLayout;
      HeelKvBox = NewBox(page, "QaHeelKv");
      HeelDistanceBox = NewBox(page, "QaHeelDistance");
      HeelUncertaintyBox = NewBox(page, "QaHeelUncertainty");
      HeelNormalisedBox = new QCheckBox(Ui::tr("中心で正規化済み"), page);
      HeelNormalisedBox->setObjectName(QStringLiteral("QaHeelNormalised"));
      heelHeader->addRow(Ui::tr("管電圧 kV"), HeelKvBox);
      heelHeader->addRow(Ui::tr("焦点からの距離 cm"), HeelDistanceBox);
      heelHeader->addRow(Ui::tr("各点の不確かさ %"), HeelUncertaintyBox);
      heelHeader->addRow(QString(), HeelNormalisedBox);
      pageLayout->addLayout(heelHeader);
    }
    // tables_ is filled in tab order, so a tab index is also a table index in PasteText and
    // Checked.
    tables_[t] = new QTableWidget(kStartRows[t], kColumns[t], page);
    tables_[t]->setObjectName(QString::fromLatin1(tableNames[t]));
    tables_[t]->setHorizontalHeaderLabels(Headers(t));
    tables_[t]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    KeepHeadsWhole(tables_[t]);
    pageLayout->addWidget(tables_[t]);
    Pages->addTab(page, pageNames[t]);
  }
  left->addWidget(Pages, 1);

  auto* entryButtons = new QHBoxLayout;
  PasteButton = new QPushButton(Ui::tr("貼り付け"), this);
  PasteButton->setObjectName(QStringLiteral("QaPaste"));
  ImportButton = new QPushButton(Ui::tr("CSV を読み込む…"), this);
  ImportButton->setObjectName(QStringLiteral("QaImport"));
  SaveButton = new QPushButton(Ui::tr("測定を保存"), this);
  SaveButton->setObjectName(QStringLiteral("QaSave"));
  for (QPushButton* b : {PasteButton, ImportButton, SaveButton}) entryButtons->addWidget(b);
  left->addLayout(entryButtons);
  connect(PasteButton, &QPushButton::clicked, this,
          [this] { PasteText(QApplication::clipboard()->text(), Ui::tr("クリップボード")); });
  connect(ImportButton, &QPushButton::clicked, this, &QaMeasurementsWindow::Import);
  connect(SaveButton, &QPushButton::clicked, this, &QaMeasurementsWindow::Save);

  auto* right = new QVBoxLayout;
  layout->addLayout(right, 2);
  HvlPlot = new QaFitPlot(this);
  HvlPlot->setObjectName(QStringLiteral("QaHvlPlot"));
  HeelPlot = new QaFitPlot(this);
  HeelPlot->setObjectName(QStringLiteral("QaHeelPlot"));
  right->addWidget(HvlPlot, 1);
  right->addWidget(HeelPlot, 1);
  Result = new QLabel(this);
  Result->setObjectName(QStringLiteral("QaResult"));
  Result->setWordWrap(true);
  Result->setTextInteractionFlags(Qt::TextSelectableByMouse);
  right->addWidget(Result);
  auto* fitButtons = new QHBoxLayout;
  FitButton = new QPushButton(Ui::tr("あてはめる"), this);
  FitButton->setObjectName(QStringLiteral("QaFit"));
  UseButton = new QPushButton(Ui::tr("あてはめた管球を使う"), this);
  UseButton->setObjectName(QStringLiteral("QaUseFitted"));
  // Stays off until a fit succeeds and a conditions form exists to receive it.
  UseButton->setEnabled(false);
  QPushButton* close = new QPushButton(Ui::tr("閉じる"), this);
  close->setObjectName(QStringLiteral("QaClose"));
  for (QPushButton* b : {FitButton, UseButton, close}) fitButtons->addWidget(b);
  right->addLayout(fitButtons);
  connect(FitButton, &QPushButton::clicked, this, &QaMeasurementsWindow::Fit);
  connect(UseButton, &QPushButton::clicked, this, [this] { UseFittedTube(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  resize(1100, 720);

  // The engine's reading of the folder's table beside the model's, as the live window reads them.
  try {
    // The tables are read into a fresh object and moved in only on success, so conditionTables_ is
    // either complete or null, and when it is null fitting stays disabled for the life of the
    // window.
    auto read = std::make_unique<ConditionTables>();
    ReadConditionTables(*read, kAttenuationTableFile);
    conditionTables_ = std::move(read);
  } catch (const std::exception& error) {
    FitButton->setEnabled(false);
    Result->setText(Ui::tr("減弱係数の表を読めないので、あてはめられません:\n%1").arg(Q(error.what())));
  }

  // What the folder holds now; a damaged file is named and the entries start afresh.
  MeasurementsEntry start;
  // Today's date is the default; it is replaced along with everything else when the folder's
  // measurements read. When the read returns nothing or throws, the entries start blank with that
  // date.
  start.date = S(QDate::currentDate().toString(Qt::ISODate));
  try {
    if (const std::optional<QaMeasurements> m = ReadQaMeasurements(kQaMeasurementsFile)) start = EntryOf(*m);
  } catch (const std::exception& error) {
    Result->setText(
        Ui::tr("今の測定ファイルは使えません（保存すると置き換えます）:\n%1").arg(Q(error.what())));
  }
  ShowEntry(start);
}

MeasurementsEntry QaMeasurementsWindow::Entry() const {
  MeasurementsEntry e;
  e.date = S(DateBox->text());
  e.instrument = S(InstrumentBox->text());
  e.note = S(NoteBox->text());
  e.hvls = RowsOf(tables_[0]);
  e.outputs = RowsOf(tables_[1]);
  e.heelPoints = RowsOf(tables_[2]);
  e.heelKv = S(HeelKvBox->text());
  e.heelDistanceCm = S(HeelDistanceBox->text());
  e.heelUncertainty = S(HeelUncertaintyBox->text());
  e.heelNormalised = HeelNormalisedBox->isChecked();
  return e;
}

void QaMeasurementsWindow::ShowEntry(const MeasurementsEntry& e) {
  DateBox->setText(Q(e.date));
  InstrumentBox->setText(Q(e.instrument));
  NoteBox->setText(Q(e.note));
  ShowRows(tables_[0], e.hvls, kStartRows[0]);
  ShowRows(tables_[1], e.outputs, kStartRows[1]);
  ShowRows(tables_[2], e.heelPoints, kStartRows[2]);
  HeelKvBox->setText(Q(e.heelKv));
  HeelDistanceBox->setText(
      Q(e.heelDistanceCm.empty() ? FormatShortest(kReferenceDistanceCm) : e.heelDistanceCm));
  HeelUncertaintyBox->setText(
      Q(e.heelUncertainty.empty() ? FormatShortest(kDefaultHeelUncertaintyPercent) : e.heelUncertainty));
  HeelNormalisedBox->setChecked(e.heelNormalised);
}

bool QaMeasurementsWindow::Checked(QaMeasurements& measurements) {
  const MeasurementsCheck check = CheckEntry(Entry());
  if (check.measurements) {
    measurements = *check.measurements;
    return true;
  }
  toolkit::ShowError(
      this, Ui::tr("受け付けられない測定があります:\n%1\n\n何も書き込んでいません。").arg(Q(check.problem)));
  // Tables 0 to 2 switch to their tab. A row of zero or more selects that row's first cell, and a
  // negative row focuses the heel kV box. Any other table index focuses the date box.
  if (check.table < 3) {
    Pages->setCurrentIndex(check.table);
    if (check.row >= 0) {
      tables_[check.table]->setCurrentCell(check.row, 0);
      tables_[check.table]->setFocus();
    } else {
      HeelKvBox->setFocus();
    }
  } else {
    DateBox->setFocus();
  }
  return false;
}

bool QaMeasurementsWindow::PasteText(const QString& text, const QString& sourceName) {
  // The target is the tab shown now; each table takes at least two columns and at most its own
  // column count.
  const int t = Pages->currentIndex();
  try {
    const auto rows = PastedRows(S(text), S(sourceName), kMinPastedColumns[t], kColumns[t]);
    if (rows.empty()) {
      toolkit::ShowError(this, Ui::tr("%1 に数の行がありません。").arg(sourceName));
      return false;
    }
    // Reached only after the whole text has parsed, so a refused paste leaves the table as it was;
    // an accepted one replaces all of its contents.
    ShowRows(tables_[t], rows, kStartRows[t]);
  } catch (const std::exception& error) {
    toolkit::ShowError(this, Ui::tr("貼り付けられません:\n%1\n\n表はそのままです。").arg(Q(error.what())));
    return false;
  }
  return true;
}

void QaMeasurementsWindow::Import() {
  const QString path = QFileDialog::getOpenFileName(this, Ui::tr("CSV を読み込む"), QString(),
                                                    Ui::tr("CSV (*.csv *.txt *.tsv);;すべてのファイル (*)"));
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    toolkit::ShowError(this, Ui::tr("%1 を開けません: %2").arg(path, file.errorString()));
    return;
  }
  // The file is read as UTF-8, and messages name it by its file name alone, without the path.
  PasteText(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

bool QaMeasurementsWindow::Save() {
  QaMeasurements m;
  if (!Checked(m)) return false;
  try {
    WriteQaMeasurements(kQaMeasurementsFile, m);
  } catch (const std::exception& error) {
    toolkit::ShowError(this, Ui::tr("測定を保存できませんでした:\n%1").arg(Q(error.what())));
    return false;
  }
  return true;
}

bool QaMeasurementsWindow::Fit() {
  QaMeasurements m;
  // conditionTables_ is null only when its read failed in the constructor, which also turned the
  // button off, so this returns without a message.
  if (!Checked(m) || !conditionTables_) return false;
  if (m.hvls.empty() && m.outputs.empty() && !m.heel) {
    toolkit::ShowError(this, Ui::tr("あてはめる測定がありません。"));
    return false;
  }
  try {
    // The conditions form's defaults without one.
    FieldConditions typed = conditions_ ? ReadTypedConditions(*conditions_) : FieldConditions{};
    // With the folder's model, as its results are computed; a damaged choice is refused by name.
    typed.model = ReadModelChoice();
    // FitTube and Plot both run before fit_ and fitted_ change, so when either throws, the
    // previous fit and its measurements stay paired for UseFittedTube.
    const TubeFit fit = FitTube(*conditionTables_, m, typed);
    Plot(m, fit);
    fit_ = fit;
    fitted_ = m;
  } catch (const std::exception& error) {
    toolkit::ShowError(this, Ui::tr("あてはめられません:\n%1").arg(Q(error.what())));
    return false;
  }
  // Built from the stored fit: its summary, then the output calibration when outputs were fitted,
  // the spectrum model used, and the agreement.
  QString words = Q(FitInWords(*fit_));
  if (fit_->output)
    words += Ui::tr("\n出力の校正係数 %1（出力 %2 件のばらつき %3 %）")
                 .arg(Q(ValueWithUncertainty(fit_->output->scale, fit_->output->scaleUncertainty)))
                 .arg(fit_->output->rows.size())
                 .arg(Q(FormatPattern(fit_->output->spreadPercent, "0.0")));
  words +=
      "\n" + Ui::tr("スペクトルモデル %1であてはめました。").arg(Q(ModelDescription(fit_->nominal.model)));
  // How far the measurements agree with the fitted model, and whose uncertainty the scatter enlarged.
  words += "\n" + Q(FitAgreementWords(*fit_));
  Result->setText(words);
  // Applying the fit needs a conditions form; without one the result is shown but cannot be used.
  UseButton->setEnabled(conditions_ != nullptr);
  return true;
}

void QaMeasurementsWindow::Plot(const QaMeasurements& m, const TubeFit& fit) {
  const FitCurves curves = CurvesOf(*conditionTables_, fit, m);
  const QString fitted = Ui::tr("あてはめたモデル"), nominal = Ui::tr("入力どおりのモデル"),
                measured = Ui::tr("測定");
  if (!fit.hvls.empty()) {
    // Measured points and residuals both take each row's uncertainty as their error bars; the
    // residual series has no label, so it gets no legend row.
    QaFitPlot::Series points{{}, {}, {}, kMeasured, true, measured}, residuals{{}, {}, {}, kFitted, true, {}};
    for (const HvlFitRow& r : fit.hvls) {
      points.x.push_back(r.kv);
      points.y.push_back(r.measuredMm);
      points.error.push_back(r.uncertaintyMm);
      residuals.x.push_back(r.kv);
      residuals.y.push_back(r.residualMm);
      residuals.error.push_back(r.uncertaintyMm);
    }
    HvlPlot->SetPlot(Ui::tr("管電圧 kV"), Ui::tr("HVL1 mm Al"),
                     {{curves.hvlNominal.x, curves.hvlNominal.y, {}, kNominal, false, nominal},
                      {curves.hvlFitted.x, curves.hvlFitted.y, {}, kFitted, false, fitted},
                      points},
                     {residuals});
  } else {
    // A fit with no HVL rows blanks this plot rather than leaving an earlier one.
    HvlPlot->Clear();
  }
  if (!fit.heel.empty()) {
    QaFitPlot::Series points{{}, {}, {}, kMeasured, true, measured}, residuals{{}, {}, {}, kFitted, true, {}};
    for (const HeelFitRow& r : fit.heel) {
      points.x.push_back(r.positionCm);
      points.y.push_back(r.measured);
      points.error.push_back(r.uncertainty);
      residuals.x.push_back(r.positionCm);
      residuals.y.push_back(r.residual);
      residuals.error.push_back(r.uncertainty);
    }
    HeelPlot->SetPlot(Ui::tr("位置 cm（陽極側が正）"), Ui::tr("相対空気カーマ"),
                      {{curves.heelNominal.x, curves.heelNominal.y, {}, kNominal, false, nominal},
                       {curves.heelFitted.x, curves.heelFitted.y, {}, kFitted, false, fitted},
                       points},
                      {residuals});
  } else {
    HeelPlot->Clear();
  }
}

bool QaMeasurementsWindow::UseFittedTube(bool ask) {
  if (!fit_ || !conditions_) return false;
  // The values are formatted once, and the same strings go into the question and the boxes, so
  // what is confirmed is exactly what is written: two decimals for mm Al, one for degrees.
  const FieldConditions tube = fit_->TubeForTheBoxes(0);
  const QString inherent = Q(FormatPattern(tube.inherentMm, "0.00"));
  const QString angle = Q(FormatPattern(tube.angleDegrees, "0.0"));
  const QString question =
      fit_->output ? Ui::tr(
                         "条件の固有ろ過を %1 mm Al、ターゲット角度を %2° にします。\n"
                         "作業フォルダの管球出力の校正を、あてはめた値（QA 測定 %3）で置き換えます。\n"
                         "よろしいですか。")
                         .arg(inherent, angle, Q(fitted_.date))
                   : Ui::tr("条件の固有ろ過を %1 mm Al、ターゲット角度を %2° にします。\nよろしいですか。")
                         .arg(inherent, angle);
  if (ask) {
    QMessageBox box(QMessageBox::Question, Ui::tr("あてはめた管球を使う"), question,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default button, so pressing Enter does not apply the fit.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok) return false;
  }
  // The calibration is written first: when it cannot be, the boxes stay as they were.
  if (fit_->output) {
    try {
      WriteTubeCalibration(kTubeCalibrationFile, FittedCalibration(*fit_, fitted_, conditionTables_->model));
      // Stays true once set, even if a later attempt fails, so the registry is told when the
      // dialog closes.
      calibrationWritten_ = true;
    } catch (const std::exception& error) {
      toolkit::ShowError(
          this, Ui::tr("校正を保存できませんでした:\n%1\n\n条件はそのままです。").arg(Q(error.what())));
      return false;
    }
  }
  conditions_->SetText(kInherentBox, S(inherent));
  conditions_->SetText(kAngleBox, S(angle));
  conditions_->RefreshBeamAxisReadout();
  return true;
}

void AddQaMeasurementsEntry(toolkit::FormWindow& form, QMenu* fileMenu, FormRegistry& registry) {
  QAction* entry = fileMenu->addAction(QString());
  toolkit::SetCaption(entry, Ui::Ja("QA 測定とあてはめ…"));
  entry->setObjectName(QStringLiteral("QaMeasurementsAction"));
  // registry is captured by reference and must stay alive while the action can fire; the
  // connection ends when form is destroyed.
  QObject::connect(entry, &QAction::triggered, &form, [&form, &registry] {
    // The conditions form is passed only if it already exists, so the window may get null and then
    // cannot apply a fit. The dialog runs modally on the stack.
    QaMeasurementsWindow window(&form, registry.ConditionsIfCreated());
    window.exec();
    // Read after exec returns, while the window still exists, so the registry learns of a replaced
    // calibration.
    if (window.CalibrationWritten()) registry.CalibrationChanged();
  });
}

}  // namespace orvane
