/*
 * Runs the dialog that records the tube's output calibration in the working folder: its boxes are
 * edited together, a preview follows each edit, a chooser offers typical figures, and the
 * calibration can be saved or cleared. Each keystroke goes through AfterEdit, which may rewrite
 * other boxes and the typical flag, and then Recompute checks the entry under the folder's model
 * choice. On opening, the boxes start from the saved calibration, or else from the conditions
 * form, and a measured calibration locks the typical figures out. The dialog accepts only after
 * Save or Clear succeeds, and only then does AddCalibrationEntry tell the registry.
 */
#include "calibration_dialog.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "form2.h"
#include "form_registry.h"
#include "message.h"
#include "model_choice.h"
#include "number_text.h"
#include "translation.h"
#include "tube_calibration.h"
#include "working_folder.h"

namespace orvane {

namespace {

// Indexed by CalibrationBox, so the order must follow that enumeration; the names are the widgets'
// object names.
const char* const kBoxNames[kCalibrationBoxes] = {
    "CalibrationOutput",  "CalibrationDistance", "CalibrationKv",   "CalibrationAngle", "CalibrationInherent",
    "CalibrationAddedAl", "CalibrationAddedCu",  "CalibrationDate", "CalibrationNote"};

QString Q(std::string_view text) {
  // Built from the data pointer and the explicit length, so the view need not end in a null
  // character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TypicalRowText(const TypicalOutput& row) {
  // The aluminium is always kTypicalInherentMm, not a value of the row; copper appears only when
  // the row has some.
  const QString aluminium = QStringLiteral("%1 mm Al").arg(Q(FormatShortest(kTypicalInherentMm)));
  const QString filtration =
      row.copperMm > 0 ? QStringLiteral("%1 + %2 mm Cu").arg(aluminium, Q(FormatShortest(row.copperMm)))
                       : aluminium;
  return QStringLiteral("%1 kV, %2°, %3: %4 µGy/mAs")
      .arg(Q(FormatShortest(row.kv)), Q(FormatShortest(row.angleDegrees)), filtration,
           Q(FormatPattern(row.outputUGyPerMas, "0.00")));
}

// The typical figure nearest the form's conditions: its angle, with copper when the form has some,
// then the nearest voltage.
int NearestTypical(const std::vector<TypicalOutput>& rows, const ConditionTexts& form) {
  const double kv = ReadLeadingNumber(form.Text(kVoltageBox));
  const double angle = ReadLeadingNumber(form.Text(kAngleBox));
  const bool copper = ReadLeadingNumber(form.Text(kAddedCuBox)) > 0;
  int best = 0;
  double bestScore = INFINITY;
  for (size_t r = 0; r < rows.size(); ++r) {
    // A copper mismatch (1e6) outweighs any angle gap below 1000 degrees, and each degree (1000)
    // outweighs a kV gap below 1000. For a form at 12°, 80 kV and no copper, a row at 12° and 70
    // kV scores 10, while one at 10° and 80 kV scores 2000.
    const double score = std::fabs(rows[r].angleDegrees - angle) * 1000 +
                         ((rows[r].copperMm > 0) != copper ? 1e6 : 0) + std::fabs(rows[r].kv - kv);
    // Strict comparison: among equal scores the first row wins.
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(r);
    }
  }
  return best;
}

}  // namespace

CalibrationDialog::CalibrationDialog(QWidget* parent, const ModelTable& table,
                                     const ConditionTexts& formConditions)
    : QDialog(parent), table_(table), formConditions_(formConditions) {
  setObjectName(QStringLiteral("CalibrationDialog"));
  setWindowTitle(Ui::tr("管球出力の校正"));

  auto* layout = new QVBoxLayout(this);
  auto* intro =
      new QLabel(Ui::tr("ビーム軸上で測った空気カーマ（µGy/mAs）と、測ったときの距離と条件を入れてください。"
                        "ほかの条件の出力はこの 1 回の測定から計算します。"),
                 this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* form = new QFormLayout;
  for (int b = 0; b < kCalibrationBoxes; ++b) {
    Box[b] = new QLineEdit(this);
    Box[b]->setObjectName(QString::fromLatin1(kBoxNames[b]));
    form->addRow(Q(CalibrationBoxName(static_cast<CalibrationBox>(b))), Box[b]);
    // textEdited fires only on typing, never on setText, so the rewrites below and ShowEntry do
    // not call this again.
    connect(Box[b], &QLineEdit::textEdited, this, [this, b](const QString& text) {
      // Entry() already holds the new text of box b; AfterEdit returns every box and the typical
      // flag as they should now be.
      const CalibrationEntry edited = AfterEdit(Entry(), static_cast<CalibrationBox>(b), text.toStdString());
      for (int other = 0; other < kCalibrationBoxes; ++other)  // the box typed in keeps its cursor
        if (other != b && Box[other]->text() != Q(edited.text[other]))
          Box[other]->setText(Q(edited.text[other]));
      typical_ = edited.typical;
      Recompute();
    });
  }
  Box[static_cast<int>(CalibrationBox::Date)]->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
  layout->addLayout(form);
  TypicalMark = new QLabel(this);
  TypicalMark->setObjectName(QStringLiteral("TypicalMark"));
  TypicalMark->setStyleSheet(QStringLiteral("color: #a05000; font-weight: bold"));
  layout->addWidget(TypicalMark);
  Result = new QLabel(this);
  Result->setObjectName(QStringLiteral("CalibrationResult"));
  Result->setWordWrap(true);
  // Three lines are reserved, so the dialog does not jump as the preview grows and shrinks.
  Result->setMinimumHeight(Result->fontMetrics().lineSpacing() * 3);
  // The preview and the messages wrap within the dialog's width and never widen it.
  for (QLabel* label : {TypicalMark, Result}) {
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  layout->addWidget(Result);

  auto* typical = new QGroupBox(
      Ui::tr("測定値がないとき: 代表値（SpekPy 2.5.3 の計算値、この管球の実測ではありません）"), this);
  typical->setObjectName(QStringLiteral("TypicalGroup"));
  auto* typicalRow = new QHBoxLayout(typical);
  TypicalChoice = new QComboBox(typical);
  TypicalChoice->setObjectName(QStringLiteral("TypicalChoice"));
  TypicalChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  TypicalChoice->setMinimumContentsLength(24);
  UseTypicalButton = new QPushButton(Ui::tr("この代表値を使う"), typical);
  UseTypicalButton->setObjectName(QStringLiteral("UseTypical"));
  typicalRow->addWidget(TypicalChoice, 1);
  typicalRow->addWidget(UseTypicalButton);
  layout->addWidget(typical);
  TypicalBlocked = new QLabel(this);
  TypicalBlocked->setObjectName(QStringLiteral("TypicalBlocked"));
  TypicalBlocked->setWordWrap(true);
  TypicalBlocked->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  TypicalBlocked->setStyleSheet(QStringLiteral("color: #a05000"));
  TypicalBlocked->hide();
  layout->addWidget(TypicalBlocked);
  connect(UseTypicalButton, &QPushButton::clicked, this,
          [this] { UseTypical(TypicalChoice->currentIndex()); });

  auto* buttons = new QDialogButtonBox(this);
  SaveButton = buttons->addButton(Ui::tr("保存"), QDialogButtonBox::AcceptRole);
  SaveButton->setObjectName(QStringLiteral("SaveCalibration"));
  ClearButton = buttons->addButton(Ui::tr("校正を消去…"), QDialogButtonBox::DestructiveRole);
  ClearButton->setObjectName(QStringLiteral("ClearCalibration"));
  QPushButton* close = buttons->addButton(Ui::tr("閉じる"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("CloseCalibration"));
  layout->addWidget(buttons);
  // Save and Clear accept only on success, so the caller's CalibrationChanged runs only after the
  // file has been written or removed.
  connect(SaveButton, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  connect(ClearButton, &QPushButton::clicked, this, [this] {
    if (Clear()) accept();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // What the folder holds now; a damaged file is named and the boxes start afresh.
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  // Kept when the folder has no calibration file or an unreadable one: the form's conditions with
  // today's date.
  CalibrationEntry start = NewEntry(formConditions_, today.toStdString());
  bool measured = false;
  QString damaged;
  try {
    // No value means there is no file; a throw means a file exists that cannot be used.
    if (const std::optional<TubeCalibration> c = ReadTubeCalibration(kTubeCalibrationFile)) {
      start = EntryOf(*c);
      // A saved typical figure does not count as measured, so another typical figure may replace
      // it.
      measured = !c->typical;
    }
  } catch (const std::exception& error) {
    damaged = Q(error.what());
  }
  // Enabled by the file's existence alone, so a damaged file can still be cleared.
  ClearButton->setEnabled(QFileInfo::exists(QString::fromLatin1(kTubeCalibrationFile)));

  const QString typicalTable = TypicalOutputTable();
  QString typicalProblem;
  // An empty path means the typical table was not found.
  if (typicalTable.isEmpty()) {
    typicalProblem = Ui::tr("代表値の表 %1 が見つかりません").arg(QString::fromLatin1(kTypicalOutputFile));
  } else {
    try {
      typicalRows_ = ReadTypicalOutputs(typicalTable.toStdString());
    } catch (const std::exception& error) {
      typicalProblem = Ui::tr("代表値の表を読めません: %1").arg(Q(error.what()));
    }
  }
  for (const TypicalOutput& row : typicalRows_) TypicalChoice->addItem(TypicalRowText(row));
  if (!typicalRows_.empty()) TypicalChoice->setCurrentIndex(NearestTypical(typicalRows_, formConditions_));
  if (!typicalProblem.isEmpty()) {
    // The problem is shown as the chooser's only item, and the disabled group says why there is
    // nothing to choose.
    TypicalChoice->addItem(typicalProblem);
    typical->setEnabled(false);
  } else if (measured) {
    // A measurement of this tube is not to be replaced by a typical figure by mistake; the way to do it
    // on purpose is said under the greyed figures, not only in a tip.
    typical->setEnabled(false);
    TypicalBlocked->setText(
        Ui::tr("この管球の測定値があります。代表値を使うには、先に校正を消去してください。"));
    TypicalBlocked->show();
  }
  // Sets typical_ and runs Recompute for the first preview.
  ShowEntry(start);
  // Set after ShowEntry, so it replaces the preview Recompute just wrote.
  if (!damaged.isEmpty())
    Result->setText(Ui::tr("今の校正ファイルは使えません（保存すると置き換えます）:\n%1").arg(damaged));
}

CalibrationEntry CalibrationDialog::Entry() const {
  CalibrationEntry e;
  for (int b = 0; b < kCalibrationBoxes; ++b) e.text[b] = Box[b]->text().toStdString();
  e.typical = typical_;
  return e;
}

void CalibrationDialog::ShowEntry(const CalibrationEntry& entry) {
  // setText does not fire textEdited, so these texts are taken as they are, without AfterEdit.
  for (int b = 0; b < kCalibrationBoxes; ++b) Box[b]->setText(Q(entry.text[b]));
  typical_ = entry.typical;
  Recompute();
}

void CalibrationDialog::Recompute() {
  TypicalMark->setText(typical_ ? Ui::tr("代表値、実測ではありません") : QString());
  EmissionModel model = EmissionModel::kTucker;
  try {
    model = ReadModelChoice();  // the output is shown as the folder's results will give it
  } catch (const std::exception& error) {
    Result->setStyleSheet(QStringLiteral("color: #c00000"));
    Result->setText(Q(error.what()));
    return;
  }
  // The preview turns red whenever the entry would not yield a calibration.
  const bool sound = CheckEntry(Entry(), table_, model).calibration.has_value();
  Result->setStyleSheet(sound ? QString() : QStringLiteral("color: #c00000"));
  Result->setText(Q(EntryResultText(Entry(), formConditions_, table_, model)));
}

void CalibrationDialog::UseTypical(int row) {
  if (row < 0 || row >= static_cast<int>(typicalRows_.size())) return;
  ShowEntry(EntryOf(
      TypicalCalibration(typicalRows_[row], QDate::currentDate().toString(Qt::ISODate).toStdString())));
}

bool CalibrationDialog::Save() {
  // Checked again at save time rather than trusting the last preview; here CheckEntry gets no
  // model argument.
  const EntryCheck check = CheckEntry(Entry(), table_);
  if (!check.calibration) {
    toolkit::ShowError(this,
                       Ui::tr("校正を保存できません:\n%1\n\n何も書き込んでいません。").arg(Q(check.problem)));
    // Focus goes to the box the check names as the cause.
    Box[static_cast<int>(check.box)]->setFocus();
    return false;
  }
  if (!check.warning.empty()) {
    QMessageBox ask(QMessageBox::Question, Ui::tr("管球出力の校正"),
                    Ui::tr("%1\n\nこのまま保存しますか。").arg(Q(check.warning)),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default, so pressing Enter does not save past the warning.
    ask.setDefaultButton(QMessageBox::Cancel);
    if (ask.exec() != QMessageBox::Ok) {
      Box[static_cast<int>(CalibrationBox::Output)]->setFocus();
      return false;
    }
  }
  try {
    // Written only after the check and any confirmation; a failure keeps the dialog open with the
    // boxes intact.
    WriteTubeCalibration(kTubeCalibrationFile, *check.calibration);
  } catch (const std::exception& error) {
    toolkit::ShowError(this, Ui::tr("校正を保存できませんでした:\n%1").arg(Q(error.what())));
    return false;
  }
  return true;
}

bool CalibrationDialog::Clear() {
  // A relative name, resolved against the current folder, which is the working folder that main
  // set.
  const QString file = QString::fromLatin1(kTubeCalibrationFile);
  QMessageBox ask(QMessageBox::Question, Ui::tr("管球出力の校正"),
                  Ui::tr("作業フォルダの校正「%1」を消去します。出力（µGy/"
                         "mAs）はどこにも表示されなくなります。よろしいですか。")
                      .arg(file),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  ask.setDefaultButton(QMessageBox::Cancel);
  if (ask.exec() != QMessageBox::Ok) return false;
  // A file that is already gone counts as cleared, so the dialog still accepts and the registry is
  // told.
  if (QFileInfo::exists(file) && !QFile::remove(file)) {
    toolkit::ShowError(
        this,
        Ui::tr("校正「%1」を消去できませんでした。作業フォルダに書き込めるか確かめてください。").arg(file));
    return false;
  }
  return true;
}

void AddCalibrationEntry(toolkit::FormWindow& form, QMenu* fileMenu, FormRegistry& registry) {
  fileMenu->addSeparator();
  QAction* entry = fileMenu->addAction(QString());
  toolkit::SetCaption(entry, Ui::Ja("管球出力の校正…"));
  entry->setObjectName(QStringLiteral("CalibrationAction"));
  // form and registry are captured by reference; form is also the connection's context, so the
  // action dies with it, but registry must outlive form.
  QObject::connect(entry, &QAction::triggered, &form, [&form, &registry] {
    // Without the conditions form the dialog gets empty condition texts.
    Form2* conditions = registry.ConditionsIfCreated();
    ConditionTexts boxes;
    if (conditions)
      boxes = ConditionTexts(conditions->Text(kVoltageBox), conditions->Text(kAngleBox),
                             conditions->Text(kInherentBox), conditions->Text(kAddedAlBox),
                             conditions->Text(kAddedCuBox));
    // Modal, so the calibration file is not changed elsewhere while it is open.
    CalibrationDialog dialog(&form, registry.module.Table, boxes);
    if (dialog.exec() != QDialog::Accepted) return;
    registry.CalibrationChanged();  // every open window follows the new calibration at once
  });
}

}  // namespace orvane
