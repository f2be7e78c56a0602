#pragma once
// A small line plot of one figure against tube voltage, for the beam-quality table: the frame with
// ticks at round values, the points joined, the title with its unit above. Paints only what it holds.
#include <QString>
#include <QWidget>
#include <vector>

namespace orvane {

class SeriesPlot : public QWidget {
 public:
  explicit SeriesPlot(const char* name, QWidget* parent = nullptr);

  // The points (kv[i], value[i]); `empty` is said in the plot when there are none.
  void SetSeries(const QString& title, std::vector<double> kv, std::vector<double> value,
                 const QString& empty);
  const std::vector<double>& Values() const { return value_; }

  QSize sizeHint() const override { return {300, 170}; }
  QSize minimumSizeHint() const override { return {160, 110}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_, empty_;
  std::vector<double> kv_, value_;
};

// Round tick values covering [low, high]: steps of 1, 2 or 5 times a power of ten, about `count`.
std::vector<double> RoundTicks(double low, double high, int count);

}  // namespace orvane
