/*
 * Builds the forms' widgets from twip rectangles: each Add function creates a Qt widget on its
 * container, names it, colours it through its palette and places it with PlaceIn. Label keeps its
 * laid-out width, position and font, so a translated caption can shrink the font and, given room
 * on the left, grow leftward. ShowUnitInside adds a small grey unit label inside a line edit,
 * placed again on every text change and hidden when the value would reach it.
 */
#include "controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "layout_font.h"
#include "translation.h"

namespace orvane::toolkit {

namespace {

// Twips become pixels, then shift by the container's client origin, so children of a bordered
// QFrame start inside its border.
QRect PlaceIn(const QWidget* container, const Twips& at) {
  return ToPixels(at).translated(ClientOrigin(container));
}

// An invalid colour, such as a default QColor, leaves the style's colour in place.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  if (!colour.isValid()) return;
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

class RectangleShape : public QWidget {
 public:
  RectangleShape(QWidget* container, const QColor& border, const QColor& fill)
      : QWidget(container), border_(border), fill_(fill) {
    // Mouse events pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (fill_.isValid()) painter.fillRect(rect(), fill_);
    painter.setPen(border_);
    // A one-pixel pen draws the right and bottom edges outside a QRect's size, so shrinking by one
    // keeps the outline inside: a 100 x 20 shape outlines pixels 0 to 99 and 0 to 19.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  QColor border_;
  QColor fill_;
};

// A command button that Enter presses as Space does, and that shows a dotted focus frame inside its
// edge whenever it has the focus, not only after the keyboard has moved it: the forms move the focus
// to the next button of each step themselves.
class CommandButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The keypad's Enter carries KeypadModifier, which is masked out; with Shift or Ctrl held, the
    // key goes to QPushButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(kTextColor, 1, Qt::DotLine));
    // With the 4-pixel inset, a 75-pixel-wide button gets its dots from x = 4 to x = 70.
    painter.drawRect(rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
  }

 private:
  static constexpr int kFocusInset = 4;  // pixels inside the button's edge
};

}  // namespace

QPoint ClientOrigin(const QWidget* container) {
  // QGroupBox is not a QFrame, so its children are placed from its own corner.
  if (const auto* frame = qobject_cast<const QFrame*>(container)) return frame->contentsRect().topLeft();
  return QPoint(0, 0);
}

Label::Label(QWidget* container, const char* name, const QString& caption, const Twips& at,
             const LabelLook& look)
    : QLabel(container),
      fits_(look.fits),
      layoutWidth_(ToPixels(at).width()),
      roomLeft_(TwipsToPixels(look.roomLeft)),
      roomRight_(TwipsToPixels(look.roomRight)),
      laidOutX_(0) {
  setObjectName(QString::fromLatin1(name));
  if (look.hasFont) setFont(look.font);
  SetColour(this, QPalette::WindowText, look.text.isValid() ? look.text : kTextColor);
  if (!look.clear) {
    setAutoFillBackground(true);
    SetColour(this, QPalette::Window, look.back);
  }
  if (look.border) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
  setMargin(0);
  setIndent(0);
  // Fitting labels hug their caption from the top-left and are resized to it; others centre it in
  // their fixed box.
  setAlignment(look.fits ? (Qt::AlignLeft | Qt::AlignTop) : Qt::AlignCenter);
  setGeometry(PlaceIn(container, at));
  // Taken after placement and font setup: these are the home position and full-size font that
  // fitting returns to.
  laidOutX_ = x();
  layoutFont_ = font();
  toolkit::SetCaption(this, caption);
}

void Label::SetCaptionInLanguage(const QString& caption, bool translated) {
  Show(caption);
  // An untranslated caption gets an unlimited width, so the loop in FitWithin stops at full size.
  FitWithin(translated ? LayoutWidth() : std::numeric_limits<int>::max());
  // A fitting label with room on the left grows leftward, keeping its right edge: laid out at x =
  // 100 and 80 wide, at 95 wide it moves to min(100, 85) = 85; at 60 wide it stays at 100.
  if (fits_ && roomLeft_ > 0) move(std::min(laidOutX_, laidOutX_ + layoutWidth_ - width()), y());
}

void Label::FitWithin(int pixels) {
  // Always starts from the laid-out font, so earlier shrinks never add up.
  QFont shown = layoutFont_;
  if (fits_) {
    // In steps of 2 % down to 60 % of the laid-out size, until the caption fits.
    const bool points = layoutFont_.pointSizeF() > 0;  // else the size is in pixels
    const double size = points ? layoutFont_.pointSizeF() : layoutFont_.pixelSize();
    // Tries 100 %, 98 % and so on down to about 62 %; if nothing fits, the smallest size tried
    // stays. Pixel sizes truncate: 13 px at 98 % is 12.
    for (double scale = 1.0; scale > 0.6; scale -= 0.02) {
      if (points)
        shown.setPointSizeF(size * scale);
      else
        shown.setPixelSize(static_cast<int>(size * scale));
      if (QFontMetrics(shown).horizontalAdvance(text()) <= pixels) break;
    }
  }
  if (font() == shown) return;
  setFont(shown);
  if (fits_) resize(sizeHint());
}

void Label::SetCaption(const QString& caption) {
  ForgetCaption(this);
  // Shows the caption without refitting the font or moving the label.
  Show(caption);
}

void Label::Show(const QString& caption) {
  setText(caption);
  if (fits_) resize(sizeHint());
}

QLineEdit* AddTextBox(QWidget* container, const char* name, const QString& text, const Twips& at,
                      const QFont* font, const QColor& textColor) {
  auto* box = new QLineEdit(text, container);
  box->setObjectName(QString::fromLatin1(name));
  if (font) box->setFont(*font);
  SetColour(box, QPalette::Text, textColor);
  box->setGeometry(PlaceIn(container, at));
  return box;
}

namespace {

// The unit sits at the right end while the text leaves it room; a text too wide for both keeps the
// whole box, so a value is never cut.
void PlaceUnit(QLineEdit* box, QLabel* label) {
  const QString unit = label->text();
  const int width = unit.isEmpty() ? 0 : label->fontMetrics().horizontalAdvance(unit) + 2;
  const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
  // A box 100 wide with a 2-pixel frame and a 20-pixel unit leaves 100 − 4 − 4 − 20 = 72 pixels
  // for the value.
  const int room = box->width() - 2 * frame - 4 - width;  // QLineEdit keeps 2 px each side
  const bool shown =
      width > 0 && !box->text().isEmpty() && box->fontMetrics().horizontalAdvance(box->text()) <= room;
  label->setGeometry(box->width() - frame - width, 0, width, box->height());
  // The right margin is reserved only while the unit shows, so a hidden unit never narrows the
  // value.
  box->setTextMargins(0, 0, shown ? width : 0, 0);
  label->setVisible(shown);
}

}  // namespace

void ShowUnitInside(QLineEdit* box, const QString& unit) {
  // Found among direct children by name, so a repeated call reuses the label and connects
  // textChanged only once.
  auto* label = box->findChild<QLabel*>(QStringLiteral("unit"), Qt::FindDirectChildrenOnly);
  if (!label) {
    label = new QLabel(box);
    label->setObjectName(QStringLiteral("unit"));
    QFont small = box->font();
    // Three fifths of the box's font: 15 px gives 9, never below 1.
    if (small.pixelSize() > 0)
      small.setPixelSize(std::max(1, small.pixelSize() * 3 / 5));
    else
      small.setPointSizeF(small.pointSizeF() * 0.6);
    label->setFont(small);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetColour(label, QPalette::WindowText, QColor(96, 96, 96));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(box, &QLineEdit::textChanged, label, [box, label] { PlaceUnit(box, label); });
  }
  label->setText(unit);
  PlaceUnit(box, label);
}

QPushButton* AddCommandButton(QWidget* container, const char* name, const QString& caption, const Twips& at,
                              const QFont* font, const QPixmap* picture, const QString& toolTip) {
  auto* button = new CommandButton(container);
  button->setObjectName(QString::fromLatin1(name));
  if (font) button->setFont(*font);
  // A usable picture replaces the caption; a null one falls back to the text.
  if (picture && !picture->isNull()) {
    button->setIcon(QIcon(*picture));
    button->setIconSize(picture->size());
  } else {
    SetCaption(button, caption);
  }
  SetColour(button, QPalette::Button, kButtonFace);
  SetColour(button, QPalette::ButtonText, kTextColor);
  SetToolTip(button, toolTip);
  // Off so that focus never makes it a dialog's default button; Enter is handled in CommandButton.
  button->setAutoDefault(false);
  button->setGeometry(PlaceIn(container, at));
  return button;
}

QGroupBox* AddFrame(QWidget* container, const char* name, const QString& caption, const Twips& at,
                    const QFont& font, const QColor& captionColor) {
  auto* frame = new QGroupBox(container);
  SetCaption(frame, caption);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFont(font);
  SetColour(frame, QPalette::WindowText, captionColor);
  frame->setGeometry(PlaceIn(container, at));
  return frame;
}

QRadioButton* AddOptionButton(QGroupBox* frame, const char* name, const QString& caption, const Twips& at,
                              const QFont& font, bool selected) {
  auto* option = new QRadioButton(frame);
  SetCaption(option, caption);
  option->setObjectName(QString::fromLatin1(name));
  option->setFont(font);
  SetColour(option, QPalette::WindowText, kTextColor);
  option->setChecked(selected);
  option->setGeometry(PlaceIn(frame, at));
  return option;
}

QWidget* AddRectangleShape(QWidget* container, const char* name, const Twips& at, const QColor& border,
                           const QColor& fill) {
  auto* shape = new RectangleShape(container, border, fill);
  shape->setObjectName(QString::fromLatin1(name));
  shape->setGeometry(PlaceIn(container, at));
  return shape;
}

QLabel* AddPictureBox(QWidget* container, const char* name, const Twips& at, const QPixmap& picture,
                      const PictureLook& look) {
  auto* box = new QLabel(container);
  box->setObjectName(QString::fromLatin1(name));
  box->setAutoFillBackground(true);
  SetColour(box, QPalette::Window, look.back);
  if (look.border) {
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(2);
  }
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  box->setPixmap(picture);
  SetToolTip(box, look.toolTip);
  QRect place = PlaceIn(container, at);
  // Grows the box to the picture plus the frame on both sides: a 32 x 32 picture in the 2-pixel
  // sunken panel gives 36 x 36.
  if (look.sizeToPicture && !picture.isNull())
    place.setSize(picture.size() + 2 * QSize(box->frameWidth(), box->frameWidth()));
  box->setGeometry(place);
  return box;
}

}  // namespace orvane::toolkit
