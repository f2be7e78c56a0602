/*
 * Draws one series of values against kV as a Qt widget. SetSeries replaces the title, the x and y
 * values and the text shown when there is nothing to plot, then schedules a repaint. paintEvent
 * paints the whole widget from those fields: white background, centred title, frame, grey grid
 * lines with black labels at RoundTicks values on both axes, then the points joined by a red line.
 */
#include "series_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvane {

SeriesPlot::SeriesPlot(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  // paintEvent fills the whole rect with white first, so Qt need not erase the background before
  // each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SeriesPlot::SetSeries(const QString& title, std::vector<double> kv, std::vector<double> value,
                           const QString& empty) {
  title_ = title;
  kv_ = std::move(kv);
  value_ = std::move(value);
  empty_ = empty;
  update();
}

std::vector<double> RoundTicks(double low, double high, int count) {
  std::vector<double> ticks;
  // An empty, reversed or non-finite range gets the single tick `low` instead of a step derived
  // from it.
  if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return {low};
  const double rough = (high - low) / std::max(count, 1);
  // Example: low 0, high 37, count 5 gives rough 7.4 and power 1; multipliers 1, 2 and 5 fall
  // short of 7.4, so 10 is chosen and the ticks are 0, 10, 20 and 30.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) {
      step = m * power;
      break;
    }
  // The 1e-9 step tolerance keeps end ticks that accumulated rounding pushes just outside the
  // range, and a near-zero tick is written as exactly 0 so its label does not show a tiny
  // negative.
  for (double t = std::floor(low / step) * step; t <= high + step * 1e-9; t += step)
    if (t >= low - step * 1e-9) ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  return ticks;
}

void SeriesPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 2, width(), line), Qt::AlignHCenter, title_);
  // The left margin is as wide as "0000.0" so the y labels fit beside the frame.
  const QRect area(metrics.horizontalAdvance(QStringLiteral("0000.0")) + 6, line + 8,
                   width() - metrics.horizontalAdvance(QStringLiteral("0000.0")) - 16,
                   height() - 2 * line - 16);
  painter.drawRect(area);
  // Mismatched vectors or a frame under 20 pixels show the empty text instead of a curve.
  if (kv_.empty() || value_.size() != kv_.size() || area.width() < 20 || area.height() < 20) {
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, empty_);
    return;
  }
  const auto [kvLow, kvHigh] = std::minmax_element(kv_.begin(), kv_.end());
  const auto [low, high] = std::minmax_element(value_.begin(), value_.end());
  double x0 = *kvLow, x1 = *kvHigh, y0 = *low, y1 = *high;
  // A single kV value, or all equal, gets a width of 1 so px never divides by zero.
  if (x1 <= x0) x1 = x0 + 1;
  // The y range gains 5% at each end; a flat series uses 5% of its value, at least 0.5, so values
  // all 2 span 1.5 to 2.5.
  const double margin = y1 > y0 ? 0.05 * (y1 - y0) : std::max(std::fabs(y0) * 0.05, 0.5);
  y0 -= margin;
  y1 += margin;
  auto px = [&](double kv) { return area.left() + (kv - x0) / (x1 - x0) * area.width(); };
  auto py = [&](double v) { return area.bottom() - (v - y0) / (y1 - y0) * area.height(); };
  // The pen switches to black for each label and back to grey for the next grid line.
  painter.setPen(QColor(200, 200, 200));
  for (const double t : RoundTicks(y0, y1, 5)) {
    painter.drawLine(QPointF(area.left(), py(t)), QPointF(area.right(), py(t)));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, py(t) - line / 2.0, area.left() - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(t, 'g', 4));
    painter.setPen(QColor(200, 200, 200));
  }
  for (const double t : RoundTicks(x0, x1, 5)) {
    painter.drawLine(QPointF(px(t), area.top()), QPointF(px(t), area.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(px(t) - 30, area.bottom() + 2, 60, line), Qt::AlignHCenter, QString::number(t));
    painter.setPen(QColor(200, 200, 200));
  }
  painter.setPen(Qt::black);
  painter.drawText(QRectF(area.right() - 40, area.bottom() + 2, 40, line), Qt::AlignRight,
                   QStringLiteral("kV"));
  QPainterPath path;
  // Points are joined in stored order, so kv is expected in drawing order rather than being sorted
  // here.
  path.moveTo(px(kv_[0]), py(value_[0]));
  for (size_t i = 1; i < kv_.size(); ++i) path.lineTo(px(kv_[i]), py(value_[i]));
  painter.setPen(QPen(QColor(200, 0, 0), 2));
  painter.drawPath(path);
}

}  // namespace orvane
