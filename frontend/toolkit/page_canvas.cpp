/*
 * Maps a drawing surface's user frame onto a target rectangle of a painter, and draws vector
 * lines, boxes and text there. Pen widths and the font are scaled by one surface pixel, which is
 * the target width divided by the surface's pixel width. The constructor saves the painter's state
 * and clips to the target, and the destructor restores that state, so the painter must outlive the
 * canvas. Each drawing call converts user points with PageOf and moves the current point that
 * LineOnward continues from.
 */
#include "page_canvas.h"

#include <QPen>
#include <algorithm>
#include <cmath>

namespace orvane::toolkit {

namespace {

// A NaN coordinate marks a point with no place: lines and points touching one are skipped, but the
// current point still moves.
bool HasPlace(QPointF user) { return !std::isnan(user.x()) && !std::isnan(user.y()); }

}  // namespace

PageCanvas::PageCanvas(QPainter& painter, const QRectF& target, const UserFrame& frame, int pixelsWide,
                       const QFont& screenFont, const QColor& background)
    : painter_(painter),
      target_(target),
      frame_(frame),
      pixel_(target.width() / pixelsWide),
      font_(screenFont),
      background_(background) {
  // The font's pixel size if it has one, else its point size at 96 dpi (12 pt gives 16 px). It is
  // then multiplied by one surface pixel in page units and held to at least 1.
  const double screenPixels =
      screenFont.pixelSize() > 0 ? screenFont.pixelSize() : screenFont.pointSizeF() * 4 / 3;
  font_.setPixelSize(std::max(1, static_cast<int>(std::lround(screenPixels * pixel_))));
  painter_.save();
  painter_.setClipRect(target_);
}

PageCanvas::~PageCanvas() { painter_.restore(); }

QPointF PageCanvas::PageOf(QPointF user) const {
  // Linear map per axis. For example, frame left 0 and width 10 over a target running from 100 to
  // 300 puts x = 5 at 200.
  return QPointF(target_.left() + (user.x() - frame_.left) / frame_.width * target_.width(),
                 target_.top() + (user.y() - frame_.top) / frame_.height * target_.height());
}

void PageCanvas::Line(QPointF from, QPointF to, const QColor& colour) {
  if (HasPlace(from) && HasPlace(to)) {
    painter_.setPen(QPen(colour, penWidth_ * pixel_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.drawLine(PageOf(from), PageOf(to));
  }
  current_ = to;
}

void PageCanvas::Point(QPointF at, const QColor& colour) {
  if (HasPlace(at)) {
    const double side = penWidth_ * pixel_;
    const QPointF centre = PageOf(at);
    painter_.fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), colour);
  }
  current_ = at;
}

void PageCanvas::Box(QPointF corner1, QPointF corner2, const QColor& colour) {
  painter_.setPen(QPen(colour, penWidth_ * pixel_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(QRectF(PageOf(corner1), PageOf(corner2)).normalized());
  current_ = corner2;
}

// Edges included, as on the screen: the box reaches one surface pixel past its far corner, so boxes
// laid side by side tile without seams.
void PageCanvas::FilledBox(QPointF corner1, QPointF corner2, const QColor& colour) {
  QRectF box = QRectF(PageOf(corner1), PageOf(corner2)).normalized();
  box.setRight(box.right() + pixel_);
  box.setBottom(box.bottom() + pixel_);
  painter_.fillRect(box, colour);
  current_ = corner2;
}

void PageCanvas::Text(QPointF topLeft, const QString& text) {
  painter_.setFont(font_);
  painter_.setPen(foreColor_);
  const QPointF at = PageOf(topLeft);
  // The box is four times the target so long text is not wrapped early; the painter's clip still
  // confines it to the target.
  painter_.drawText(QRectF(at, QSizeF(target_.width() * 4, target_.height() * 4)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

}  // namespace orvane::toolkit
