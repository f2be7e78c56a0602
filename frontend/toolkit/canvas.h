#pragma once
// Canvas: the drawing operations of a picture box in its user units. The drawing surface on the
// screen and a rectangle of a printed page are both canvases, so one drawing routine serves both.
#include <QColor>
#include <QPointF>
#include <QString>

namespace orvane::toolkit {

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Clear() = 0;                  // fill with the background colour
  virtual void SetPenWidth(int pixels) = 0;  // width of later lines, points and box outlines
  virtual void SetForeColor(const QColor& colour) = 0;
  virtual void Line(QPointF from, QPointF to) = 0;  // foreground colour; current point becomes `to`
  virtual void Line(QPointF from, QPointF to, const QColor& colour) = 0;
  virtual void LineOnward(QPointF to) = 0;  // from the current point, which becomes `to`
  virtual void LineOnward(QPointF to, const QColor& colour) = 0;
  virtual void Point(QPointF at, const QColor& colour) = 0;  // a dot of the pen width
  virtual void Box(QPointF corner1, QPointF corner2) = 0;    // outline in the foreground colour
  virtual void Box(QPointF corner1, QPointF corner2, const QColor& colour) = 0;
  virtual void FilledBox(QPointF corner1, QPointF corner2, const QColor& colour) = 0;  // edges included
  virtual void Text(QPointF topLeft, const QString& text) = 0;  // canvas font, foreground colour
};

}  // namespace orvane::toolkit
