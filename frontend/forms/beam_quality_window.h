#pragma once
// "線質表": the beam-quality table across tube voltage for the angle and filtration of the
// conditions form, exactly as orvane-series writes it (the same rows, the same CSV writer), with
// plots of the first half-value layer, the mean energy and the output against kV, export to CSV and
// copy. The working folder's calibration gives the output column; without one it stays empty.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "beam_quality.h"
#include "bins.h"
#include "condition_texts.h"
#include "conditions_field.h"
#include "series_plot.h"
#include "spectrum_model.h"

namespace orvane {

// The series the window computes: the voltage box's whole range in steps of 1 kV.
inline constexpr int kSeriesFirstKv = static_cast<int>(kVoltageRangeKv.low),
                     kSeriesLastKv = static_cast<int>(kVoltageRangeKv.high);

class BeamQualityWindow : public QWidget {
 public:
  BeamQualityWindow();

  // Computes the table for the conditions in `form2` (read as "Ｘ線スペクトル" reads them, the
  // voltage aside) and shows the window. A refusal leaves the table empty and says why.
  void Open(const ConditionBoxes& form2);
  // The working folder, its calibration or its choice of model changed: an open window computes its
  // table again for the conditions it was opened with; a hidden one waits for the next Open.
  void FolderChanged();

  // The CSV text now shown: what "CSV に書き出す…" writes and "コピー" puts on the clipboard.
  const std::string& Csv() const { return csv_; }

  QLabel* Heading = nullptr;  // conditions and calibration
  QLabel* Reason = nullptr;   // why there is no table, or no output; empty otherwise
  QTableWidget* Table = nullptr;
  std::array<SeriesPlot*, 3> Plots{};  // HVL1, mean energy, output
  QPushButton* Export = nullptr;
  QPushButton* Copy = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Compute();
  void ShowTable();
  void Fill(const std::string& csv);
  void ExportClick();
  void CopyClick();

  ConditionTexts typed_;  // the conditions form's boxes as they were when the window was opened
  // The rows for typed_ under the folder's table and model, and why there are none.
  std::unique_ptr<ConditionTables> tables_;
  FieldConditions conditions_;
  std::vector<BeamQualityRow> rows_;
  QString problem_;
  std::string csv_;
  std::string slug_;      // the conditions in the proposed file name
  bool typical_ = false;  // the output is from a typical figure, not a measurement
};

}  // namespace orvane
