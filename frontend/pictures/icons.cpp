// The three small pictures: window icon, exit sign, puppy.
#include <QAbstractButton>
#include <QEvent>
#include <QPainterPath>

#include "language.h"
#include "painting.h"
#include "pictures.h"

namespace orvane {
namespace {

using namespace pictures_detail;

const QColor kSmileyYellow(255, 220, 0);
const QColor kSmileyOutline(120, 80, 0);
const QColor kExitGreen(0, 150, 70);
const QColor kPuppyBlue(0, 0, 255);
const QColor kPuppyBrown(170, 105, 45);
const QColor kPuppyDarkBrown(105, 60, 25);

// Drawn in a 32 x 32 frame and scaled, so the 16 x 16 icon keeps the same face.
QPixmap SmileyPixmap(int side) {
  // The transparent fill leaves only the round face visible in the icon's corners.
  QPixmap pixmap = FilledPixmap(QSize(side, side), Qt::transparent);
  QPainter painter(&pixmap);
  PreparePainter(painter);
  // Every coordinate below is in the 32-unit frame; for side 16 the factor is 0.5.
  painter.scale(side / 32.0, side / 32.0);
  painter.setPen(QPen(kSmileyOutline, 1.5));
  painter.setBrush(kSmileyYellow);
  painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRectF(9.5, 9, 4, 6));
  painter.drawEllipse(QRectF(18.5, 9, 4, 6));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
  // Qt's arc angles are in sixteenths of a degree. The arc starts 20° below the right-hand
  // horizontal and sweeps 140° clockwise, so it runs along the bottom of the circle.
  painter.drawArc(QRectF(8, 8, 16, 16), -20 * 16, -140 * 16);  // the smile: lower arc
  return pixmap;
}

}  // namespace

QPixmap SmileyPicture(int side) { return SmileyPixmap(side); }

QIcon SmileyIcon() {
  QIcon icon;
  // Both sizes are added so Qt can pick the nearer one instead of scaling a single image.
  icon.addPixmap(SmileyPixmap(32));
  icon.addPixmap(SmileyPixmap(16));
  return icon;
}

QPixmap ExitSignPicture(bool english) {
  QPixmap pixmap = FilledPixmap(QSize(32, 32), kExitGreen);
  QPainter painter(&pixmap);
  PreparePainter(painter);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(1.5, 1.5, 29, 29));

  // Arrow up and to the left, in the upper half.
  const QPointF tip(6, 4);
  const QPointF tail(19, 15);
  painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::FlatCap));
  // The shaft stops 35% of the way from the tip toward the tail, leaving the space nearer the tip
  // to the arrow head drawn next.
  painter.drawLine(tail, tip + (tail - tip) * 0.35);
  DrawArrowHead(painter, tail, tip, 7.5, 4.5);

  painter.setPen(Qt::white);
  // The Latin "EXIT" needs a smaller font and a slightly wider box than the two Japanese
  // characters to fit the lower half.
  if (english) {
    painter.setFont(PixelFont(kJapaneseFace, 10, true));
    painter.drawText(QRectF(1, 16, 30, 13), Qt::AlignCenter, QStringLiteral("EXIT"));
  } else {
    painter.setFont(PixelFont(kJapaneseFace, 12, true));
    painter.drawText(QRectF(2, 15, 28, 15), Qt::AlignCenter, QString::fromUtf8("出口"));
  }
  return pixmap;
}

namespace {

// Redraws the button's exit sign when the application's translation changes.
class ExitSignKeeper : public QObject {
 public:
  // The keeper is the button's child, so it is deleted with the button. The sign is drawn once at
  // once, not only after the first language change.
  explicit ExitSignKeeper(QAbstractButton* button) : QObject(button), button_(button) {
    button->installEventFilter(this);
    Show();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && event->type() == QEvent::LanguageChange) Show();
    // Returning false lets the button still handle the LanguageChange event itself.
    return false;
  }

 private:
  void Show() {
    const QPixmap sign = ExitSignPicture(CurrentLanguage() == Language::English);
    button_->setIcon(QIcon(sign));
    button_->setIconSize(sign.size());
  }
  QAbstractButton* button_;
};

}  // namespace

// Ownership passes to the button through the QObject parent, so the pointer is not kept.
void ShowExitSign(QAbstractButton* button) { new ExitSignKeeper(button); }

QPixmap PuppyPicture() {
  QPixmap pixmap = FilledPixmap(QSize(32, 32), kPuppyBlue);
  QPainter painter(&pixmap);
  PreparePainter(painter);
  painter.setPen(Qt::NoPen);

  painter.setBrush(kPuppyBrown);
  // The tail is drawn first so that the body painted later covers its root.
  QPainterPath tail;
  tail.moveTo(7, 16);
  tail.quadTo(3, 13, 4, 8);
  // strokePath uses its own pen, so the NoPen set above only affects the filled shapes.
  painter.strokePath(tail, QPen(kPuppyBrown, 2.2, Qt::SolidLine, Qt::RoundCap));
  // The legs come before the body, so the body hides their tops.
  for (double legX : {8.0, 11.5, 17.5, 21.0}) painter.drawRoundedRect(QRectF(legX, 19, 2.8, 9), 1, 1);
  painter.drawEllipse(QRectF(5, 13, 19, 10));  // body
  painter.drawEllipse(QRectF(18, 5, 10, 10));  // head
  painter.drawEllipse(QRectF(23, 9, 8, 6));    // muzzle

  // Ear, eye, nose and tongue are painted after the head and muzzle so that they appear on top.
  painter.setBrush(kPuppyDarkBrown);
  painter.drawEllipse(QRectF(18, 6, 4.5, 8.5));  // drooping ear
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRectF(23.5, 8, 2.2, 2.2));  // eye
  painter.drawEllipse(QRectF(29, 9.8, 2.5, 2.2));  // nose
  painter.setBrush(QColor(255, 120, 150));
  painter.drawEllipse(QRectF(26, 14, 3, 3));  // tongue
  return pixmap;
}

}  // namespace orvane
