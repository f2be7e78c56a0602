/*
 * Keeps a retained picture that every drawing call writes into straight away. Each call maps its
 * user-unit points to client pixels with PixelOf, writes into the QImage, records the current
 * point that LineOnward continues from, and calls update(). Dots and lines go through Stamp and
 * StampLine, filled boxes are row fills, and only text uses a QPainter. paintEvent copies the
 * image inside the sunken border, scaled and centred once SetScalesToFit was called. It then draws
 * the visible LineControl children over it through the same mapping. Pointer events map back
 * through ShownRect and UserOf and are emitted in user units.
 */
#include "drawing_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout_font.h"

namespace orvane::toolkit {

namespace {

// The client image is the outer rectangle shrunk by twice this both ways; sizeHint and
// SetScalesToFit add it back the same way.
constexpr int kBorderPixels = 2;         // sunken border, 30 twips on every side
// A coordinate that arithmetic leaves at 49.9999999999 instead of 50 still floors to pixel 50.
constexpr double kEdgeTolerance = 1e-7;  // keeps a point lying on a pixel edge in that pixel
// Casting a double outside the int range to int is undefined, so PixelOf clamps to this first;
// stamps that far out fall outside the image and are skipped pixel by pixel.
constexpr double kFarOff = 1e6;          // pixels: far outside every surface, still an int

// Only NaN counts as having no place; infinities pass and are clamped by PixelOf.
bool HasPlace(QPointF user) { return !std::isnan(user.x()) && !std::isnan(user.y()); }

void Stamp(QImage& image, int x, int y, int width, QRgb colour) {
  // The dot is a width-by-width square around (x, y): width 1 gives offset 0, width 3 covers
  // -1..1, and width 4 covers -1..2, so even widths reach one pixel further right and down.
  const int first = -(width - 1) / 2;
  for (int dy = first; dy < first + width; ++dy) {
    for (int dx = first; dx < first + width; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width() && py < image.height()) image.setPixel(px, py, colour);
    }
  }
}

// Bresenham's line between two pixels, both included, a dot of the pen width at every step.
void StampLine(QImage& image, QPoint a, QPoint b, int width, QRgb colour) {
  // The error form with a negative dy handles every direction. Tracing (0,0) to (3,1) stamps
  // (0,0), (1,0), (2,1) and (3,1).
  const int dx = std::abs(b.x() - a.x());
  const int dy = -std::abs(b.y() - a.y());
  const int stepX = a.x() < b.x() ? 1 : -1;
  const int stepY = a.y() < b.y() ? 1 : -1;
  int error = dx + dy;
  int x = a.x();
  int y = a.y();
  for (;;) {
    Stamp(image, x, y, width, colour);
    // The loop stops only on reaching b exactly; every step moves x, y or both one pixel toward
    // it.
    if (x == b.x() && y == b.y()) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

}  // namespace

// The surface is the QObject parent, so it owns the line control and paintEvent finds it among its
// children.
LineControl::LineControl(DrawingSurface* surface, const char* name, QPointF from, QPointF to,
                         const QColor& colour)
    : QObject(surface), surface_(surface), from_(from), to_(to), colour_(colour) {
  setObjectName(QString::fromLatin1(name));
}

// Line controls are not in the retained image, so the surface must repaint to move them.
void LineControl::SetEnds(QPointF from, QPointF to) {
  from_ = from;
  to_ = to;
  surface_->update();
}

void LineControl::SetVisible(bool visible) {
  visible_ = visible;
  surface_->update();
}

DrawingSurface::DrawingSurface(QWidget* container, const char* name, const Twips& at, const UserFrame& frame,
                               const QColor& background, const QFont& font)
    : QFrame(container), frame_(frame), background_(background), foreColor_(kTextColor) {
  setObjectName(QString::fromLatin1(name));
  setFont(font);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kBorderPixels);
  setAttribute(Qt::WA_StaticContents);
  setMouseTracking(true);
  // Inside a frame or picture box, twips are measured from its contents corner, which is just
  // inside its border.
  const QRect outer =
      ToPixels(at).translated(qobject_cast<const QFrame*>(container)
                                  ? qobject_cast<const QFrame*>(container)->contentsRect().topLeft()
                                  : QPoint(0, 0));
  setGeometry(outer);
  // With the default UserFrame (0, 0, 1, 1), user units are fractions of this client image.
  image_ = QImage(outer.size() - QSize(2 * kBorderPixels, 2 * kBorderPixels), QImage::Format_RGB32);
  image_.fill(background_);
}

void DrawingSurface::Clear() {
  image_.fill(background_);
  update();
}

// A width of 0 or below would make Stamp's loops empty, so at least one pixel is drawn.
void DrawingSurface::SetPenWidth(int pixels) { penWidth_ = std::max(1, pixels); }

void DrawingSurface::SetForeColor(const QColor& colour) { foreColor_ = colour; }

// Example: a frame with left 0 and width 10 over a 200-pixel-wide image maps x 2.5 to 50, so pixel
// 50. With top 10 and height -10 over 100 rows, y 10 maps to row 0 and y 0 to row 100, just below
// the last row.
QPoint DrawingSurface::PixelOf(QPointF user) const {
  const double u = (user.x() - frame_.left) / frame_.width * image_.width();
  const double v = (user.y() - frame_.top) / frame_.height * image_.height();
  const auto toPixel = [](double w) {
    if (std::isnan(w)) return static_cast<int>(-kFarOff);
    const double clamped = std::clamp(w, -kFarOff, kFarOff);  // far-off points stay representable
    return static_cast<int>(std::floor(clamped + kEdgeTolerance));
  };
  return QPoint(toPixel(u), toPixel(v));
}

// This gives the pixel's top-left corner. With the example frame, pixel 50 gives 2.5, which
// PixelOf maps back to 50.
QPointF DrawingSurface::UserOf(QPoint pixel) const {
  return QPointF(frame_.left + pixel.x() * frame_.width / image_.width(),
                 frame_.top + pixel.y() * frame_.height / image_.height());
}

// current_ moves even when nothing is drawn, so after a NaN end the next LineOnward also draws
// nothing, since it starts from that point.
void DrawingSurface::PaintLine(QPointF from, QPointF to, const QColor& colour) {
  // A value that is not a number has no place on the surface: no line toward it.
  if (HasPlace(from) && HasPlace(to)) StampLine(image_, PixelOf(from), PixelOf(to), penWidth_, colour.rgb());
  current_ = to;
  update();
}

void DrawingSurface::Line(QPointF from, QPointF to) { PaintLine(from, to, foreColor_); }
void DrawingSurface::Line(QPointF from, QPointF to, const QColor& colour) { PaintLine(from, to, colour); }
void DrawingSurface::LineOnward(QPointF to) { PaintLine(current_, to, foreColor_); }
void DrawingSurface::LineOnward(QPointF to, const QColor& colour) { PaintLine(current_, to, colour); }

void DrawingSurface::Point(QPointF at, const QColor& colour) {
  const QPoint pixel = PixelOf(at);
  if (HasPlace(at)) Stamp(image_, pixel.x(), pixel.y(), penWidth_, colour.rgb());
  current_ = at;
  update();
}

void DrawingSurface::Box(QPointF corner1, QPointF corner2) { Box(corner1, corner2, foreColor_); }

// Either pair of opposite corners gives the same box; each corner pixel is stamped by two edges.
void DrawingSurface::Box(QPointF corner1, QPointF corner2, const QColor& colour) {
  const QPoint a = PixelOf(corner1);
  const QPoint b = PixelOf(corner2);
  const QRgb rgb = colour.rgb();
  StampLine(image_, a, QPoint(b.x(), a.y()), penWidth_, rgb);
  StampLine(image_, QPoint(b.x(), a.y()), b, penWidth_, rgb);
  StampLine(image_, b, QPoint(a.x(), b.y()), penWidth_, rgb);
  StampLine(image_, QPoint(a.x(), b.y()), a, penWidth_, rgb);
  current_ = corner2;
  update();
}

void DrawingSurface::FilledBox(QPointF corner1, QPointF corner2, const QColor& colour) {
  const QPoint a = PixelOf(corner1);
  const QPoint b = PixelOf(corner2);
  // Edges included, clipped to the client area; the image is filled row by row, with no painter per box.
  const int left = std::max(std::min(a.x(), b.x()), 0);
  const int right = std::min(std::max(a.x(), b.x()), image_.width() - 1);
  const int top = std::max(std::min(a.y(), b.y()), 0);
  const int bottom = std::min(std::max(a.y(), b.y()), image_.height() - 1);
  const QRgb rgb = colour.rgb();
  for (int y = top; y <= bottom && left <= right; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + left, row + right + 1, rgb);
  }
  current_ = corner2;
  update();
}

// The current point is left where it was. The painter ends at the end of this method, before
// update().
void DrawingSurface::Text(QPointF topLeft, const QString& text) {
  const QPoint at = PixelOf(topLeft);
  QFont face = font();
  face.setStyleStrategy(QFont::NoAntialias);  // whole pixels: text drawn twice looks the same
  QPainter painter(&image_);
  painter.setFont(face);
  painter.setPen(foreColor_);
  // Only the rectangle's top-left corner places the text; TextDontClip keeps a long caption from
  // being cut at the rectangle.
  painter.drawText(QRect(at, QSize(4 * image_.width(), 4 * image_.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  update();
}

LineControl* DrawingSurface::AddLine(const char* name, QPointF from, QPointF to, const QColor& colour) {
  auto* line = new LineControl(this, name, from, to, colour);
  update();
  return line;
}

// The scale flag is read by ShownRect, paintEvent, WidgetPointOf and UserAtWidgetPosition; the
// minimum size includes the border on both sides.
void DrawingSurface::SetScalesToFit(int smallest) {
  scales_ = true;
  setMinimumSize(smallest + 2 * kBorderPixels, smallest + 2 * kBorderPixels);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  updateGeometry();
}

QSize DrawingSurface::sizeHint() const { return image_.size() + QSize(2 * kBorderPixels, 2 * kBorderPixels); }

QPoint DrawingSurface::WidgetPointOf(QPointF user) const {
  const QRectF shown = ShownRect();
  // Example without scaling: the client corner at (2, 2) and pixel (50, 50) give the widget point
  // (52, 52).
  const QPointF pixel = QPointF(PixelOf(user)) + QPointF(0.5, 0.5);  // the pixel's centre
  return QPoint(static_cast<int>(std::floor(shown.left() + pixel.x() * shown.width() / image_.width())),
                static_cast<int>(std::floor(shown.top() + pixel.y() * shown.height() / image_.height())));
}

QRectF DrawingSurface::ShownRect() const {
  const QRectF client = contentsRect();
  if (!scales_) return QRectF(client.topLeft(), QSizeF(image_.size()));
  // Example: a 200×100 image in a 300×300 client is shown at 300×150, with 75-pixel bands above
  // and below.
  QSizeF size = QSizeF(image_.size()).scaled(client.size(), Qt::KeepAspectRatio);
  return QRectF(client.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the sunken border
  QPainter painter(this);
  const QRectF shown = ShownRect();
  if (scales_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bands left by the kept proportions are filled with the window colour, so nothing stale
    // shows there.
    painter.fillRect(contentsRect(), palette().window());
    painter.drawImage(shown, image_);
  } else {
    painter.drawImage(shown.topLeft(), image_);
  }
  // Line controls lie above the drawing, one pixel wide, clipped to the client area.
  painter.setClipRect(contentsRect());
  painter.translate(shown.topLeft());
  // After this transform, PixelOf coordinates land on the same image pixels whether the picture is
  // scaled or not.
  if (scales_) painter.scale(shown.width() / image_.width(), shown.height() / image_.height());
  for (const LineControl* line : findChildren<LineControl*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!line->IsVisible()) continue;
    painter.setPen(QPen(line->Colour(), scales_ ? 0 : 1));  // cosmetic: one pixel at any scale
    painter.drawLine(PixelOf(line->From()), PixelOf(line->To()));
  }
}

// Undoes ShownRect and the scale, floors to the pixel under the pointer, and reports its top-left
// corner. Positions on the border or the bands give pixels outside the image and points outside
// the user frame.
QPointF DrawingSurface::UserAtWidgetPosition(QPointF position) const {
  const QRectF shown = ShownRect();
  QPointF client = position - shown.topLeft();
  if (scales_)
    client =
        QPointF(client.x() * image_.width() / shown.width(), client.y() * image_.height() / shown.height());
  return UserOf(QPoint(static_cast<int>(std::floor(client.x())), static_cast<int>(std::floor(client.y()))));
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF user = UserAtWidgetPosition(event->position());
  emit MouseMove(static_cast<float>(user.x()), static_cast<float>(user.y()));
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF user = UserAtWidgetPosition(event->position());
  emit MouseDown(static_cast<float>(user.x()), static_cast<float>(user.y()));
}

}  // namespace orvane::toolkit
