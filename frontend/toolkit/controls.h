#pragma once
// The controls of the forms, created by name and placed in twips inside their container.
// Every control's objectName is its name in the layout ("Command1", "Text5"); a member n of a
// control array is named with an underscore: Label1 (2) is "Label1_2".
// Positions are measured from the container's client corner: the form, a frame, or the client
// area of a picture box or drawing surface (inside its border).
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "twips.h"

namespace orvane::toolkit {

// How a label looks. A label that `fits` sizes itself to its caption; a `clear` one lets what lies
// behind it show through; otherwise it fills its rectangle with `back` (the face colour if unset).
struct LabelLook {
  QFont font;  // unset (default QFont) = the form's font
  bool hasFont = false;
  QColor text = QColor();  // invalid = the system's text colour
  QColor back = QColor();  // invalid = the face colour
  bool fits = false;
  bool clear = false;
  bool border = false;  // single-line border
  // Twips a label that fits may take left of its place for a caption in another language wider than
  // the one laid out, its right edge kept (a caption that ends at the box it names); or right of it,
  // its left edge kept.
  int roomLeft = 0;
  int roomRight = 0;
};

class Label : public QLabel {
 public:
  Label(QWidget* container, const char* name, const QString& caption, const Twips& at, const LabelLook& look);
  // Shows a text made by its window (a value, a unit) instead of its caption, from now on in every
  // language; a label that fits resizes to it, its top-left corner fixed.
  void SetCaption(const QString& caption);
  // A caption that may be in another language than the one laid out (`translated`): a label that
  // fits and would grow wider than it was laid out takes its room to the left, then is drawn in a
  // smaller size of its font.
  void SetCaptionInLanguage(const QString& caption, bool translated);
  // The room its caption has, in pixels: the width it was laid out with and its room beside it.
  int LayoutWidth() const { return layoutWidth_ + roomLeft_ + roomRight_; }
  // A label that fits and is wider than `pixels` is drawn in a smaller size of its laid-out font, down
  // to 60 %, until it is no wider; a narrower caption is drawn in the laid-out size.
  void FitWithin(int pixels);

 private:
  void Show(const QString& caption);

  bool fits_;
  int layoutWidth_;
  int roomLeft_, roomRight_;  // pixels
  int laidOutX_;
  QFont layoutFont_;
};

// Text box with a font and text colour of its own (invalid font/colour = the form's).
QLineEdit* AddTextBox(QWidget* container, const char* name, const QString& text, const Twips& at,
                      const QFont* font, const QColor& textColor);

// Shows `unit` in a smaller grey type at the right end inside `box` whenever the box's text leaves it
// room, so a read-out names its unit without taking room from anything beside it; an empty unit
// removes it.
void ShowUnitInside(QLineEdit* box, const QString& unit);

// Command button with the light-yellow face; a caption, or a picture when `picture` is not null.
// Enter presses it as Space does; while it has the focus it shows a dotted focus frame.
QPushButton* AddCommandButton(QWidget* container, const char* name, const QString& caption, const Twips& at,
                              const QFont* font, const QPixmap* picture = nullptr,
                              const QString& toolTip = QString());

// A frame with a coloured caption that holds option buttons.
QGroupBox* AddFrame(QWidget* container, const char* name, const QString& caption, const Twips& at,
                    const QFont& font, const QColor& captionColor);
QRadioButton* AddOptionButton(QGroupBox* frame, const char* name, const QString& caption, const Twips& at,
                              const QFont& font, bool selected);

// Rectangle shape: an outline in `border` colour, filled with `fill` when it is valid.
QWidget* AddRectangleShape(QWidget* container, const char* name, const Twips& at, const QColor& border,
                           const QColor& fill = QColor());

// Picture box that shows a stored picture on a background colour, with or without a sunken border.
struct PictureLook {
  QColor back = QColor();  // invalid = the face colour
  bool border = true;      // 2-pixel sunken border
  bool sizeToPicture = false;
  QString toolTip;
};
QLabel* AddPictureBox(QWidget* container, const char* name, const Twips& at, const QPixmap& picture,
                      const PictureLook& look);

// Offset of a container's client corner inside the widget (the border of a picture box).
QPoint ClientOrigin(const QWidget* container);

}  // namespace orvane::toolkit
