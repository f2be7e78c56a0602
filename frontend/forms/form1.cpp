/*
 * Builds the distribution form. The constructor lays out the controls, creates the menus and wires
 * the option buttons, the command buttons and the mouse signals of the profile (Picture1) and
 * image (Picture2) surfaces to their handlers. The file menu is created before any entry is added,
 * because BuildFileMenu and the working-folder, calibration and QA entries all add to it. The
 * model of the loaded results is shown in a status-bar label that is created on first use and
 * shown again whenever the language changes.
 */
#include "form1.h"

#include <QEvent>
#include <QLabel>

#include "calibration_dialog.h"
#include "field_map.h"
#include "folder_menu.h"
#include "form4.h"
#include "form_registry.h"
#include "help_menu.h"
#include "layout_font.h"
#include "live_menu.h"
#include "model_choice.h"
#include "pictures.h"
#include "qa_measurements_window.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

Form1::Form1(FormRegistry& registry)
    : FormWindow("Form1", QStringLiteral("   Display the calculated distribution "), 20415, 11145,
                 FrameStyle::FixedDialog, LayoutFont("Times New Roman", 14.25)),
      registry_(registry) {
  setWindowIcon(SmileyIcon());
  BuildLayout();
  // FileMenu must exist before BuildFileMenu and the three Add… calls below;
  // AddWorkingFolderEntries inserts its entries ahead of the menu's first action, so they end up
  // at the top.
  FileMenu = AddMenu(Ui::Ja("ファイル(&F)"));
  LiveAction = AddViewMenu(*this, registry_);
  AddHelpMenu(*this);
  connect(Option1, &QRadioButton::clicked, this, &Form1::OptionClick);
  connect(Option2, &QRadioButton::clicked, this, &Form1::OptionClick);
  connect(Option3, &QRadioButton::clicked, this, &Form1::OptionClick);
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4Click);
  connect(Picture1, &DrawingSurface::MouseMove, this, &Form1::ProfileMouseMove);
  connect(Picture2, &DrawingSurface::MouseMove, this, &Form1::ImageMouseMove);
  connect(Picture2, &DrawingSurface::MouseDown, this, &Form1::ImageMouseDown);
  BuildFileMenu();
  BuildViewMenu();
  AddWorkingFolderEntries(*this, FileMenu, registry_);
  AddCalibrationEntry(*this, FileMenu, registry_);
  AddQaMeasurementsEntry(*this, FileMenu, registry_);
}

// The legend is painted once; nothing clears Picture7 again.
void Form1::Load() { PaintLegend(); }

void Form1::PaintLegend() { PaintFieldLegend(*Picture7); }

// Choosing a quantity only readies "描 画"; what is shown and read out stays until it is pressed.
void Form1::OptionClick() {
  // The three option buttons and the µGy/mAs action form a single choice of four, so choosing an
  // option button unchecks the action.
  AbsoluteKermaAction->setChecked(false);
  Command1->setFocus();
}

// Exit: Form1 and the notice are hidden and kept; Form2 is in front again.
void Form1::Command2Click() {
  hide();
  // NoticeIfCreated avoids creating the notice just to hide it.
  if (Form4* notice = registry_.NoticeIfCreated()) notice->hide();
}

// "備 考": the notice, not modal.
void Form1::Command4Click() { registry_.Notice().ShowForm(); }

void Form1::ShowResultModel() {
  const Module1& module = registry_.module;
  if (!module.ResultsLoaded) return;
  QLabel* label = findChild<QLabel*>(QStringLiteral("ResultModel"));
  // The label is created on the first call and found again by its object name afterwards, so
  // repeated calls only change its text.
  if (!label) {
    label = new QLabel(StatusBar());
    label->setObjectName(QStringLiteral("ResultModel"));
    StatusBar()->addWidget(label);
  }
  label->setText(Ui::tr("計算結果のスペクトルモデル: %1")
                     .arg(QString::fromStdString(ModelDescription(module.Results.model))));
  FitBars();
}

void Form1::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  // The label is shown again only if it already exists, so a language change before any results
  // are loaded adds no label.
  if (event->type() == QEvent::LanguageChange && findChild<QLabel*>(QStringLiteral("ResultModel")))
    ShowResultModel();
}

}  // namespace orvane
