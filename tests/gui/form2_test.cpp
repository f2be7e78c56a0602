// Form2 driven as a user drives it: the title form's "スタート", the defaults and the empty graph,
// the range clamps, the spectrum curves and "リセット", the engine's input files, refused
// conditions, unwritable files and the start of the engine.
#include "form2.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include "beam_spectrum.h"
#include "form1.h"
#include "form2_spectrum_graph.h"
#include "form3.h"
#include "gui_test_support.h"
#include "model_choice.h"
#include "run_lock.h"
#include "run_parameters.h"
#include "translation.h"

using orvane::Form2;
using orvane::toolkit::DrawingSurface;

namespace {

// Colours are compared exactly with pixelColor. The tests below use red for the first spectrum
// curve, grey for the grid, black for the frame and texts, and white for the background between
// them.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);

// Scans every pixel and counts only exact matches, so a blended edge pixel of another shade is not
// counted; an empty image gives 0.
int CountColour(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  return count;
}

// Box indices are 1 for voltage, 5 for angle, 2 for inherent filtration, 3 for added aluminium and
// 4 for added copper. The default filter values are the ones the form starts with, so a call with
// only voltage and angle leaves the filters as they were.
void SetConditions(Form2& form, const char* voltage, const char* angle, const char* inherent = "2.5",
                   const char* addedAl = "1.0", const char* addedCu = "0") {
  form.TextBox[1]->setText(QString::fromUtf8(voltage));
  form.TextBox[5]->setText(QString::fromUtf8(angle));
  form.TextBox[2]->setText(QString::fromUtf8(inherent));
  form.TextBox[3]->setText(QString::fromUtf8(addedAl));
  form.TextBox[4]->setText(QString::fromUtf8(addedCu));
}

// Pixel at the centre of the step of `bin` in the curve the model left in `module`.
QPoint StepPixel(const DrawingSurface& graph, const orvane::Module1& module, int bin) {
  // x: each bin is 15 graph units wide from 1000, so bin 80 lands at 2200, which is 40 keV at 30
  // units per keV. y: the bin over the peak gives 0..1, scaled by 2000 down from the baseline at
  // 2100, so the peak reaches the frame top at 100.
  const double y = 2100 - 2000 * module.PhotonSpectrum[bin] / module.SpectrumPeak;
  return graph.PixelOf({1000 + 15.0 * bin, y});
}

}  // namespace

// Each slot builds its own WorkingFolder and Program, then drives Form2 through clicks and keys. A
// slot ending in _data supplies the rows that the slot of the same name reads with QFETCH.
class Form2Test : public QObject {
  Q_OBJECT

 private slots:
  void startShowsDefaultsAndEmptyGraph();
  void missingOrShortTableEndsCleanly_data();
  void missingOrShortTableEndsCleanly();
  void conditionsAreClamped_data();
  void conditionsAreClamped();
  void runParametersAndSpectrumFiles();
  void curvesStayUntilReset();
  void refusedConditionsChangeNothing_data();
  void refusedConditionsChangeNothing();
  void unwritableFileChangesNoGraph();
  void engineStartsAndUserWaits();
  void enterPressesTheFocusedButtonWhichShowsAFocusFrame();
  void failedEngineStartKeepsTheForm();
  void consoleStarterReportsMissingEngine();
  void runningCalculationIsNotStartedAgain();
  void spectrumDuringACalculationWritesNothing();
  void modelMenuSetsTheFolderChoiceAndTheReadoutNamesIt();
  void modelMenuEntriesAreTheModelsTable();
  void exitButtonsEndTheProgram();
};

void Form2Test::startShowsDefaultsAndEmptyGraph() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(!program.forms.ConditionsIfCreated());  // nothing but the title form at start
  Form2* form = program.Start();
  QVERIFY(form);
  QVERIFY(form->isVisible());
  QVERIFY(!program.forms.Title().isVisible());
  QCOMPARE(form->TextBox[1]->text(), QStringLiteral("100"));
  QCOMPARE(form->TextBox[2]->text(), QStringLiteral("2.5"));
  QCOMPARE(form->TextBox[3]->text(), QStringLiteral("1.0"));
  QCOMPARE(form->TextBox[4]->text(), QStringLiteral("0"));
  QCOMPARE(form->TextBox[5]->text(), QStringLiteral("16"));
  QCOMPARE(form->Client()->size(), QSize(1099, 473));  // 16485 x 7095 twips

  // Graph units run from x 1000 to 5500 and from y 100 at the top to 2100 on the baseline. PixelOf
  // maps them to pixels of the picture.
  const DrawingSurface& graph = *form->Picture3;
  const QImage& image = graph.Picture();
  // Frame corners (pen width 2), grid every 10 keV and every 0.1, white between, no curve.
  QCOMPARE(image.pixelColor(graph.PixelOf({1000, 100})), kBlack);
  QCOMPARE(image.pixelColor(graph.PixelOf({5500, 2100})), kBlack);
  QCOMPARE(image.pixelColor(graph.PixelOf({3000, 2100})), kBlack);
  // Vertical grid lines every 300 units (10 keV at 30 units per keV) and horizontal ones every 200
  // units (0.1 of the 2000-unit relative scale).
  for (int x = 1300; x <= 5200; x += 300) QCOMPARE(image.pixelColor(graph.PixelOf({double(x), 1000})), kGrey);
  for (int y = 300; y <= 1900; y += 200) QCOMPARE(image.pixelColor(graph.PixelOf({2000, double(y)})), kGrey);
  QCOMPARE(image.pixelColor(graph.PixelOf({1150, 200})), kWhite);
  QCOMPARE(image.pixelColor(graph.PixelOf({5350, 2000})), kWhite);
  // No spectrum has been computed yet, so no pixel anywhere may be red.
  QCOMPARE(CountColour(image, kRed), 0);
  // Texts in the foreground colour below the axis ("100" at 3900, 2120) and at the left ("Relative").
  const QRect below(graph.PixelOf({3900, 2120}), graph.PixelOf({4150, 2240}));
  const QRect left(graph.PixelOf({200, 500}), graph.PixelOf({700, 620}));
  // A text counts as drawn when its box holds more than 10 black pixels, without checking the
  // glyphs themselves.
  QVERIFY(CountColour(image.copy(below), kBlack) > 10);
  QVERIFY(CountColour(image.copy(left), kBlack) > 10);

  // The axes drawn again over themselves, or after "リセット", give the same picture.
  const QImage loaded = image.copy();
  orvane::DrawSpectrumAxes(*form->Picture3);
  QCOMPARE(image, loaded);
  // Command3 is "リセット"; after it the picture stays identical and the pen width stays 2, the width
  // the frame is drawn with.
  form->Command3->click();
  QCOMPARE(image, loaded);
  QCOMPARE(form->Picture3->PenWidth(), 2);
}

void Form2Test::missingOrShortTableEndsCleanly_data() {
  // The empty row writes no file, so the start must fail on a missing table.
  QTest::addColumn<QByteArray>("table");  // empty: no file at all
  QTest::newRow("missing") << QByteArray();
  // A table of only two lines, which the program must refuse as too short.
  QTest::newRow("short") << QByteArray("0.5 1 2 3 4\r\n1.0 1 2 3 4\r\n");
}

void Form2Test::missingOrShortTableEndsCleanly() {
  QFETCH(QByteArray, table);
  orvane::test::WorkingFolder folder(false);
  if (!table.isEmpty()) {
    QFile file(folder.Path("MUs-OV.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table);
  }
  orvane::test::Program program;
  orvane::test::MessageCatcher messages;
  // Start gives no form when the table cannot be used. It shows exactly one message naming the
  // file, ends with status 1, creates no conditions form and leaves the title form hidden.
  QVERIFY(!program.Start());
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(QStringLiteral("MUs-OV.dat")), qPrintable(messages.texts[0]));
  // Status 1 here differs from the 0 of the exit buttons and from the -1 of a program that keeps
  // running, as seen in the later tests.
  QCOMPARE(program.endStatus, 1);
  QVERIFY(!program.forms.ConditionsIfCreated());
  QVERIFY(!program.forms.Title().isVisible());
}

// Each row gives the typed voltage and angle and what the boxes show after "Ｘ線スペクトル". Voltage
// clamps to 40..148 and angle to 10..20. Text with no number takes the lower limit. Values at or
// inside the limits keep their typed form, so "147.9" is not rewritten.
void Form2Test::conditionsAreClamped_data() {
  QTest::addColumn<QString>("voltage");
  QTest::addColumn<QString>("angle");
  QTest::addColumn<QString>("voltageAfter");
  QTest::addColumn<QString>("angleAfter");
  // 150 is above 148, so it becomes 148; 25 is above 20, so it becomes 20.
  QTest::newRow("150 kV, 25 deg") << "150"
                                  << "25"
                                  << "148"
                                  << "20";
  QTest::newRow("30 kV, 5 deg") << "30"
                                << "5"
                                << "40"
                                << "10";
  // "kV" and an empty angle both fall back to the lower limits, 40 and 10.
  QTest::newRow("no digits, empty angle") << "kV"
                                          << ""
                                          << "40"
                                          << "10";
  QTest::newRow("limits stay as typed") << "148"
                                        << "10"
                                        << "148"
                                        << "10";
  QTest::newRow("other limits stay") << "40"
                                     << "20"
                                     << "40"
                                     << "20";
  QTest::newRow("just inside") << "147.9"
                               << "19.5"
                               << "147.9"
                               << "19.5";
}

void Form2Test::conditionsAreClamped() {
  QFETCH(QString, voltage);
  QFETCH(QString, angle);
  QFETCH(QString, voltageAfter);
  QFETCH(QString, angleAfter);
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // The temporaries from toUtf8() live until the end of the full expression, so both pointers stay
  // valid for the whole SetConditions call.
  SetConditions(*form, voltage.toUtf8().constData(), angle.toUtf8().constData());
  orvane::test::MessageCatcher messages;
  form->Command1->click();
  // Clamping is silent: no message box is shown.
  QCOMPARE(messages.texts, QStringList());
  QCOMPARE(form->TextBox[1]->text(), voltageAfter);
  QCOMPARE(form->TextBox[5]->text(), angleAfter);
  // After a spectrum, focus moves to Command6 ("照射野内分布の計算"), so a further Enter starts the
  // calculation.
  QCOMPARE(form->focusWidget(), form->Command6);
}

void Form2Test::runParametersAndSpectrumFiles() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // As a Japanese input method types them; too large is too large.
  SetConditions(*form, "1e999", "1e999", "２．５", "１．０", "０．３５");
  orvane::test::MessageCatcher messages;
  form->Command1->click();
  QCOMPARE(messages.texts, QStringList());

  // B2F.dat carries each filter as one tenth of the typed value: 2.5 becomes 0.25, 1.0 becomes 0.1
  // and 0.35 becomes 0.035.
  const auto run = orvane::ReadRunParametersFree(folder.Path("B2F.dat").toStdString());
  QCOMPARE(run.tubeVoltage, 148.0);
  QCOMPARE(run.targetAngle, 20.0);
  QCOMPARE(run.inherentFilter, 0.25);
  QCOMPARE(run.addedAl, 0.1);
  QCOMPARE(run.addedCu, 0.035);
  QCOMPARE(form->TextBox[1]->text(), QStringLiteral("148"));
  QCOMPARE(form->TextBox[5]->text(), QStringLiteral("20"));
  QCOMPARE(form->TextBox[4]->text(), QStringLiteral("０．３５"));  // filter boxes are not rewritten

  // B_SPCTL.dat holds the spectrum scaled so that its largest bin is exactly 1, with bin 1 at
  // zero.
  const orvane::BeamSpectrum spectrum = orvane::ReadBeamSpectrum(folder.Path("B_SPCTL.dat").toStdString());
  QCOMPARE(spectrum.relative[1], 0.0f);
  float largest = 0;
  for (int bin = 1; bin <= orvane::kBins; ++bin) largest = std::max(largest, spectrum.relative[bin]);
  QCOMPARE(largest, 1.0f);
  // With 0.5 keV per bin, bin 297 is 148.5 keV, just past the 148 kV the voltage was clamped to.
  for (int bin = 297; bin <= orvane::kBins; ++bin)
    QCOMPARE(spectrum.relative[bin], 0.0f);                                    // above 2 x 148 kV
  QVERIFY(std::abs(spectrum.peak / program.module->SpectrumPeak - 1) < 1e-4);  // five digits in the file
  // After a spectrum the module holds PointX and PointY at 0 and SpectrumMode at 1.
  QCOMPARE(program.module->PointX, 0.0);
  QCOMPARE(program.module->PointY, 0.0);
  QCOMPARE(program.module->SpectrumMode, 1);
}

void Form2Test::curvesStayUntilReset() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  const DrawingSurface& graph = *form->Picture3;
  const QImage& image = graph.Picture();

  form->Command1->click();                                       // 100 kV
  // Keeps the pixel of bin 80 on the 100 kV curve, so the test can later check that this curve
  // survives the next one.
  const QPoint step100 = StepPixel(graph, *program.module, 80);  // 40 keV
  // Bins 60, 80, 100 and 160 are 30, 40, 50 and 80 keV, all below the 100 kV voltage.
  for (int bin : {60, 80, 100, 160}) QCOMPARE(image.pixelColor(StepPixel(graph, *program.module, bin)), kRed);
  // Bins above 200 (100 keV) lie on the baseline: nothing red above it to the right of 101 keV.
  const int right = graph.PixelOf({1000 + 30 * 101.0, 0}).x();
  for (int x = right; x < graph.PixelOf({5500, 0}).x(); ++x)
    for (int y = graph.PixelOf({0, 150}).y(); y < graph.PixelOf({0, 2050}).y(); ++y)
      QVERIFY2(image.pixelColor(x, y) != kRed, qPrintable(QStringLiteral("red at %1, %2").arg(x).arg(y)));
  QCOMPARE(image.pixelColor(graph.PixelOf({1000, 100})), kBlack);  // the frame is drawn again over the curve

  // The next curve in a colour of its own, both named in a legend inside the plot area, where the
  // frame keeps them all.
  SetConditions(*form, "60", "16");
  // Second spectrum, at 60 kV and 16 degrees, drawn over the first.
  form->Command1->click();
  const QPoint step60 = StepPixel(graph, *program.module, 80);
  const QColor second = orvane::SpectrumCurveColour(1);
  QVERIFY(second != kRed);
  // The 60 kV curve is scaled by its own peak, so its bin 80 sits at another height and the two
  // colour checks do not test the same pixel.
  QVERIFY(step60 != step100);
  QCOMPARE(image.pixelColor(step60), second);
  QCOMPARE(image.pixelColor(step100), kRed);  // the first curve is still there
  // Each curve, legend included, must have more than 300 pixels inside the frame rectangle and
  // none outside it.
  const QRect plot(graph.PixelOf({1000, 100}), graph.PixelOf({5500, 2100}));
  for (const QColor& colour : {kRed, second}) {
    QVERIFY(CountColour(image.copy(plot), colour) > 300);
    QCOMPARE(CountColour(image, colour), CountColour(image.copy(plot), colour));
  }
  // "リセット" removes every curve while the frame and grid come back.
  form->Command3->click();
  QCOMPARE(CountColour(image, kRed), 0);
  QCOMPARE(CountColour(image, second), 0);
  QCOMPARE(image.pixelColor(graph.PixelOf({1000, 100})), kBlack);
  QCOMPARE(image.pixelColor(graph.PixelOf({1300, 1000})), kGrey);
}

void Form2Test::refusedConditionsChangeNothing_data() {
  // Each row gives the five typed values in box order 1, 5, 2, 3, 4 and a fragment the refusal
  // message must contain.
  QTest::addColumn<QStringList>("typed");  // Text1, Text5, Text2, Text3, Text4
  QTest::addColumn<QString>("says");
  // A copper filter so thick that no photons remain.
  QTest::newRow("10 m of copper") << QStringList{"100", "16", "2.5", "1.0", "100000"} << "光子が残りません";
  QTest::newRow("40 kV under 20 mm of copper: sums too small for the engine")
      << QStringList{"40", "16", "2.5", "1.0", "20"} << "光子が残りません";
  QTest::newRow("comma in the inherent filtration")
      << QStringList{"100", "16", "2,5", "1.0", "0"} << "固有ろ過（AL当量） (Text2) に「2,5」";
  QTest::newRow("unit in the aluminium box")
      << QStringList{"100", "16", "2.5", "1.0mm", "0"} << "アルミ付加フィルタ (Text3) に「1.0mm」";
  QTest::newRow("negative copper") << QStringList{"100", "16", "2.5", "1.0", "-0.1"} << "銅付加フィルタ";
  // A copper value of 1e999 is refused, while the same value in voltage or angle is clamped.
  QTest::newRow("copper too large") << QStringList{"100", "16", "2.5", "1.0", "1e999"} << "銅付加フィルタ";
}

void Form2Test::refusedConditionsChangeNothing() {
  QFETCH(QStringList, typed);
  QFETCH(QString, says);
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // A first accepted spectrum, so both files and a curve exist to compare against.
  form->Command1->click();
  // Concatenates both engine input files; a file that cannot be opened adds nothing.
  const auto contents = [&folder] {
    QByteArray text;
    for (const char* file : {"B2F.dat", "B_SPCTL.dat"}) {
      QFile in(folder.Path(file));
      if (in.open(QIODevice::ReadOnly)) text += in.readAll();
    }
    return text;
  };
  const QByteArray before = contents();
  const QImage graphBefore = form->Picture3->Picture().copy();

  SetConditions(*form, typed[0].toUtf8().constData(), typed[1].toUtf8().constData(),
                typed[2].toUtf8().constData(), typed[3].toUtf8().constData(), typed[4].toUtf8().constData());
  orvane::test::MessageCatcher messages;
  form->Command1->click();
  // Exactly one message, naming the cause and saying that nothing was written.
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(says), qPrintable(messages.texts[0]));
  QVERIFY2(messages.texts[0].contains(QStringLiteral("何も書き込んでいません")),
           qPrintable(messages.texts[0]));
  // Both files and the graph must be byte-for-byte and pixel-for-pixel as before.
  QCOMPARE(contents(), before);
  QCOMPARE(form->Picture3->Picture(), graphBefore);
  const int boxes[] = {1, 5, 2, 3, 4};
  for (int n = 0; n < 5; ++n) QCOMPARE(form->TextBox[boxes[n]]->text(), typed[n]);  // nothing typed is lost
}

void Form2Test::unwritableFileChangesNoGraph() {
  orvane::test::WorkingFolder folder;
  QVERIFY(QDir().mkdir(folder.Path("B2F.dat")));  // a folder where the file should go
  // An earlier spectrum file with known contents, to show it is not overwritten when B2F.dat
  // cannot be written.
  QFile spectrum(folder.Path("B_SPCTL.dat"));
  QVERIFY(spectrum.open(QIODevice::WriteOnly));
  spectrum.write("earlier spectrum\r\n");
  spectrum.close();
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  const QImage graphBefore = form->Picture3->Picture().copy();
  orvane::test::MessageCatcher messages;
  form->Command1->click();
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(QStringLiteral("B2F.dat")), qPrintable(messages.texts[0]));
  QVERIFY(spectrum.open(QIODevice::ReadOnly));
  QCOMPARE(spectrum.readAll(), QByteArray("earlier spectrum\r\n"));  // both files or neither
  QCOMPARE(form->Picture3->Picture(), graphBefore);
  // -1: the program has not ended.
  QCOMPARE(program.endStatus, -1);
}

void Form2Test::engineStartsAndUserWaits() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  orvane::test::MessageCatcher messages;
  form->Command6->click();  // without a spectrum first: the engine uses the files as they are
  // program.starter counts how many times the engine was started.
  QCOMPARE(program.starter.starts, 1);
  // The waiting notice has only an OK button and an empty title; afterwards focus sits on
  // Command4.
  QCOMPARE(messages.texts, QStringList{QStringLiteral("  ***  計算が終わるまで、そのままお待ちください")});
  QCOMPARE(messages.buttons.value(0), QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(messages.titles.value(0), QString());
  QCOMPARE(form->focusWidget(), form->Command4);
}

// Black pixels on the column 4 pixels inside the button's left edge, where the dotted frame runs.
static int FocusFramePixels(QPushButton* button) {
  // Renders the button and counts black pixels in column 4, leaving out 4 rows at the top and
  // bottom.
  const QImage face = button->grab().toImage();
  int black = 0;
  for (int y = 4; y < face.height() - 4; ++y) black += face.pixelColor(4, y) == QColor(0, 0, 0);
  return black;
}

void Form2Test::enterPressesTheFocusedButtonWhichShowsAFocusFrame() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // Focus and its frame are checked only after the window is active, which qWaitForWindowActive
  // waits for.
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form));
  form->Command1->setFocus();
  QVERIFY(FocusFramePixels(form->Command1) > 5);
  QCOMPARE(FocusFramePixels(form->Command6), 0);

  // Return on the focused Command1 runs the spectrum: B2F.dat appears, focus moves to Command6 and
  // the frame follows it.
  QTest::keyClick(form->Command1, Qt::Key_Return);  // "Ｘ線スペクトル"
  QVERIFY(QFile::exists(folder.Path("B2F.dat")));
  QCOMPARE(form->focusWidget(), form->Command6);
  QVERIFY(FocusFramePixels(form->Command6) > 5);
  QCOMPARE(FocusFramePixels(form->Command1), 0);

  orvane::test::MessageCatcher messages;
  // The keypad Enter also presses the focused button. QTRY_COMPARE keeps processing events until
  // the message has been caught.
  QTest::keyClick(form->Command6, Qt::Key_Enter, Qt::KeypadModifier);  // "照射野内分布の計算"
  QCOMPARE(program.starter.starts, 1);
  QTRY_COMPARE(messages.texts.size(), 1);
  QCOMPARE(form->focusWidget(), form->Command4);
}

void Form2Test::failedEngineStartKeepsTheForm() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  form->TextBox[1]->setText(QStringLiteral("120"));
  form->Command1->setFocus();
  // The next engine start fails with this problem text, which becomes the only message shown.
  program.starter.next = {false, QStringLiteral("Orvane-Calc is missing")};
  orvane::test::MessageCatcher messages;
  form->Command6->click();
  QCOMPARE(messages.texts, QStringList{QStringLiteral("Orvane-Calc is missing")});
  // The program keeps running, the form stays visible with the typed 120, and focus does not move
  // to Command4 as it does after a start.
  QCOMPARE(program.endStatus, -1);
  QVERIFY(form->isVisible());
  QCOMPARE(form->TextBox[1]->text(), QStringLiteral("120"));
  QVERIFY(form->focusWidget() != form->Command4);
}

void Form2Test::runningCalculationIsNotStartedAgain() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  orvane::test::MessageCatcher messages;
  {
    const orvane::RunLock running = orvane::RunLock::Acquire();  // an engine at work in this folder
    // While the lock is held, the click starts nothing and shows one message.
    form->Command6->click();
    QCOMPARE(program.starter.starts, 0);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("計算が終了しました")), qPrintable(messages.texts[0]));
  }
  form->Command6->click();  // that run has ended
  QCOMPARE(program.starter.starts, 1);
}

// The inputs of a running calculation stay as they are: "Ｘ線スペクトル" says what "照射野内分布の計算"
// says, and writes, draws and changes nothing.
void Form2Test::spectrumDuringACalculationWritesNothing() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // 200 is above the voltage limit, so an accepted click would have clamped it to 148; the box
  // still reading 200 shows the click changed nothing.
  form->TextBox[orvane::kVoltageBox]->setText(QStringLiteral("200"));
  const QImage before = form->Picture3->Picture().copy();
  orvane::test::MessageCatcher messages;
  {
    const orvane::RunLock running = orvane::RunLock::Acquire();
    form->Command1->click();
  }
  // The message is the same kRunningMessage text that Command6 shows during a calculation.
  QCOMPARE(messages.texts,
           QStringList{QString::fromStdString(std::string(orvane::Text(orvane::kRunningMessage)))});
  // Neither engine input file exists in the current directory afterwards.
  QVERIFY(!QFileInfo::exists(QStringLiteral("B2F.dat")));
  QVERIFY(!QFileInfo::exists(QStringLiteral("B_SPCTL.dat")));
  QCOMPARE(form->TextBox[orvane::kVoltageBox]->text(), QStringLiteral("200"));
  QCOMPARE(form->Picture3->Picture(), before);
}

// "表示(&V)" > "スペクトルモデル": the folder's file, the spectrum and the read-out follow the choice;
// during a calculation the choice is refused and the file left as it was.
void Form2Test::modelMenuSetsTheFolderChoiceAndTheReadoutNamesIt() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // Both actions are found by object name; the test fails if either is missing.
  auto* nist = form->findChild<QAction*>(QStringLiteral("NistModelAction"));
  auto* tucker = form->findChild<QAction*>(QStringLiteral("TuckerModelAction"));
  QVERIFY(nist && tucker);
  orvane::test::MessageCatcher messages;
  // First spectrum with the starting model, which the read-out names as tucker. Bin 100 is kept
  // for comparison.
  form->Command1->click();
  const double tuckerBin100 = program.module->PhotonSpectrum[100];
  auto* readout = form->findChild<QLabel*>(QStringLiteral("BeamAxisReadout"));
  QVERIFY(readout);
  QVERIFY(readout->text().contains(QStringLiteral("tucker")));

  // The choice is written at once and announced in one message, but the read-out changes only with
  // the next spectrum.
  nist->trigger();
  QCOMPARE(orvane::ReadModelChoice(), orvane::EmissionModel::kNist);
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY(messages.texts[0].contains(QStringLiteral("nist")));
  QVERIFY(readout->text().contains(QStringLiteral("tucker")));  // the graph still shows the first model
  form->Command1->click();
  QVERIFY(readout->text().contains(QStringLiteral("nist")));
  // The nist model gives a different value in bin 100.
  QVERIFY(program.module->PhotonSpectrum[100] != tuckerBin100);

  {
    // While the lock is held, choosing tucker is refused with a second message and the stored
    // choice stays nist.
    const orvane::RunLock running = orvane::RunLock::Acquire();
    tucker->trigger();
  }
  QCOMPARE(messages.texts.size(), 2);
  QCOMPARE(orvane::ReadModelChoice(), orvane::EmissionModel::kNist);
  // Once the lock is released, the same choice takes effect.
  tucker->trigger();
  QCOMPARE(orvane::ReadModelChoice(), orvane::EmissionModel::kTucker);
}

// One entry per model of the models' table, in its order, captioned from it in either language.
void Form2Test::modelMenuEntriesAreTheModelsTable() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  auto* menu = form->findChild<QMenu*>(QStringLiteral("ModelMenu"));
  QVERIFY(menu);
  const QList<QAction*> actions = menu->actions();
  // One action per kEmissionModels entry, matched by index, so their order must agree.
  QCOMPARE(actions.size(), static_cast<qsizetype>(orvane::physics::kEmissionModels.size()));
  // For each entry, the caption starts with "name: description" in the given language and equals
  // ModelCaption. Triggering the entry stores that model as the choice.
  const auto captions = [&](orvane::Language language) {
    for (qsizetype k = 0; k < actions.size(); ++k) {
      const orvane::physics::EmissionModelEntry& entry = orvane::physics::kEmissionModels[k];
      const std::string description(language == orvane::Language::English ? entry.description.en
                                                                          : entry.description.ja);
      QVERIFY(actions[k]->text().startsWith(
          QString::fromStdString(std::string(entry.name) + ": " + description)));
      QCOMPARE(actions[k]->text(), QString::fromStdString(orvane::ModelCaption(entry.model)));
      actions[k]->trigger();
      QCOMPARE(orvane::ReadModelChoice(), entry.model);
    }
  };
  orvane::test::MessageCatcher messages;
  captions(orvane::Language::Japanese);
  QCOMPARE(actions[0]->text(), QStringLiteral("tucker: Tucker の半経験式（既定）"));
  orvane::toolkit::ApplyLanguage(orvane::Language::English);  // the entries follow without the menu open
  captions(orvane::Language::English);
  QCOMPARE(actions[0]->text(), QStringLiteral("tucker: Tucker's semi-empirical model (default)"));
  // Switches the language back to Japanese after the English pass.
  orvane::toolkit::ApplyLanguage(orvane::Language::Japanese);
}

void Form2Test::consoleStarterReportsMissingEngine() {
  orvane::test::WorkingFolder folder;  // no engine in it
  orvane::ConsoleStarter starter;
  // A real ConsoleStarter in a folder without the engine: it starts nothing, and its problem text
  // names the engine and the current folder.
  const orvane::StartResult result = starter.StartEngine();
  QVERIFY(!result.started);
  QVERIFY(result.problem.contains(QStringLiteral("Orvane-Calc")));
  QVERIFY(result.problem.contains(QDir::currentPath()));
}

void Form2Test::exitButtonsEndTheProgram() {
  orvane::test::WorkingFolder folder;
  {
    orvane::test::Program program;
    program.forms.Title().ShowForm();
    // The title form's Command2 ends the program with status 0 before any conditions form exists.
    program.forms.Title().Command2->click();
    QCOMPARE(program.endStatus, 0);
    QVERIFY(!program.forms.ConditionsIfCreated());
  }
  orvane::test::Program program;
  Form2* form = program.Start();
  QVERIFY(form);
  // With the distribution form also shown, Form2's Command2 hides both forms and ends with status
  // 0.
  program.forms.Distribution().ShowForm();
  form->Command2->click();
  QCOMPARE(program.endStatus, 0);
  QVERIFY(!form->isVisible());
  QVERIFY(!program.forms.Distribution().isVisible());
}

// QTEST_MAIN provides main. The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(Form2Test)
#include "form2_test.moc"
