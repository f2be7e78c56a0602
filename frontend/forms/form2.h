#pragma once
// Form2: the conditions form. The five condition boxes, the beam-axis spectrum graph (Picture3) and
// the buttons that compute the spectrum, start the field calculation and show its results.
// Form2 is the model's ConditionBoxes: box n is Text n.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drawing_surface.h"
#include "form_window.h"
#include "spectrum_model.h"

namespace orvane {

class FormRegistry;

class Form2 : public toolkit::FormWindow, public ConditionBoxes {
 public:
  explicit Form2(FormRegistry& registry);

  // Form_Load: the attenuation table, the empty graph, the default conditions. On a table that
  // cannot be read the user is told which file and what is wrong, and false is returned.
  bool Load();

  // The "ファイル(&F)" entries: the graph's picture always, data and report once results are loaded.
  void UpdateFileMenu();
  QAction* SavePictureAction = nullptr;  // the spectrum graph
  QAction* CopyPictureAction = nullptr;
  std::array<QAction*, 3> ExportDataAction{};  // by DataChoice
  QAction* SaveReportAction = nullptr;

  // The read-out below the graph again for the spectrum it describes: after the calibration or the
  // language changed. Nothing while no spectrum has been drawn.
  void RefreshBeamAxisReadout();
  // The folder's choice of model read again: named in the title, and the read-out marked as the
  // earlier model's while the graph's last spectrum is of another.
  void ModelChanged();

  std::string Text(int box) const override;
  void SetText(int box, const std::string& text) override;

  std::array<QLineEdit*, 6> TextBox{};          // TextBox[n] is Text n (1..5); [0] unused
  toolkit::DrawingSurface* Picture3 = nullptr;  // spectrum graph
  QPushButton* Command1 = nullptr;              // "Ｘ線スペクトル"
  QPushButton* Command2 = nullptr;              // exit
  QPushButton* Command3 = nullptr;              // "リセット"
  QPushButton* Command4 = nullptr;              // "計算結果の表示"
  QPushButton* Command6 = nullptr;              // "照射野内分布の計算"
  QMenu* FileMenu = nullptr;                    // "ファイル(&F)"
  QAction* LiveAction = nullptr;                // "表示(&V)" > "ライブ表示"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildLayout();
  void Command1Click();
  void ShowBeamAxisReadout();
  void Command2Click();
  void Command3Click();
  void Command4Click();
  void Command6Click();
  void BuildFileMenu();
  void DrawSpectra();

  FormRegistry& registry_;
  std::optional<FieldConditions> readoutConditions_;  // of the spectrum the read-out describes, as used
  std::optional<EmissionModel> folderModel_;          // the folder's choice, as last read
  // The spectra on the graph since it was last emptied, oldest first, with the conditions used.
  struct DrawnSpectrum {
    BinArray<double> relative{};
    FieldConditions used;
  };
  std::vector<DrawnSpectrum> spectra_;
  QString ModelReadout() const;
};

}  // namespace orvane
