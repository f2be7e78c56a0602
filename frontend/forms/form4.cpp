/*
 * Builds the notice form: a heading, two sentences each spread over two labels in the current
 * language, and a Close button. Close only hides the form, so the registry's kept instance shows
 * again, unchanged, on the next request.
 */
#include "form4.h"

#include "controls.h"
#include "layout_font.h"
#include "pictures.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

Form4::Form4(FormRegistry&)
    : FormWindow("Form4", QString(), 9075, 3645, FrameStyle::FixedDialog,
                 LayoutFont("HG丸ｺﾞｼｯｸM-PRO", 14.25)) {
  setWindowIcon(SmileyIcon());
  LabelLook heading;
  heading.font = LayoutFont("HG丸ｺﾞｼｯｸM-PRO", 15.75);
  heading.hasFont = true;
  heading.text = QColor(0, 0, 255);
  heading.fits = true;
  heading.clear = true;
  new Label(Client(), "Label5", Ui::Ja("備 考"), {360, 240, 735, 315}, heading);

  LabelLook line;
  line.fits = true;
  line.clear = true;
  // Each sentence is translated whole and broken into lines by its language, one label a line.
  auto* label1 = new Label(Client(), "Label1", QString(), {600, 720, 7695, 285}, line);
  auto* label2 = new Label(Client(), "Label2", QString(), {600, 1200, 7125, 285}, line);
  auto* label3 = new Label(Client(), "Label3", QString(), {600, 1800, 7980, 285}, line);
  auto* label4 = new Label(Client(), "Label4", QString(), {600, 2280, 5700, 285}, line);
  // Each sentence has one line break, so its two lines go to the two labels given, in order.
  SetCaptionLines({label1, label2}, Ui::Ja("ここに示されたＸ線照射野内の線量・線質分布は、あくまで\n"
                                           "近似Ｘ線スペクトルを用いた理論計算によるものです。"));
  SetCaptionLines({label3, label4}, Ui::Ja("実際には、絞り機構からの散乱線、光反射ミラーの材質・厚さ\n"
                                           "・方向などにより、分布は変わってきます。"));

  const QFont closeFont = LayoutFont("Times New Roman", 14.25);
  Command1 =
      AddCommandButton(Client(), "Command1", QStringLiteral("Close"), {3960, 3000, 1215, 495}, &closeFont);
  // Hiding keeps the form object alive in the registry.
  connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
}

}  // namespace orvane
