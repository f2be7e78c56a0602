#pragma once
// "ファイル(&F)" > "QA 測定とあてはめ…": the tube's QA measurements (HVL1s, outputs, a heel profile)
// entered, pasted from a spreadsheet or imported from CSV; the tube fitted to them and shown beside
// the fitted and the typed model; the fitted tube put into the conditions form and the folder's
// calibration. A bad entry is refused naming its table, row and column, and nothing is written.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>
#include <optional>

#include "conditions_field.h"
#include "form_window.h"
#include "measurements_entry.h"
#include "qa_fit_plot.h"
#include "tube_fit.h"

namespace orvane {

class Form2;
class FormRegistry;

class QaMeasurementsWindow : public QDialog {
 public:
  // `conditions` (may be null) is the conditions form whose boxes hold the typed tube and receive the
  // fitted one; the attenuation table is read from the working folder.
  QaMeasurementsWindow(QWidget* parent, Form2* conditions);

  // The table on its page: 0 HVL, 1 outputs, 2 heel profile.
  QTableWidget* Table(int table) const { return tables_[table]; }
  // Puts rows of `text` (tab- or comma-separated, a header line allowed) into the table shown, from its
  // first row; refused with the line named, the table left as it was. True when pasted.
  bool PasteText(const QString& text, const QString& sourceName);
  // Fits the tube to the entries; a refused entry is named and its cell focused. True when fitted.
  bool Fit();
  // Writes the entries to the folder's QA_Measurements.dat, or says why not (the file left as it was).
  bool Save();
  // Puts the fitted tube into the conditions form's boxes and its output scale into the folder's
  // calibration after asking (`ask` false: without asking, for tests). True when done.
  bool UseFittedTube(bool ask = true);
  // The folder's calibration was replaced by the fitted one while the window was open.
  bool CalibrationWritten() const { return calibrationWritten_; }

  QLineEdit* DateBox = nullptr;
  QLineEdit* InstrumentBox = nullptr;
  QLineEdit* NoteBox = nullptr;
  QLineEdit* HeelKvBox = nullptr;
  QLineEdit* HeelDistanceBox = nullptr;
  QLineEdit* HeelUncertaintyBox = nullptr;
  QCheckBox* HeelNormalisedBox = nullptr;
  QTabWidget* Pages = nullptr;
  QPushButton* PasteButton = nullptr;
  QPushButton* ImportButton = nullptr;
  QPushButton* FitButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* UseButton = nullptr;
  QLabel* Result = nullptr;
  QaFitPlot* HvlPlot = nullptr;
  QaFitPlot* HeelPlot = nullptr;

 private:
  MeasurementsEntry Entry() const;
  void ShowEntry(const MeasurementsEntry& entry);
  bool Checked(QaMeasurements& measurements);
  void Import();
  void Plot(const QaMeasurements& m, const TubeFit& fit);

  std::unique_ptr<ConditionTables> conditionTables_;
  Form2* conditions_;
  QTableWidget* tables_[3] = {};
  std::optional<TubeFit> fit_;
  QaMeasurements fitted_;  // the measurements the fit was made from
  bool calibrationWritten_ = false;
};

// Adds the entry to `fileMenu` of `form`.
void AddQaMeasurementsEntry(toolkit::FormWindow& form, QMenu* fileMenu, FormRegistry& registry);

}  // namespace orvane
