#pragma once
// PageCanvas: a drawing surface's user frame laid over a rectangle of a page (a PDF, a printer),
// drawn with a painter as vector lines, boxes and text. Pen widths count the pixels of the surface
// the page copies, so a picture drawn on both looks alike.
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "canvas.h"
#include "drawing_surface.h"

namespace orvane::toolkit {

class PageCanvas : public Canvas {
 public:
  // `target` in the painter's units; `pixelsWide` is the client width of the surface on screen;
  // `screenFont` is the surface's font, sized in screen pixels (scaled here to the page).
  PageCanvas(QPainter& painter, const QRectF& target, const UserFrame& frame, int pixelsWide,
             const QFont& screenFont, const QColor& background);
  ~PageCanvas() override;

  void Clear() override { painter_.fillRect(target_, background_); }
  void SetPenWidth(int pixels) override { penWidth_ = pixels < 1 ? 1 : pixels; }
  void SetForeColor(const QColor& colour) override { foreColor_ = colour; }
  void Line(QPointF from, QPointF to) override { Line(from, to, foreColor_); }
  void Line(QPointF from, QPointF to, const QColor& colour) override;
  void LineOnward(QPointF to) override { Line(current_, to, foreColor_); }
  void LineOnward(QPointF to, const QColor& colour) override { Line(current_, to, colour); }
  void Point(QPointF at, const QColor& colour) override;
  void Box(QPointF corner1, QPointF corner2) override { Box(corner1, corner2, foreColor_); }
  void Box(QPointF corner1, QPointF corner2, const QColor& colour) override;
  void FilledBox(QPointF corner1, QPointF corner2, const QColor& colour) override;
  void Text(QPointF topLeft, const QString& text) override;

  QPointF PageOf(QPointF user) const;  // a user point in the painter's units
  double PixelSize() const { return pixel_; }

 private:
  QPainter& painter_;
  QRectF target_;
  UserFrame frame_;
  double pixel_;  // one pixel of the surface, in the painter's units
  QFont font_;
  QColor background_;
  QColor foreColor_ = Qt::black;
  int penWidth_ = 1;
  QPointF current_{0, 0};
};

}  // namespace orvane::toolkit
