#pragma once
// "ファイル(&F)" > "管球出力の校正…": enter, change or clear the working folder's tube output
// calibration ("Tube_Output.dat"), or take a typical figure where the tube's own is not measured.
// The output for the conditions form's conditions is shown as the boxes are typed; a bad entry is
// refused with its reason and nothing is written.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>
#include <vector>

#include "calibration_entry.h"
#include "condition_texts.h"
#include "form_window.h"
#include "typical_output.h"

namespace orvane {

class FormRegistry;

class CalibrationDialog : public QDialog {
 public:
  // `table` is the model's attenuation table, `formConditions` the conditions the output is shown for.
  CalibrationDialog(QWidget* parent, const ModelTable& table, const ConditionTexts& formConditions);

  // Writes the calibration, or says why not (the file left as it was); true when written.
  bool Save();
  // Removes the calibration after asking; true when removed.
  bool Clear();
  // Fills the boxes with typical figure `row` of TypicalChoice, marked typical.
  void UseTypical(int row);

  std::array<QLineEdit*, kCalibrationBoxes> Box{};  // by CalibrationBox
  QLabel* Result = nullptr;                         // the output for the form's conditions, or the problem
  QLabel* TypicalMark = nullptr;  // "typical, not measured" while the boxes hold a typical figure
  QComboBox* TypicalChoice = nullptr;
  QLabel* TypicalBlocked = nullptr;  // why the typical figures are greyed, while they are
  QPushButton* UseTypicalButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* ClearButton = nullptr;

 private:
  CalibrationEntry Entry() const;
  void ShowEntry(const CalibrationEntry& entry);
  void Recompute();

  ModelTable table_;
  ConditionTexts formConditions_;
  bool typical_ = false;
  std::vector<TypicalOutput> typicalRows_;
};

// Adds "管球出力の校正…" to `fileMenu`; after a change the conditions form's read-out is shown again.
void AddCalibrationEntry(toolkit::FormWindow& form, QMenu* fileMenu, FormRegistry& registry);

}  // namespace orvane
