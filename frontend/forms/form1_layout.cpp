// Controls of Form1, as laid out in twips; the line controls and legend labels in the user units
// and client positions of their picture boxes.
#include "field_map.h"
#include "form1.h"
#include "layout_font.h"
#include "pictures.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

// Font families are passed to LayoutFont: the rounded face for the Japanese captions, Times for
// numbers and graphs.
constexpr const char* kRounded = "HG丸ｺﾞｼｯｸM-PRO";
constexpr const char* kTimes = "Times New Roman";
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

// fits is always set. The font is copied, and hasFont set, only when a pointer is given; nullptr
// leaves the label's own font. The default QColor() is an invalid colour.
LabelLook Look(bool clear, const QColor& text = QColor(), const QFont* font = nullptr) {
  LabelLook look;
  look.fits = true;
  look.clear = clear;
  look.text = text;
  if (font) {
    look.font = *font;
    look.hasFont = true;
  }
  return look;
}

// Side labels are borderless picture boxes that show the cathode and anode pictures beside the
// image and the profile.
QLabel* AddSideLabel(QWidget* form, const char* name, const Twips& at, const QPixmap& picture) {
  PictureLook look;
  look.border = false;
  return AddPictureBox(form, name, at, picture, look);
}

}  // namespace

void Form1::BuildImage() {
  // Picture2 and Picture1 share the same x origin (-6) and extent (613). A field column therefore
  // sits at the same x in both, which lets ShowReadout move Line18 and Line19 with one x.
  Picture2 = new DrawingSurface(Client(), "Picture2", {360, 1200, 9255, 9255}, UserFrame{-6, -306, 613, 613},
                                QColor(224, 224, 224), font());
  AddFieldAxes(Picture2);
  // Line17 and Line18 are the image's cursor lines. ShowReadout makes them visible and moves them
  // to the pointer, so these ends are only their starting places.
  Line17 = Picture2->AddLine("Line17", {-6, -162}, {610, -162}, kBlue);
  Line18 = Picture2->AddLine("Line18", {74, -306}, {74, 302}, kBlue);

  AddSideLabel(Client(), "Picture4", {0, 5280, 375, 1815}, CathodeSidePicture());
  AddSideLabel(Client(), "Picture5", {9600, 5400, 375, 1815}, AnodeSidePicture());

  const QFont times12 = LayoutFont(kTimes, 12);
  Picture7 = new DrawingSurface(Client(), "Picture7", {9600, 1200, 1095, 4095}, UserFrame{0, 262, 10, -269},
                                kWhite, times12);
  AddFieldLegendLabels(Picture7);
  // ShowScale finds Label24 by this name and switches it between "%" and µGy/mAs, so the name must
  // not change.
  new Label(Client(), "Label24", QStringLiteral("%"), {10320, 5280, 195, 285},
            Look(true, QColor(), &times12));
}

void Form1::BuildGraphs() {
  const QFont times12 = LayoutFont(kTimes, 12);
  const QFont graphFont = LayoutFont(kTimes, 15.75);
  Picture3 = new DrawingSurface(Client(), "Picture3", {10800, 120, 9255, 5175},
                                UserFrame{-20, 123, 172, -133}, kWhite, graphFont);
  Command3 =
      AddCommandButton(Client(), "Command3", QStringLiteral("Clear"), {18840, 240, 1095, 495}, nullptr);
  new Label(Client(), "Label22", QStringLiteral("X ="), {12720, 5280, 360, 285},
            Look(false, kBlue, &times12));
  TextBox[4] =
      AddTextBox(Client(), "Text4", QStringLiteral("Text4"), {13200, 5280, 735, 375}, &times12, kBlue);
  new Label(Client(), "Label23", QStringLiteral("Y ="), {14160, 5280, 360, 285},
            Look(false, kBlue, &times12));
  TextBox[5] =
      AddTextBox(Client(), "Text5", QStringLiteral("Text5"), {14640, 5280, 735, 375}, &times12, kBlue);
  // Text4 and Text5 hold the pressed point in whole millimetres.
  for (int box : {4, 5}) ShowUnitInside(TextBox[box], QStringLiteral("mm"));

  Picture1 = new DrawingSurface(Client(), "Picture1", {10800, 5640, 9255, 4815},
                                UserFrame{-6, 123, 613, -133}, kWhite, graphFont);
  // Line19 is the profile's cursor. ShowReadout keeps these y ends (120 to 0) and moves only its x
  // to the pointer.
  Line19 = Picture1->AddLine("Line19", {170, 120}, {170, 0}, kBlue);
  // ShowScale finds Label8 and Label21 by name and recaptions them. On its first call it stores
  // their laid-out positions as the reference for every later move. Label21 starts right of
  // Picture1's left edge, so ShowScale treats it as the right mark, shrinking it to the strip
  // beside the profile; Label8 keeps its place.
  new Label(Client(), "Label8", QStringLiteral("1.0"), {10440, 6360, 345, 315}, Look(true));
  new Label(Client(), "Label7", QStringLiteral("0"), {10600, 9960, 135, 315}, Look(true));
  new Label(Client(), "Label21", QStringLiteral("1.0"), {20040, 6360, 345, 315}, Look(true));
  new Label(Client(), "Label13", QStringLiteral("0"), {20040, 9960, 135, 315}, Look(true));
  AddSideLabel(Client(), "Picture8", {10500, 7200, 375, 1815}, CathodeSidePicture());
  AddSideLabel(Client(), "Picture6", {19920, 7200, 375, 1815}, AnodeSidePicture());
}

void Form1::BuildLayout() {
  const QFont japanese12 = LayoutFont(kRounded, 12);
  Frame1 =
      AddFrame(Client(), "Frame1", Ui::Ja(" 分布表示項目を選択"), {360, 120, 7335, 975}, japanese12, kBlue);
  // Option1 is created checked, so energy fluence is the default quantity. Command1Click draws HVL
  // whenever neither Option1 nor Option2 is checked.
  Option1 = AddOptionButton(Frame1, "Option1", Ui::Ja("エネルギーフルエンス"), {240, 360, 2895, 375},
                            japanese12, true);
  Option2 =
      AddOptionButton(Frame1, "Option2", Ui::Ja("空気カーマ"), {3240, 360, 1695, 375}, japanese12, false);
  Option3 =
      AddOptionButton(Frame1, "Option3", Ui::Ja("アルミ半価層"), {5160, 360, 1935, 375}, japanese12, false);
  const QFont drawFont = LayoutFont(kRounded, 15.75);
  Command1 = AddCommandButton(Client(), "Command1", Ui::Ja("描 画"), {7920, 240, 1695, 855}, &drawFont);

  PictureLook puppy;
  puppy.back = kBlue;
  puppy.border = false;
  puppy.sizeToPicture = true;
  puppy.toolTip = Ui::Ja("   さわるな  !!   ");
  AddPictureBox(Client(), "Picture9", {9960, 360, 480, 480}, PuppyPicture(), puppy);

  BuildImage();
  BuildGraphs();

  new Label(Client(), "Label1", QStringLiteral("X ="), {360, 10605, 435, 315}, Look(false));
  // TextBox slots 1 to 5 are filled in this file and slot 0 is never set. Slots 1 to 3 are the
  // pointer read-out that HideReadout clears.
  TextBox[1] =
      AddTextBox(Client(), "Text1", QStringLiteral("Text1"), {840, 10560, 855, 450}, nullptr, QColor());
  new Label(Client(), "Label2", QStringLiteral("Y ="), {1920, 10605, 435, 315}, Look(false));
  TextBox[2] =
      AddTextBox(Client(), "Text2", QStringLiteral("Text2"), {2400, 10560, 855, 450}, nullptr, QColor());
  // Command1Click replaces this caption with the drawn quantity's caption. It then moves the label
  // so it ends just left of Text3, whatever its new width.
  Label3 = new Label(Client(), "Label3", QStringLiteral("?  ="), {4920, 10605, 435, 315}, Look(false));
  Label3->hide();  // until a drawing gives the read-out a quantity to name
  // Text3 gets no fixed unit here. Command1Click sets one for each quantity, and an empty one
  // where Label3 already names it.
  TextBox[3] =
      AddTextBox(Client(), "Text3", QStringLiteral("Text3"), {5400, 10560, 1095, 450}, nullptr, QColor());
  for (int box : {1, 2}) ShowUnitInside(TextBox[box], QStringLiteral("mm"));
  new Label(Client(), "Label5", QStringLiteral("Mouse move  and click"), {7080, 10500, 2625, 315},
            Look(true, kBlue));
  new Label(Client(), "Label6", QStringLiteral("on distribution image"), {7200, 10750, 2355, 315},
            Look(true, kBlue));
  Label4 = new Label(Client(), "Label4", QStringLiteral("Profile"), {15120, 10680, 735, 315}, Look(true));

  Command4 = AddCommandButton(Client(), "Command4", Ui::Ja("備 考"), {18360, 10560, 975, 495}, &japanese12);
  const QFont exitFont = LayoutFont("Century", 11.25);
  Command2 = AddCommandButton(Client(), "Command2", QString(), {19680, 10560, 495, 495}, &exitFont, nullptr,
                              QStringLiteral(" bye bye "));
  ShowExitSign(Command2);
}

}  // namespace orvane
