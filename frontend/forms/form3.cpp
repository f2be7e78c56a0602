/*
 * Builds the title form: a framed description laid out line by line in the current language, the
 * name drawn twice as a shadowed title, a schematic picture, and start and exit buttons. Starting
 * asks the registry for the conditions form, which is created and loaded only on the first
 * request. The registry shows that form and this one is hidden. Exiting, by button or close box,
 * goes through the registry's EndProgram with status 0.
 */
#include "form3.h"

#include <QCloseEvent>
#include <vector>

#include "controls.h"
#include "form2.h"
#include "form_registry.h"
#include "layout_font.h"
#include "pictures.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

constexpr const char* kRounded = "HG丸ｺﾞｼｯｸM-PRO";

// All description labels are created first. Only the fixed terms get captions; the sentence lines
// start empty and are filled below by SetCaptionLines, which finds them again by name.
void AddDescription(QWidget* form) {
  LabelLook line;
  line.font = LayoutFont(kRounded, 15.75);
  line.hasFont = true;
  line.fits = true;
  line.clear = true;
  struct Line {
    const char* name;
    const char* caption;  // nullptr: a line of a sentence below
    Twips at;
  };
  static const Line kLines[] = {
      {"Label3", nullptr, {600, 1800, 4095, 315}},
      {"Label10", nullptr, {600, 2160, 4410, 315}},
      {"Label4", Ui::Ja("線量"), {840, 2760, 630, 315}},
      {"Label5", Ui::Ja("エネルギーフルエンス"), {1800, 2760, 3150, 315}},
      {"Label6", Ui::Ja("空気カーマ（照射線量）"), {1800, 3120, 3465, 315}},
      {"Label7", Ui::Ja("線質"), {840, 3720, 630, 315}},
      {"Label8", Ui::Ja("Ｘ線スペクトル"), {1800, 3720, 2205, 315}},
      {"Label9", Ui::Ja("アルミニウム半価層"), {1800, 4080, 2835, 315}},
      {"Label11", nullptr, {600, 4680, 3780, 315}},
      {"Label12", nullptr, {600, 5040, 2205, 315}},
      {"Label14", nullptr, {600, 5640, 945, 315}},
      {"Label13", nullptr, {960, 6000, 3780, 315}},
      {"Label15", nullptr, {960, 6360, 2520, 315}},
  };
  for (const Line& l : kLines)
    new Label(form, l.name, l.caption ? QString::fromUtf8(l.caption) : QString(), l.at, line);

  // Each sentence is translated whole and broken into lines by its language, one label a line.
  struct Sentence {
    const char* japanese;
    std::vector<const char*> labels;
  };
  static const Sentence kSentences[] = {
      {Ui::Ja("診断Ｘ線の照射野内における\n線量，線質の均一性を調べます"), {"Label3", "Label10"}},
      {Ui::Ja("幾何学的配置は右模式図に\n示すとおりです"), {"Label11", "Label12"}},
      {Ui::Ja("ただし\n絞り機構内の反射ミラーは\n考慮していません"), {"Label14", "Label13", "Label15"}},
  };
  // findChild searches only the form's direct children, where these labels were just created, so
  // every name in kSentences must also appear in kLines.
  for (const Sentence& sentence : kSentences) {
    std::vector<QObject*> labels;
    for (const char* name : sentence.labels)
      labels.push_back(form->findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    // The Japanese sentences have as many lines as labels: two, two and three.
    SetCaptionLines(labels, QString::fromUtf8(sentence.japanese));
  }
}

}  // namespace

// The form is 9855 by 7410 twips with a fixed dialog frame; widgets are added back to front, since
// each later child is drawn over earlier ones.
Form3::Form3(FormRegistry& registry)
    : FormWindow("Form3", QStringLiteral("   Orvane"), 9855, 7410, FrameStyle::FixedDialog,
                 LayoutFont(kRounded, 14.25)),
      registry_(registry) {
  setWindowIcon(SmileyIcon());
  // The double frame lies behind the description.
  AddRectangleShape(Client(), "Shape2", {450, 1635, 4695, 5295}, QColor(255, 255, 255));
  // Shape1 has the same size, is offset 30 right and 45 down, and is added later, so it covers
  // Shape2 except for a thin white edge at the upper left.
  AddRectangleShape(Client(), "Shape1", {480, 1680, 4695, 5295}, QColor(128, 128, 128));

  LabelLook name;
  name.font = LayoutFont("Times New Roman", 24, FontStyle::Italic);
  name.hasFont = true;
  name.fits = true;
  name.clear = true;
  name.text = QColor(255, 255, 0);
  new Label(Client(), "Label2", QStringLiteral("Orvane"), {960, 225, 1470, 555}, name);  // yellow copy behind
  name.text = QColor(255, 0, 0);
  // This copy is 30 twips left of and 15 above the yellow one, so the yellow shows to its lower
  // right as a shadow.
  new Label(Client(), "Label1", QStringLiteral("Orvane"), {930, 210, 1470, 555}, name);

  LabelLook subtitle;
  subtitle.font = LayoutFont(kRounded, 18);
  subtitle.hasFont = true;
  subtitle.fits = true;
  subtitle.clear = true;
  subtitle.text = QColor(0, 0, 255);
  new Label(Client(), "Label16", Ui::Ja("ヒール効果などの検証"), {600, 960, 3600, 360}, subtitle);

  AddDescription(Client());

  PictureLook schematic;
  schematic.back = QColor(255, 255, 255);
  AddPictureBox(Client(), "Picture1", {5520, 240, 3975, 5775}, GeometrySchematic(), schematic);

  const QFont startFont = LayoutFont(kRounded, 15.75);
  // The start button is connected below to Command1Click.
  Command1 = AddCommandButton(Client(), "Command1", Ui::Ja("スタート"), {5760, 6240, 2655, 615}, &startFont);

  LabelLook credit;
  credit.font = LayoutFont("Times New Roman", 11.25);
  credit.hasFont = true;
  credit.fits = true;
  credit.clear = true;
  credit.text = QColor(128, 128, 128);
  new Label(Client(), "Label34", QStringLiteral("Orvane developers"), {5880, 6960, 2340, 255}, credit);

  const QFont exitFont = LayoutFont("Century", 11.25);
  Command2 = AddCommandButton(Client(), "Command2", QString(), {8880, 6600, 495, 495}, &exitFont, nullptr,
                              QStringLiteral(" bye bye "));
  ShowExitSign(Command2);

  connect(Command1, &QPushButton::clicked, this, &Form3::Command1Click);
  connect(Command2, &QPushButton::clicked, this, &Form3::Command2Click);
}

// "スタート": Form2 (loaded on its first showing), then the title form goes for good.
void Form3::Command1Click() {
  Form2* conditions = registry_.Conditions();
  if (!conditions) return;  // loading failed; the program is ending
  // The conditions form is shown before this one is hidden, so a window of the program stays
  // visible throughout.
  conditions->ShowForm();
  // The form is hidden, not closed: closing would reach closeEvent and end the program.
  hide();
}

// Status 0 is a normal end chosen by the user.
void Form3::Command2Click() { registry_.EndProgram(0); }

// The close box of the title form ends the program like its exit button.
void Form3::closeEvent(QCloseEvent* event) {
  // The event is accepted so the window closes; EndProgram then hides every created form and runs
  // the end hook.
  event->accept();
  registry_.EndProgram(0);
}

}  // namespace orvane
