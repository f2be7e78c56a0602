#pragma once
// Form1: the distribution form. The image of the field (Picture2) with its axes and cursors, the
// colour legend (Picture7), the profile (Picture1), the spectrum graph (Picture3) and the read-outs.
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <optional>

#include "controls.h"
#include "drawing_surface.h"
#include "export_commands.h"
#include "form_window.h"
#include "tube_output.h"

namespace orvane {

class FormRegistry;

class Form1 : public toolkit::FormWindow {
 public:
  explicit Form1(FormRegistry& registry);

  // Form_Load: runs once, when the form is first created; paints the colour legend.
  void Load();

  // The "ファイル(&F)" entries, enabled as far as there is something to take out: pictures of the
  // image and profile once a distribution is drawn, everything else once results are loaded.
  void UpdateFileMenu();
  std::array<QAction*, 4> SavePictureAction{};  // by PictureChoice
  std::array<QAction*, 4> CopyPictureAction{};
  std::array<QAction*, 3> ExportDataAction{};  // by DataChoice
  QAction* SaveReportAction = nullptr;

  // Pixel for pixel what is on screen: a surface's client area with its line controls, the image
  // with its legend, or the whole client area of the form.
  QImage PictureOf(PictureChoice choice);
  // The parts of "the image with its legend" (PictureChoice::Image), by their layout names.
  static constexpr const char* kImageParts[] = {"Picture4", "Picture2", "Picture5", "Picture7", "Label24"};

  // The quantity of the report: the one shown, air kerma before anything is drawn.
  Quantity ReportQuantity() const;

  // What the last "描 画" showed: 1 energy fluence, 2 air kerma, 3 half-value layer,
  // kAbsoluteKermaShown air kerma in µGy/mAs at 100 cm; 0 before.
  static constexpr int kAbsoluteKermaShown = 4;
  int ShownQuantity = 0;
  // The scale of the air kerma in µGy/mAs when that is shown.
  std::optional<RunOutput> ShownOutput;

  // "表示(&V)" > "空気カーマ (µGy/mAs)": a fifth choice beside the option buttons, one of the four
  // chosen at a time; offered only when the loaded run's folder holds a usable calibration, the
  // entry below it saying why not otherwise.
  QAction* AbsoluteKermaAction = nullptr;
  QAction* AbsoluteKermaReason = nullptr;
  void UpdateViewMenu();
  // The legend's marks and unit and the profile's marks of 1.0 for a relative quantity, or for air
  // kerma in µGy/mAs with `output`.
  void ShowScale(const std::optional<RunOutput>& output);
  // After the calibration was saved or cleared: air kerma in µGy/mAs on screen is drawn again at once
  // with the output the calibration now gives, or, when it gives none, the relative air kerma takes
  // its place and a message says why.
  void CalibrationChanged();
  // The model the loaded results were computed with, in the status bar below the laid-out area.
  void ShowResultModel();

  // Drawing surfaces, in their user frames:
  toolkit::DrawingSurface* Picture1 = nullptr;  // profile: x -6..607, y 123 (top) .. -10
  toolkit::DrawingSurface* Picture2 = nullptr;  // image: x -6..607, y -306 (top) .. 307
  toolkit::DrawingSurface* Picture3 = nullptr;  // spectrum graph: x -20..152, y 123 (top) .. -10
  toolkit::DrawingSurface* Picture7 = nullptr;  // legend: x 0..10, y 262 (top) .. -7
  toolkit::LineControl* Line17 = nullptr;       // horizontal cursor on Picture2
  toolkit::LineControl* Line18 = nullptr;       // vertical cursor on Picture2
  toolkit::LineControl* Line19 = nullptr;       // cursor on the profile (Picture1)

  QGroupBox* Frame1 = nullptr;
  QRadioButton* Option1 = nullptr;      // "エネルギーフルエンス", selected at start
  QRadioButton* Option2 = nullptr;      // "空気カーマ"
  QRadioButton* Option3 = nullptr;      // "アルミ半価層"
  QPushButton* Command1 = nullptr;      // "描 画"
  QPushButton* Command2 = nullptr;      // exit: hides Form1 and Form4
  QPushButton* Command3 = nullptr;      // "Clear"
  QPushButton* Command4 = nullptr;      // "備 考"
  std::array<QLineEdit*, 6> TextBox{};  // TextBox[n] is Text n (1..5); [0] unused
  toolkit::Label* Label3 = nullptr;     // names the read-out quantity
  toolkit::Label* Label4 = nullptr;     // titles the profile
  QMenu* FileMenu = nullptr;            // "ファイル(&F)"
  QAction* LiveAction = nullptr;        // "表示(&V)" > "ライブ表示"

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildLayout();
  void BuildImage();
  void BuildGraphs();
  void PaintLegend();
  void OptionClick();
  void BuildViewMenu();
  void AbsoluteKermaClick(bool checked);

  void Command1Click();  // "描 画"
  void Command2Click();
  void Command3Click();  // "Clear"
  void Command4Click();
  void DrawImage();
  void DrawProfile();
  void ProfileMouseMove(float x, float y);
  void ImageMouseMove(float x, float y);
  void ImageMouseDown(float x, float y);
  void ShowReadout(float x, float lineHeight, float y, int column, int row);
  void HideReadout();
  void RefusePointSpectrum(const QString& why);
  void BuildFileMenu();
  QImage ImageWithLegend();

  FormRegistry& registry_;
};

}  // namespace orvane
