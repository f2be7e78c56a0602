/*
 * Paints measured points with error bars beside model curves on a white plot, with a second panel
 * of residuals below when there are any, both sharing one x range. SetPlot stores the series and
 * schedules a repaint. paintEvent works out the margins, the panel rectangles and the padded
 * ranges, then hands each panel to DrawPanel, and draws the x label and the legend last. Range
 * collects finite values, and TickStep and TickText choose round ticks and their decimals.
 */
#include "qa_fit_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "translation.h"

namespace orvane {
namespace {

// Starts empty, with low above high, so the first finite Add sets both ends; NaN and infinities
// are skipped, so adding the ends of an empty Range changes nothing.
struct Range {
  double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Widened a little, and to a span when it holds one value.
  Range Padded() const {
    Range r = *this;
    // An empty or NaN range becomes 0 to 1. A single value 5 gets the span max(5, 1) * 0.1 = 0.5
    // and 0.04 of padding on each side, giving 4.96 to 5.04; 0 to 10 becomes -0.8 to 10.8.
    if (!(r.high >= r.low)) return {0, 1};
    const double span = r.high - r.low > 0 ? r.high - r.low : std::max(std::abs(r.high), 1.0) * 0.1;
    r.low -= span * 0.08;
    r.high += span * 0.08;
    return r;
  }
};

// About five round tick steps across `r`.
double TickStep(const Range& r) {
  // Takes the first of 1, 2, 5 or 10 times the decade that covers a fifth of the width: a width of
  // 11.6 gives raw 2.32, decade 1 and step 5, so ticks fall at 0, 5 and 10.
  const double raw = (r.high - r.low) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

QString TickText(double v, double step) {
  // Decimals follow the step's decade: 5 gives 0, 0.5 gives 1, 0.02 gives 2, and the 1e-9 stops a
  // step such as 0.1 from gaining a digit when its log10 falls just below -1. Values within a
  // millionth of a step of zero, left by the y += ys loops, print as 0.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return QString::number(std::abs(v) < step * 1e-6 ? 0.0 : v, 'f', decimals);
}

// One panel: axes, ticks, then the series.
void DrawPanel(QPainter& p, const QRectF& area, const Range& xr, const Range& yr,
               const std::vector<QaFitPlot::Series>& series, const QString& yLabel, bool xTicks,
               bool zeroLine) {
  auto X = [&](double x) { return area.left() + (x - xr.low) / (xr.high - xr.low) * area.width(); };
  auto Y = [&](double y) { return area.bottom() - (y - yr.low) / (yr.high - yr.low) * area.height(); };
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(area);
  const QFontMetrics metrics = p.fontMetrics();
  const double ys = TickStep(yr);
  for (double y = std::ceil(yr.low / ys) * ys; y <= yr.high; y += ys) {
    p.drawLine(QPointF(area.left() - 4, Y(y)), QPointF(area.left(), Y(y)));
    const QString t = TickText(y, ys);
    p.drawText(QPointF(area.left() - 6 - metrics.horizontalAdvance(t), Y(y) + metrics.ascent() / 2.0), t);
  }
  if (xTicks) {
    const double xs = TickStep(xr);
    for (double x = std::ceil(xr.low / xs) * xs; x <= xr.high; x += xs) {
      p.drawLine(QPointF(X(x), area.bottom()), QPointF(X(x), area.bottom() + 4));
      const QString t = TickText(x, xs);
      p.drawText(QPointF(X(x) - metrics.horizontalAdvance(t) / 2.0, area.bottom() + 4 + metrics.ascent()), t);
    }
  }
  p.save();
  p.translate(area.left() - 6 - metrics.horizontalAdvance(QStringLiteral("0000.00")), area.center().y());
  p.rotate(-90);
  p.drawText(QPointF(-metrics.horizontalAdvance(yLabel) / 2.0, 0), yLabel);
  p.restore();
  if (zeroLine && yr.low < 0 && yr.high > 0) {
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), Y(0)), QPointF(area.right(), Y(0)));
  }
  // Series are clipped to the frame plus one pixel, so curves that run past the padded range stop
  // at the axes.
  p.setClipRect(area.adjusted(-1, -1, 1, 1));
  for (const QaFitPlot::Series& s : series) {
    p.setPen(QPen(s.colour, s.points ? 1.5 : 2));
    if (!s.points) {
      QPainterPath path;
      for (size_t i = 0; i < s.x.size(); ++i)
        i == 0 ? path.moveTo(X(s.x[i]), Y(s.y[i])) : path.lineTo(X(s.x[i]), Y(s.y[i]));
      p.drawPath(path);
      continue;
    }
    p.setBrush(s.colour);
    for (size_t i = 0; i < s.x.size(); ++i) {
      if (i < s.error.size())
        p.drawLine(QPointF(X(s.x[i]), Y(s.y[i] - s.error[i])), QPointF(X(s.x[i]), Y(s.y[i] + s.error[i])));
      p.drawEllipse(QPointF(X(s.x[i]), Y(s.y[i])), 3.5, 3.5);
    }
    p.setBrush(Qt::NoBrush);
  }
  p.setClipping(false);
}

// With x false, the y extent includes each point's error bar so that the bars fit in the panel; a
// missing error counts as zero.
Range RangeOf(const std::vector<QaFitPlot::Series>& series, bool x) {
  Range r;
  for (const QaFitPlot::Series& s : series)
    for (size_t i = 0; i < s.x.size(); ++i) {
      if (x) {
        r.Add(s.x[i]);
        continue;
      }
      const double e = i < s.error.size() ? s.error[i] : 0;
      r.Add(s.y[i] - e);
      r.Add(s.y[i] + e);
    }
  return r;
}

}  // namespace

QaFitPlot::QaFitPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(360, 260);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void QaFitPlot::SetPlot(const QString& xLabel, const QString& yLabel, std::vector<Series> series,
                        std::vector<Series> residuals) {
  xLabel_ = xLabel;
  yLabel_ = yLabel;
  series_ = std::move(series);
  residuals_ = std::move(residuals);
  update();
}

void QaFitPlot::Clear() { SetPlot({}, {}, {}); }

void QaFitPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // With no main series only the white fill is drawn, which is how Clear blanks the plot.
  if (series_.empty()) return;
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics = p.fontMetrics();
  // The left margin holds a tick label as wide as "0000.00", the rotated y label and a gap; the
  // bottom holds a row of tick labels and the x label.
  const double left = metrics.horizontalAdvance(QStringLiteral("0000.00")) + metrics.height() + 12;
  const double bottom = metrics.height() * 2 + 10;
  const QRectF all(left, 8, width() - left - 12, height() - 8 - bottom);
  const double residualHeight = residuals_.empty() ? 0 : all.height() * 0.3;
  const QRectF main(all.left(), all.top(), all.width(),
                    all.height() - residualHeight - (residuals_.empty() ? 0 : 8));
  Range xr = RangeOf(series_, true);
  const Range residualX = RangeOf(residuals_, true);
  // When there are no residuals their Range stays infinite, and Add ignores both ends.
  xr.Add(residualX.low);
  xr.Add(residualX.high);
  xr = xr.Padded();
  // Room above the curves and points for the legend's rows, so that it never covers them.
  const double legendRows = static_cast<double>(
      std::count_if(series_.begin(), series_.end(), [](const Series& s) { return !s.label.isEmpty(); }));
  const double legendHeight = legendRows > 0 ? metrics.height() * (legendRows + 0.5) : 0;
  Range yr = RangeOf(series_, false).Padded();
  if (legendHeight > 0 && legendHeight < main.height() * 0.6)
    yr.high = yr.low + (yr.high - yr.low) * main.height() / (main.height() - legendHeight);
  // The main panel draws x ticks only when no residual panel sits below it to carry them.
  DrawPanel(p, main, xr, yr, series_, yLabel_, residuals_.empty(), false);
  if (!residuals_.empty()) {
    Range rr = RangeOf(residuals_, false);
    // Adding zero before padding puts zero strictly inside the residual range, so the dashed zero
    // line is always drawn there.
    rr.Add(0);
    const QRectF lower(all.left(), all.bottom() - residualHeight, all.width(), residualHeight);
    DrawPanel(p, lower, xr, rr.Padded(), residuals_, Ui::tr("残差"), true, true);
  }
  p.setPen(Qt::black);
  p.drawText(QPointF(all.center().x() - metrics.horizontalAdvance(xLabel_) / 2.0, height() - 6), xLabel_);
  // The legend in the upper right corner of the main panel.
  double y = main.top() + metrics.height();
  for (const Series& s : series_) {
    if (s.label.isEmpty()) continue;
    const double x = main.right() - metrics.horizontalAdvance(s.label) - 30;
    p.setPen(QPen(s.colour, 2));
    if (s.points) {
      p.setBrush(s.colour);
      p.drawEllipse(QPointF(x + 10, y - metrics.ascent() / 3.0), 3, 3);
      p.setBrush(Qt::NoBrush);
    } else
      p.drawLine(QPointF(x, y - metrics.ascent() / 3.0), QPointF(x + 20, y - metrics.ascent() / 3.0));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 26, y), s.label);
    y += metrics.height();
  }
}

}  // namespace orvane
