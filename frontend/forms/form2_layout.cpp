// Controls of Form2, as laid out in twips.
#include "controls.h"
#include "form2.h"
#include "layout_font.h"
#include "pictures.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

constexpr const char* kRounded = "HG丸ｺﾞｼｯｸM-PRO";
constexpr const char* kTimes = "Times New Roman";

// This is the common look of the fitted labels: the given font, fitting and clearing on, and
// `roomLeft` twips of extra room to the left. The text colour defaults to a default-constructed
// QColor.
LabelLook Fitting(const QFont& font, const QColor& text = QColor(), int roomLeft = 0) {
  LabelLook look;
  look.roomLeft = roomLeft;
  look.font = font;
  look.hasFont = true;
  look.fits = true;
  look.clear = true;
  look.text = text;
  return look;
}

// A condition's name ends just left of its box; in another language it may take the panel's room to
// its left, up to the panel's edge (11280 twips) and a margin.
constexpr int kPanelInsideLeft = 11280 + 60;
// The room is the distance from the label's left edge to the panel's inner edge. For Label1_4 at
// 12600 that is 12600 − 11340 = 1260 twips; for Label1_0 at 11880 it is only 540.
LabelLook ConditionName(const QFont& font, int left) {
  return Fitting(font, QColor(), left - kPanelInsideLeft);
}

void AddConditionLabels(QWidget* form) {
  const QFont heading = LayoutFont(kRounded, 15.75);
  const QFont japanese = LayoutFont(kRounded, 12);
  const QFont times = LayoutFont(kTimes, 12);
  new Label(form, "Label1_2", Ui::Ja("照射条件設定"), {12480, 720, 1890, 315},
            Fitting(heading, QColor(0, 0, 192)));
  new Label(form, "Label1_4", Ui::Ja("整流方式"), {12600, 1395, 960, 240}, ConditionName(japanese, 12600));

  // The rectifying method has no box. It is a fixed, bordered white label at the boxes' left
  // (13800) and width (975), in their dark blue.
  LabelLook fixedValue;
  fixedValue.font = LayoutFont("メイリオ", 11.25);
  fixedValue.hasFont = true;
  fixedValue.back = QColor(255, 255, 255);
  fixedValue.text = QColor(0, 0, 192);
  fixedValue.border = true;
  new Label(form, "Label12", Ui::Ja("定電圧"), {13800, 1320, 975, 375}, fixedValue);
  // The fixed value's gloss: "定電圧 constant", "Constant potential"; up to the panel's right edge.
  LabelLook gloss = Fitting(times);
  // The panel's right edge 16335 (11280 + 5055), less a 60 margin, less the label's right edge
  // 14880 + 765 = 15645, leaves 630 twips.
  gloss.roomRight = 16335 - 60 - (14880 + 765);
  new Label(form, "Label10", Ui::Ja("constant"), {14880, 1389, 765, 285}, gloss);

  new Label(form, "Label1_1", Ui::Ja("Ｘ線管電圧"), {12360, 1920, 1200, 240}, ConditionName(japanese, 12360));
  // Unit labels are literals, not passed through Ui::Ja, so they read the same in every language;
  // the ranges they show are only text.
  new Label(form, "Label6", QStringLiteral("kV (40 - 148)"), {14880, 1905, 1335, 285}, Fitting(times));
  new Label(form, "Label1_0", Ui::Ja("ターゲット角度"), {11880, 2400, 1680, 240},
            ConditionName(japanese, 11880));
  new Label(form, "Label5", QStringLiteral("deg. (10-20)"), {14880, 2370, 1170, 285}, Fitting(times));
  new Label(form, "Label2_1", Ui::Ja("固有ろ過（AL当量）"), {11520, 2880, 2295, 240}, Fitting(japanese));
  new Label(form, "Label7", QStringLiteral("mmAl eq."), {14880, 2824, 885, 285}, Fitting(times));
  new Label(form, "Label3", Ui::Ja("アルミ付加フィルタ"), {11520, 3360, 2160, 240}, Fitting(japanese));
  new Label(form, "Label8", QStringLiteral("mm"), {14880, 3294, 345, 285}, Fitting(times));
  new Label(form, "Label4", Ui::Ja("銅付加フィルタ"), {12000, 3840, 1680, 240},
            ConditionName(japanese, 12000));
  new Label(form, "Label9", QStringLiteral("mm"), {14880, 3787, 345, 285}, Fitting(times));
}

}  // namespace

// The client area is laid out in twips. Later children lie over earlier ones, so each backdrop is
// created before what sits on it.
void Form2::BuildLayout() {
  const QFont title = LayoutFont(kTimes, 18, FontStyle::Italic);
  new Label(Client(), "Label30", QStringLiteral("X-ray spectrum at beam axis"), {3120, 105, 4185, 405},
            Fitting(title, QColor(255, 255, 0)));  // yellow copy behind the red title
  // This copy is 15 twips left of and above the yellow one and created after it, so the yellow
  // shows to its lower right.
  new Label(Client(), "Label31", QStringLiteral("X-ray spectrum at beam axis"), {3105, 90, 4185, 405},
            Fitting(title, QColor(255, 0, 0)));

  // Picture3 maps a user frame of 0 to 6000 by 0 to 2500 onto its 10935 × 6375 twip area.
  Picture3 = new DrawingSurface(Client(), "Picture3", {240, 480, 10935, 6375}, UserFrame{0, 0, 6000, 2500},
                                QColor(255, 255, 255), LayoutFont(kTimes, 15.75));

  PictureLook puppy;
  puppy.back = QColor(0, 0, 255);
  puppy.border = false;
  puppy.sizeToPicture = true;
  puppy.toolTip = QStringLiteral("   Wooo  !!   ");
  AddPictureBox(Client(), "Picture2", {15360, 0, 480, 480}, PuppyPicture(), puppy);

  LabelLook panel;
  panel.back = QColor(192, 255, 255);
  panel.border = true;
  // The panel label is made before the condition labels and boxes so that they are drawn over its
  // colour.
  new Label(Client(), "Label22", QString(), {11280, 480, 5055, 3855}, panel);
  AddConditionLabels(Client());

  const QFont boxFont = LayoutFont(kTimes, 12);
  const QColor darkBlue(0, 0, 192);
  // Boxes are stored by number, not by position. Text5 at 2280 sits between Text1 and Text2,
  // beside the target-angle label, in a brighter blue; TextBox[0] stays null.
  TextBox[1] =
      AddTextBox(Client(), "Text1", QStringLiteral("Text1"), {13800, 1800, 975, 405}, &boxFont, darkBlue);
  TextBox[5] = AddTextBox(Client(), "Text5", QStringLiteral("Text5"), {13800, 2280, 975, 420}, &boxFont,
                          QColor(0, 0, 255));
  TextBox[2] =
      AddTextBox(Client(), "Text2", QStringLiteral("Text2"), {13800, 2760, 975, 390}, &boxFont, darkBlue);
  TextBox[3] =
      AddTextBox(Client(), "Text3", QStringLiteral("Text3"), {13800, 3240, 975, 405}, &boxFont, darkBlue);
  TextBox[4] =
      AddTextBox(Client(), "Text4", QStringLiteral("Text4"), {13800, 3720, 975, 405}, &boxFont, darkBlue);

  const QFont buttonFont = LayoutFont(kRounded, 14.25);
  Command1 =
      AddCommandButton(Client(), "Command1", Ui::Ja("Ｘ線スペクトル"), {11400, 4560, 2775, 615}, &buttonFont);
  Command3 =
      AddCommandButton(Client(), "Command3", Ui::Ja("リセット"), {14520, 4560, 1695, 615}, &buttonFont);
  Command6 = AddCommandButton(Client(), "Command6", Ui::Ja("照射野内分布の計算"), {11400, 5280, 3975, 735},
                              &buttonFont);
  Command4 =
      AddCommandButton(Client(), "Command4", Ui::Ja("計算結果の表示"), {11400, 6120, 3975, 735}, &buttonFont);
  const QFont exitFont = LayoutFont("Century", 11.25);
  // The exit button is created with an empty caption; ShowExitSign then gives it its face.
  Command2 = AddCommandButton(Client(), "Command2", QString(), {15720, 6240, 495, 495}, &exitFont, nullptr,
                              QStringLiteral(" bye bye "));
  ShowExitSign(Command2);
}

}  // namespace orvane
