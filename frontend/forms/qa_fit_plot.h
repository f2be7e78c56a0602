#pragma once
// A plot of measurements beside model curves, with the residuals in a panel below when there are any:
// the QA measurements window's HVL1 across voltage and heel profile.
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace orvane {

class QaFitPlot : public QWidget {
 public:
  struct Series {
    std::vector<double> x, y, error;  // error: one standard deviation per point; empty for a curve
    QColor colour;
    bool points = false;  // measured points with error bars, else a line
    QString label;
  };

  explicit QaFitPlot(QWidget* parent);
  // Replaces what is drawn; `residuals` (measured minus the fitted model) go into the lower panel.
  void SetPlot(const QString& xLabel, const QString& yLabel, std::vector<Series> series,
               std::vector<Series> residuals = {});
  void Clear();

  const std::vector<Series>& Drawn() const { return series_; }
  const std::vector<Series>& Residuals() const { return residuals_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString xLabel_, yLabel_;
  std::vector<Series> series_, residuals_;
};

}  // namespace orvane
