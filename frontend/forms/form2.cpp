#include "form2.h"

#include <QCloseEvent>
#include <QDir>
#include <exception>

#include "calibration_dialog.h"
#include "condition_texts.h"
#include "file_error.h"
#include "folder_menu.h"
#include "form2_spectrum_graph.h"
#include "form_registry.h"
#include "help_menu.h"
#include "layout_font.h"
#include "live_menu.h"
#include "message.h"
#include "model_choice.h"
#include "pictures.h"
#include "qa_measurements_window.h"
#include "result_export.h"
#include "result_loading.h"
#include "run_lock.h"
#include "translation.h"
#include "tube_output.h"

namespace orvane {

using namespace toolkit;

namespace {

const char* const kWaitMessage =
    QT_TRANSLATE_NOOP("orvane::Ui", "  ***  計算が終わるまで、そのままお待ちください");

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

// The title the form was drawn with names Tucker's model; another model is named in its place.
const char* const kTuckerTitle = "   X-ray spectrum by Tucker's formula";

QString TitleFor(EmissionModel model) {
  if (model == EmissionModel::kTucker) return QString::fromLatin1(kTuckerTitle);
  return Ui::tr("   %1によるＸ線スペクトル").arg(QString::fromStdString(ModelDescription(model)));
}

}  // namespace

Form2::Form2(FormRegistry& registry)
    : FormWindow("Form2", QString::fromLatin1(kTuckerTitle), 16485, 7095, FrameStyle::FixedSingle,
                 LayoutFont("Times New Roman", 9.75)),
      registry_(registry) {
  setWindowIcon(SmileyIcon());
  BuildLayout();
  FileMenu = AddMenu(Ui::Ja("ファイル(&F)"));
  LiveAction = AddViewMenu(*this, registry_);
  AddHelpMenu(*this);
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2Click);
  connect(Command3, &QPushButton::clicked, this, &Form2::Command3Click);
  connect(Command4, &QPushButton::clicked, this, &Form2::Command4Click);
  connect(Command6, &QPushButton::clicked, this, &Form2::Command6Click);
  BuildFileMenu();
  AddWorkingFolderEntries(*this, FileMenu, registry_);
  AddCalibrationEntry(*this, FileMenu, registry_);
  AddQaMeasurementsEntry(*this, FileMenu, registry_);
}

std::string Form2::Text(int box) const { return TextBox.at(box)->text().toStdString(); }

void Form2::SetText(int box, const std::string& text) {
  TextBox.at(box)->setText(QString::fromStdString(text));
}

bool Form2::Load() {
  try {
    ReadAttenuationTable(registry_.module);
  } catch (const std::exception& error) {
    ShowError(nullptr,
              Ui::tr("減弱係数の表を読めませんでした:\n%1\n\n"
                     "作業フォルダ\n%2\nに完全な「MUs-OV.dat」を置いて、Orvane を起動し直してください。")
                  .arg(FromUtf8(error.what()), QDir::currentPath()));
    return false;
  }
  DrawSpectrumAxes(*Picture3);
  SetText(kVoltageBox, kDefaultVoltageText);
  SetText(kInherentBox, kDefaultInherentText);
  SetText(kAddedAlBox, kDefaultAddedAlText);
  SetText(kAddedCuBox, kDefaultAddedCuText);
  SetText(kAngleBox, kDefaultAngleText);
  ModelChanged();
  return true;
}

// "Ｘ線スペクトル": conditions into range, the beam-axis spectrum, "B_SPCTL.dat" and "B2F.dat"
// together, then the red step curve over whatever curves are already there. Files are written before
// anything is drawn, so a failure leaves the graph as it was.
void Form2::Command1Click() {
  Module1& module = registry_.module;
  EmissionModel model = EmissionModel::kTucker;
  try {
    model = ReadModelChoice();
    folderModel_ = model;
    setWindowTitle(TitleFor(model));
  } catch (const std::exception& error) {
    ShowError(this, Ui::tr("作業フォルダのスペクトルモデルの選択を読めませんでした:\n%1\n\n"
                           "「表示(&V)」>「スペクトルモデル」で選び直してください。何も書き込んでいません。")
                        .arg(FromUtf8(error.what())));
    return;
  }
  try {
    readoutConditions_ = ComputeBeamAxisSpectrum(module, *this, model);
  } catch (const RunInProgressError&) {
    ShowMessage(this, QString::fromStdString(std::string(orvane::Text(kRunningMessage))));
    return;
  } catch (const ConditionError& error) {
    ShowError(this,
              Ui::tr("%1\n\n何も書き込んでいません。欄を直して、もう一度「Ｘ線スペクトル」を押してください。")
                  .arg(FromUtf8(error.what())));
    return;
  } catch (const ModelError& error) {
    ShowError(
        this,
        Ui::tr("この条件ではスペクトルを計算できません:\n%1\n\n条件を変えて、もう一度「Ｘ線スペクトル」を"
               "押してください。")
            .arg(FromUtf8(error.what())));
    return;
  } catch (const std::exception& error) {
    ShowError(this, Ui::tr("計算の入力ファイルを書けませんでした:\n%1\n\n"
                           "「B_SPCTL.dat」も「B2F.dat」も変わっていません。作業フォルダ\n%2\n"
                           "に書き込めるようにして、もう一度「Ｘ線スペクトル」を押してください。")
                        .arg(FromUtf8(error.what()), QDir::currentPath()));
    return;
  }
  DrawnSpectrum drawn{{}, *readoutConditions_};
  for (int bin = 1; bin <= kBins; ++bin)
    drawn.relative[bin] = module.PhotonSpectrum[bin] / module.SpectrumPeak;
  spectra_.push_back(drawn);
  DrawSpectra();
  ShowBeamAxisReadout();
  Command6->setFocus();
}

// Mean energy and output of the spectrum just drawn, in the status bar below the laid-out client area.
void Form2::ShowBeamAxisReadout() {
  QLabel* label = findChild<QLabel*>(QStringLiteral("BeamAxisReadout"));
  if (!label) {
    label = new QLabel(StatusBar());
    label->setObjectName(QStringLiteral("BeamAxisReadout"));
    StatusBar()->addWidget(label);
  }
  RefreshBeamAxisReadout();
}

// The model the spectrum on the graph was computed with, after the read-out.
QString Form2::ModelReadout() const {
  return Ui::tr("    モデル: %1").arg(QString::fromStdString(ModelDescription(readoutConditions_->model)));
}

void Form2::RefreshBeamAxisReadout() {
  QLabel* label = findChild<QLabel*>(QStringLiteral("BeamAxisReadout"));
  if (!label || !readoutConditions_) return;
  // Greyed and said to be the earlier model's while the folder has another model chosen: what is
  // computed next will differ.
  const bool earlier = folderModel_ && *folderModel_ != readoutConditions_->model;
  try {
    const QString readout =
        FromUtf8(BeamAxisReadout(*readoutConditions_, registry_.module.Table).c_str()) + ModelReadout();
    label->setText(earlier ? Ui::tr("前のモデルの値: %1").arg(readout) : readout);
  } catch (const std::exception&) {
    label->clear();  // the spectrum was drawn, so the conditions are sound; nothing else to say
  }
  label->setStyleSheet(earlier ? QStringLiteral("color: rgb(110, 110, 110)") : QString());
  FitBars();  // the bar takes its height from the text it now holds
}

// A choice that cannot be read leaves the title as it was: "Ｘ線スペクトル" says what is wrong.
void Form2::ModelChanged() {
  try {
    folderModel_ = ReadModelChoice();
    setWindowTitle(TitleFor(*folderModel_));
  } catch (const std::exception&) {
    folderModel_.reset();
  }
  RefreshBeamAxisReadout();
}

// The choice is read again as the form comes to the front or goes behind: another program may have
// changed it meanwhile.
void Form2::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ActivationChange) ModelChanged();
  if (event->type() == QEvent::LanguageChange && !spectra_.empty()) DrawSpectra();  // the legend's words
}

// Every spectrum drawn since the last "リセット" stays, each in its own colour, named in a legend
// by its conditions and model once there are two.
void Form2::DrawSpectra() {
  std::vector<SpectrumCurve> curves;
  for (const DrawnSpectrum& s : spectra_)
    curves.push_back({s.relative, QString::fromStdString(ShortConditionsText(RunParametersFor(s.used)) +
                                                         ", " + std::string(ModelName(s.used.model)))});
  DrawSpectrumCurves(*Picture3, curves);
}

// "リセット": an empty graph again.
void Form2::Command3Click() {
  spectra_.clear();
  DrawSpectra();
}

// "照射野内分布の計算": the engine in its own console window, then the request to wait.
// A run in progress holds the engine's run lock: a second engine would only be refused.
void Form2::Command6Click() {
  StartResult result;
  try {
    if (IsRunInProgress()) {
      ShowMessage(this, QString::fromStdString(std::string(orvane::Text(kRunningMessage))));
      return;
    }
    result = registry_.starter.StartEngine();
  } catch (const std::exception& error) {
    result = {false, FromUtf8(error.what())};
  }
  if (!result.started) {
    ShowError(this, result.problem);
    return;
  }
  ShowMessage(this, Ui::tr(kWaitMessage));
  Command4->setFocus();
}

// "計算結果の表示".
void Form2::Command4Click() {
  try {
    LoadResults(registry_.module, *this, registry_);
  } catch (const std::exception& error) {
    ShowError(this, FromUtf8(error.what()));
  }
}

void Form2::Command2Click() { registry_.EndProgram(0); }

// The close box of the conditions form ends the program like its exit button: no other form can
// bring it back.
void Form2::closeEvent(QCloseEvent* event) {
  event->accept();
  registry_.EndProgram(0);
}

}  // namespace orvane
