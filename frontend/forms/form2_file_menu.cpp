// Form2's "ファイル(&F)" menu: the spectrum graph as a picture, the loaded results as CSV, the report.
#include <QKeySequence>
#include <QMenu>

#include "export_commands.h"
#include "form1.h"
#include "form2.h"
#include "form_registry.h"
#include "number_text.h"
#include "translation.h"

namespace orvane {

namespace {

// Each entry is made with an empty text and gets its caption through toolkit::SetCaption. Its
// object name is a fixed Latin-1 name that does not change with the caption, and `enabled` sets
// its starting state.
QAction* NewAction(QMenu* menu, const char* name, const QString& caption, bool enabled) {
  QAction* action = menu->addAction(QString());
  toolkit::SetCaption(action, caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(enabled);
  return action;
}

}  // namespace

// The menu is built top to bottom. The two picture entries are enabled from the start; the three
// data exports and the report start disabled until UpdateFileMenu finds results loaded. FileMenu
// must already exist, since every entry is added to it.
void Form2::BuildFileMenu() {
  SavePictureAction =
      NewAction(FileMenu, "SaveSpectrumPicture", Ui::Ja("スペクトルのグラフを保存 PNG(&S)..."), true);
  SavePictureAction->setShortcut(QKeySequence::Save);
  connect(SavePictureAction, &QAction::triggered, this, [this] {
    RunParametersOf<double> shown;  // the conditions the boxes show now, as the graph's last curve
    shown.tubeVoltage = ReadLeadingNumber(Text(kVoltageBox));
    shown.targetAngle = ReadLeadingNumber(Text(kAngleBox));
    // Only the graph's contents rectangle is grabbed, so the frame is left out. The proposed file
    // name uses the voltage and angle read from the boxes at the moment of saving, not when the
    // curve was drawn.
    SavePicture(this, Picture3->grab(Picture3->contentsRect()).toImage(),
                ProposedPath(QStringLiteral("spectrum"), shown, "png"));
  });
  CopyPictureAction =
      NewAction(FileMenu, "CopySpectrumPicture", Ui::Ja("スペクトルのグラフをコピー(&C)"), true);
  CopyPictureAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  connect(CopyPictureAction, &QAction::triggered, this,
          [this] { CopyPicture(Picture3->grab(Picture3->contentsRect()).toImage()); });

  FileMenu->addSeparator();
  struct DataEntry {
    const char* name;
    const char* caption;
  };
  static const DataEntry kData[3] = {
      {"ExportFieldData", Ui::Ja("照射野全体のデータを書き出す CSV(&E)...")},
      {"ExportProfileData", Ui::Ja("プロファイルのデータを書き出す CSV(&P)...")},
      {"ExportSpectraData", Ui::Ja("スペクトルのデータを書き出す CSV(&D)...")},
  };
  // Entry c is exported as DataChoice c, so the order of kData must be the order of the choices.
  for (int c = 0; c < 3; ++c) {
    ExportDataAction[c] = NewAction(FileMenu, kData[c].name, QString::fromUtf8(kData[c].caption), false);
    const auto choice = static_cast<DataChoice>(c);
    connect(ExportDataAction[c], &QAction::triggered, this,
            [this, choice] { ExportData(this, registry_.module, choice); });
  }
  // Only the first export, the whole field, gets a shortcut.
  ExportDataAction[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

  FileMenu->addSeparator();
  SaveReportAction = NewAction(FileMenu, "SaveReport", Ui::Ja("レポートを保存 PDF(&R)..."), false);
  SaveReportAction->setShortcut(QKeySequence::Print);
  connect(SaveReportAction, &QAction::triggered, this, [this] {
    const Form1* form1 = registry_.DistributionIfCreated();
    // If the distribution form was never created, the report uses air kerma; otherwise it uses
    // that form's chosen quantity.
    SaveReport(this, registry_.module, form1 ? form1->ReportQuantity() : Quantity::AirKerma);
  });
  // Enabling is worked out again each time the menu opens, so results loaded elsewhere show up
  // without this form being told.
  connect(FileMenu, &QMenu::aboutToShow, this, &Form2::UpdateFileMenu);
}

// The three exports and the report follow the module's ResultsLoaded flag together; the picture
// entries are left alone here.
void Form2::UpdateFileMenu() {
  const bool loaded = registry_.module.ResultsLoaded;
  for (QAction* action : ExportDataAction) action->setEnabled(loaded);
  SaveReportAction->setEnabled(loaded);
}

}  // namespace orvane
