// The pointer over Form1 once a distribution is drawn: position and value read-outs with the cursor
// lines, the spectrum of a pressed field point in blue over the red beam-axis spectrum, "Clear",
// and handlers that stay inert until "描 画".
#include <QStyle>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "result_fixtures.h"

using orvane::Form1;
using orvane::test::CountColour;
using orvane::test::ResultSession;
using orvane::toolkit::DrawingSurface;

namespace {

// Red is the colour counted as the beam-axis spectrum curve on Picture3, and blue the colour
// counted as a pressed field point's curve.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
// Slot 0 is null so that the option numbers 1 to 3 used in the data rows index the array directly;
// `option % 3 + 1` then picks a different choice (1 gives 2, 2 gives 3, 3 gives 1).
QRadioButton* Form1::*const kOptions[] = {nullptr, &Form1::Option1, &Form1::Option2, &Form1::Option3};

// Energy fluence 0.01 per column (one cell 0.9634), air kerma 0.01 per row, HVL 1.02 of the axis:
// the value read out names the cell.
float Coded(int block, int column, int row) {
  // The read-out then names the cell: energy fluence at column 79 is 0.79 and reads "79.0", and
  // only cell (100, 50) breaks the pattern with 0.9634, read as "96.3". Air kerma at row 26 reads
  // "26.0".
  if (block == orvane::test::kEnergyFluenceBlock)
    return column == 100 && row == 50 ? 0.9634f : 0.01f * column;
  if (block == orvane::test::kAirKermaBlock) return 0.01f * row;
  // Every other block, HVL included, is 1.02; against the beam-axis HVL of 2.5 mm the rows expect
  // the read-out "2.550".
  return 1.02f;
}

// Red and blue pixels of the spectrum graph up to 100 keV (the curve; "at beam center" lies beyond).
int CountInCurveArea(const DrawingSurface& graph, const QColor& colour) {
  // The rectangle spans user x 0 to 100 and y 0 to 120; only pixels copied from inside it are
  // counted.
  const QRect area(graph.PixelOf({0, 120}), graph.PixelOf({100, 0}));
  return CountColour(graph.Picture().copy(area), colour);
}

// A read-out box shows its text whole, with its unit at the right end whenever the text leaves room.
// Returns the unit shown ("" for none).
QString UnitShown(const QLineEdit* box) {
  // The unit is a QLabel child named "unit" inside the line edit; with none, or with it hidden, no
  // unit is shown.
  const auto* label = box->findChild<QLabel*>(QStringLiteral("unit"));
  if (!label || label->isHidden()) return QString();
  const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
  // The text has room up to the label's left edge, less the style's frame width and 4 pixels of
  // margin.
  const int room = label->geometry().left() - frame - 4;
  // "(cut)" never equals "mm" or "%", so a unit drawn over its number fails every comparison that
  // expects a unit.
  if (box->fontMetrics().horizontalAdvance(box->text()) > room) return QStringLiteral("(cut)");
  return label->text();
}

}  // namespace

// Each slot builds its own ResultSession, so no state passes from one test to the next.
class Form1ReadoutTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs each slot named X once for every row that its X_data slot adds; QFETCH reads that
  // row's columns.
  void readouts_data();
  void readouts();
  void readoutNamesTheCellDrawnUnderThePointer();
  void realPointerIsMapped();
  void inertUntilDrawn();
  void pointSpectraAndClear();
  void centrePointCoversTheBeamAxisCurveWithEitherModel_data();
  void centrePointCoversTheBeamAxisCurveWithEitherModel();
  void refusedClickChangesNothing_data();
  void refusedClickChangesNothing();
};

// Column c has its centre at x = 4(c - 1), and a pointer x picks column floor((x + 2) / 4) + 1. So
// 1.9 gives column 1, 2 gives column 2, and 599.9 gives column 151. The mm read-out is x / 2 -
// 150, rounded: 1.9 gives -149.05, read as "-149".
void Form1ReadoutTest::readouts_data() {
  QTest::addColumn<bool>("onProfile");
  QTest::addColumn<int>("option");
  QTest::addColumn<float>("x");
  QTest::addColumn<float>("y");
  QTest::addColumn<QString>("text1");  // empty: outside, cursors hidden and read-outs empty
  QTest::addColumn<QString>("text2");  // "*": not checked (a value halfway between two whole mm)
  QTest::addColumn<QString>("text3");
  // Columns: value = column / 100.
  QTest::newRow("X 0 column 1") << false << 1 << 0.0f << 50.0f << "-150"
                                << "25"
                                << "1.0";
  QTest::newRow("X 1.9 column 1") << false << 1 << 1.9f << 50.0f << "-149"
                                  << "25"
                                  << "1.0";
  QTest::newRow("X 2 column 2") << false << 1 << 2.0f << 50.0f << "-149"
                                << "25"
                                << "2.0";
  QTest::newRow("X 597.9 column 150") << false << 1 << 597.9f << 50.0f << "149"
                                      << "25"
                                      << "150.0";
  QTest::newRow("X 599.9 column 151") << false << 1 << 599.9f << 50.0f << "150"
                                      << "25"
                                      << "151.0";
  QTest::newRow("X 600 column 151") << false << 1 << 600.0f << 50.0f << "150"
                                    << "25"
                                    << "151.0";
  QTest::newRow("X 310 is 5 mm, column 79") << false << 1 << 310.0f << 50.0f << "5"
                                            << "25"
                                            << "79.0";
  QTest::newRow("0.9634 reads 96.3") << false << 1 << 396.0f << 198.0f << "48"
                                     << "99"
                                     << "96.3";
  QTest::newRow("HVL 1.02 of 2.5 mm") << false << 3 << 120.0f << -40.0f << "-90"
                                      << "20"
                                      << "2.550";
  // Rows: value = row / 100.
  QTest::newRow("Y 0 row 1") << false << 2 << 300.0f << 0.0f << "0"
                             << "0"
                             << "1.0";
  // Rows count outward from the axis on both sides: row floor(|y| / 4) + 1, read as |y| / 2 mm. So
  // 3.9 gives row 1 and "2", -8.5 gives row 3 and "4".
  QTest::newRow("Y 3.9 row 1") << false << 2 << 300.0f << 3.9f << "0"
                               << "2"
                               << "1.0";
  QTest::newRow("Y 4 row 2") << false << 2 << 300.0f << 4.0f << "0"
                             << "2"
                             << "2.0";
  QTest::newRow("Y 300 row 76") << false << 2 << 300.0f << 300.0f << "0"
                                << "150"
                                << "76.0";
  QTest::newRow("Y -0.5 row 1") << false << 2 << 300.0f << -0.5f << "0"
                                << "0"
                                << "1.0";
  QTest::newRow("Y -3.9 row 1") << false << 2 << 300.0f << -3.9f << "0"
                                << "2"
                                << "1.0";
  QTest::newRow("Y -4 row 2") << false << 2 << 300.0f << -4.0f << "0"
                              << "2"
                              << "2.0";
  // At y = -5 the distance is exactly 2.5 mm, halfway between two whole numbers, so text2 is not
  // checked.
  QTest::newRow("Y -5 row 2") << false << 2 << 300.0f << -5.0f << "0"
                              << "*"
                              << "2.0";
  QTest::newRow("Y -8.5 row 3") << false << 2 << 300.0f << -8.5f << "0"
                                << "4"
                                << "3.0";
  QTest::newRow("Y -300 row 76") << false << 2 << 300.0f << -300.0f << "0"
                                 << "150"
                                 << "76.0";
  QTest::newRow("Y 100 is 50 mm, row 26") << false << 2 << 200.0f << 100.0f << "-50"
                                          << "50"
                                          << "26.0";
  QTest::newRow("Y -100 is 50 mm, row 26") << false << 2 << 200.0f << -100.0f << "-50"
                                           << "50"
                                           << "26.0";
  // The profile always reads row 1 on the X axis.
  QTest::newRow("profile row 1") << true << 2 << 300.0f << 60.0f << "0"
                                 << "0"
                                 << "1.0";
  // On the profile the nearest data point is taken: 301.9 gives floor(303.9 / 4) + 1 = 76, and 302
  // gives 77. The position reads 150.95 - 150 = 0.95, shown as "1".
  QTest::newRow("profile nearest point 76") << true << 1 << 301.9f << 60.0f << "1"
                                            << "0"
                                            << "76.0";
  QTest::newRow("profile nearest point 77") << true << 1 << 302.0f << 60.0f << "1"
                                            << "0"
                                            << "77.0";
  QTest::newRow("profile right edge") << true << 1 << 600.0f << 0.0f << "150"
                                      << "0"
                                      << "151.0";
  QTest::newRow("profile top edge") << true << 1 << 0.0f << 120.0f << "-150"
                                    << "0"
                                    << "1.0";
  // Margins of the surfaces, outside the data area.
  QTest::newRow("image right margin") << false << 1 << 600.5f << 0.0f << ""
                                      << ""
                                      << "";
  QTest::newRow("image left margin") << false << 1 << -0.5f << 0.0f << ""
                                     << ""
                                     << "";
  QTest::newRow("image bottom margin") << false << 1 << 300.0f << 300.5f << ""
                                       << ""
                                       << "";
  QTest::newRow("image top margin") << false << 1 << 300.0f << -301.0f << ""
                                    << ""
                                    << "";
  QTest::newRow("profile above the frame") << true << 1 << 300.0f << 120.5f << ""
                                           << ""
                                           << "";
  QTest::newRow("profile below the axis") << true << 1 << 300.0f << -0.5f << ""
                                          << ""
                                          << "";
}

void Form1ReadoutTest::readouts() {
  QFETCH(bool, onProfile);
  QFETCH(int, option);
  QFETCH(float, x);
  QFETCH(float, y);
  QFETCH(QString, text1);
  QFETCH(QString, text2);
  QFETCH(QString, text3);
  ResultSession session;
  session.Load(Coded);
  Form1& form1 = session.Draw(kOptions[option]);
  (form1.*kOptions[option % 3 + 1])->click();  // another choice without "描 画" changes no read-out
  // Putting the cursors on first means a row that moves outside shows them being hidden again, not
  // merely never shown.
  emit form1.Picture2->MouseMove(150, 150);    // cursors on
  DrawingSurface* surface = onProfile ? form1.Picture1 : form1.Picture2;
  emit surface->MouseMove(x, y);

  // Rows with an empty text1 are the margin rows, where the cursors must be hidden and every
  // read-out empty.
  const bool inside = !text1.isEmpty();
  QCOMPARE(form1.Line17->IsVisible(), inside);
  QCOMPARE(form1.Line18->IsVisible(), inside);
  QCOMPARE(form1.Line19->IsVisible(), inside);
  QCOMPARE(form1.TextBox[1]->text(), text1);
  if (text2 != QLatin1String("*")) QCOMPARE(form1.TextBox[2]->text(), text2);
  QCOMPARE(form1.TextBox[3]->text(), text3);
  const bool wide = text1.size() == 4;  // "-150": the number takes the whole box
  QCOMPARE(UnitShown(form1.TextBox[1]), inside && !wide ? QStringLiteral("mm") : QString());
  QCOMPARE(UnitShown(form1.TextBox[2]), inside ? QStringLiteral("mm") : QString());
  // "HVL Al (mm) =" names its own unit.
  QCOMPARE(UnitShown(form1.TextBox[3]), inside && option != 3 ? QStringLiteral("%") : QString());
  if (!inside) return;
  const double height = onProfile ? 0 : y;  // on the profile the cursor jumps to the X axis
  // Line17 is horizontal across the image at the pointer's height; Line18 runs vertically through
  // the whole image at the pointer's x; Line19 runs down the profile frame from 120 to the axis at
  // the same x.
  QCOMPARE(form1.Line17->From(), QPointF(-6, height));
  QCOMPARE(form1.Line17->To(), QPointF(610, height));
  QCOMPARE(form1.Line18->From(), QPointF(x, -306));
  QCOMPARE(form1.Line18->To(), QPointF(x, 302));
  QCOMPARE(form1.Line19->From(), QPointF(x, 120));
  QCOMPARE(form1.Line19->To(), QPointF(x, 0));
}

// Every pixel along a line across the image and one down through it: the value read out is the value
// of the cell whose colour is drawn on that pixel. Colours differ from cell to cell (energy fluence
// 0.7 to 1.2 across the columns, air kerma 0.7 to 1.2 down the rows).
void Form1ReadoutTest::readoutNamesTheCellDrawnUnderThePointer() {
  ResultSession session;
  session.Load([](int block, int column, int row) {
    return block == orvane::test::kEnergyFluenceBlock ? 0.7f + 0.0033f * column : 0.7f + 0.0066f * row;
  });
  // Rebuilds the colour scale, level 612 - 510 v clamped to 0 to 255: 0.7 gives 255, 1.0 gives
  // 102, 1.2 gives 0. nearbyint rounds halves to even in the default mode, so 229.5 gives 230.
  const auto colourOf = [](double value) {
    return QColor(255, static_cast<int>(std::nearbyint(std::clamp(612 - 510 * value, 0.0, 255.0))),
                  static_cast<int>(std::nearbyint(std::clamp(612 - 510 * value, 0.0, 255.0))));
  };
  // The read-out's own formatter, used here so the expected text is formatted the way the value
  // box formats its value.
  const auto percent = [](double value) {
    return QString::fromStdString(orvane::FormatPattern(100 * value, "##0.0"));
  };
  const orvane::Module1& module = session.module();

  Form1& form1 = session.Draw(&Form1::Option1);
  DrawingSurface& image = *form1.Picture2;
  // User y 150 lies in row floor(150 / 4) + 1 = 38, the row whose grid values are searched below.
  const int rowPixel = image.PixelOf({0, 150}).y();
  // Steps through every pixel column from x 0 to x 600, moving the pointer to that pixel's user
  // point before reading the colour.
  for (int px = image.PixelOf({0, 0}).x(); px <= image.PixelOf({600, 0}).x(); ++px) {
    const QPointF pointer = image.UserOf({px, rowPixel});
    emit image.MouseMove(pointer.x(), pointer.y());
    const QColor drawn = image.Picture().pixelColor(px, rowPixel);
    int column = 1;
    while (column <= orvane::kGridX && colourOf(module.EnergyFluenceGrid()[column][38]) != drawn) ++column;
    QVERIFY2(column <= orvane::kGridX, qPrintable(drawn.name()));
    QCOMPARE(form1.TextBox[3]->text(), percent(module.EnergyFluenceGrid()[column][38]));
  }

  session.Draw(&Form1::Option2);
  // User x 100 lies in column floor(102 / 4) + 1 = 26. Air kerma steps about 3.4 levels per row,
  // which keeps row colours distinct in the same way.
  const int columnPixel = image.PixelOf({100, 0}).x();
  for (int py = image.PixelOf({0, -300}).y(); py <= image.PixelOf({0, 300}).y(); ++py) {
    const QPointF pointer = image.UserOf({columnPixel, py});
    emit image.MouseMove(pointer.x(), pointer.y());
    const QColor drawn = image.Picture().pixelColor(columnPixel, py);
    int row = 1;
    while (row <= orvane::kGridY && colourOf(module.AirKermaGrid()[26][row]) != drawn) ++row;
    QVERIFY2(row <= orvane::kGridY,
             qPrintable(QStringLiteral("%1 at y %2").arg(drawn.name()).arg(pointer.y())));
    QCOMPARE(form1.TextBox[3]->text(), percent(module.AirKermaGrid()[26][row]));
  }
}

void Form1ReadoutTest::realPointerIsMapped() {
  ResultSession session;
  session.Load(Coded);
  Form1& form1 = session.Draw(&Form1::Option2);
  // Waits until the window is exposed so that the synthesized move reaches the form's window.
  QVERIFY(QTest::qWaitForWindowExposed(&form1));
  DrawingSurface& image = *form1.Picture2;
  // PixelOf gives a pixel of the picture, so the contents rectangle's top-left is added to turn it
  // into a widget point.
  const QPoint at = image.contentsRect().topLeft() + image.PixelOf({310, 100});
  // Moved through the form's window, as the window system delivers it (Form2 may lie above).
  QTest::mouseMove(form1.windowHandle(), image.mapTo(&form1, at));
  // User (310, 100) is 5 mm along and 50 mm off the axis, in row 26, where Coded's air kerma of
  // 0.26 reads "26.0".
  QCOMPARE(form1.TextBox[1]->text(), QStringLiteral("5"));
  QCOMPARE(form1.TextBox[2]->text(), QStringLiteral("50"));
  QCOMPARE(form1.TextBox[3]->text(), QStringLiteral("26.0"));
  QTest::mouseClick(&image, Qt::LeftButton, {}, at);        // 0.5 cm to the anode side, 5 cm off the axis
  QCOMPARE(form1.TextBox[4]->text(), QStringLiteral("5"));  // as the pointer read-out says
  QCOMPARE(form1.TextBox[5]->text(), QStringLiteral("50"));
}

// The results are loaded but "描 画" is never pressed, so moving and pressing on either surface must
// fill no box, show no cursor and change no spectrum.
void Form1ReadoutTest::inertUntilDrawn() {
  ResultSession session;
  Form1& form1 = session.Load(Coded);
  const QImage spectrum = form1.Picture3->Picture().copy();
  emit form1.Picture2->MouseMove(100, 100);
  emit form1.Picture1->MouseMove(100, 60);
  emit form1.Picture2->MouseDown(300, 0);
  QCOMPARE(form1.TextBox[1]->text(), QString());
  QCOMPARE(form1.TextBox[4]->text(), QString());
  QVERIFY(!form1.Line17->IsVisible() && !form1.Line18->IsVisible() && !form1.Line19->IsVisible());
  QCOMPARE(form1.Picture3->Picture(), spectrum);
  QCOMPARE(session.module().SpectrumMode, 1);  // left by Form2's beam-axis spectrum
}

void Form1ReadoutTest::pointSpectraAndClear() {
  ResultSession session;
  Form1& form1 = session.Load(Coded);
  session.Draw(&Form1::Option1);
  const DrawingSurface& graph = *form1.Picture3;
  // Taken before any point is pressed, so that Clear can be checked against this picture pixel for
  // pixel.
  const QImage beamAxisOnly = graph.Picture().copy();
  const int redCurve = CountInCurveArea(graph, kRed);
  QVERIFY(redCurve > 300);

  // At the beam centre with unchanged conditions the blue curve covers the red one.
  emit form1.Picture2->MouseDown(300, 0);
  QCOMPARE(form1.TextBox[4]->text(), QStringLiteral("0"));
  QCOMPARE(form1.TextBox[5]->text(), QStringLiteral("0"));
  QCOMPARE(session.module().PointX, 0.0);
  QCOMPARE(session.module().PointY, 0.0);
  QCOMPARE(session.module().SpectrumMode, 2);
  // Fewer than a tenth of the red pixels remain, showing that the blue centre curve lies over the
  // red one almost everywhere.
  QVERIFY2(CountInCurveArea(graph, kRed) < redCurve / 10, "red left uncovered");
  const int oneCurve = CountInCurveArea(graph, kBlue);
  QVERIFY(oneCurve > redCurve / 2);

  struct Click {
    float x, y;
    const char* text4;
    const char* text5;
  };
  // The second box shows the distance off the axis without a sign: y = -300 reads "150". For (310,
  // -102): 310 / 2 - 150 = 5, and 102 / 2 = 51.
  const Click clicks[] = {{0, -300, "-150", "150"}, {600, 300, "150", "150"}, {310, -102, "5", "51"}};
  int blue = oneCurve;
  for (const Click& c : clicks) {
    emit form1.Picture2->MouseDown(c.x, c.y);
    QCOMPARE(form1.TextBox[4]->text(), QString::fromLatin1(c.text4));
    QCOMPARE(form1.TextBox[5]->text(), QString::fromLatin1(c.text5));
    QCOMPARE(UnitShown(form1.TextBox[5]), QStringLiteral("mm"));
    QVERIFY(UnitShown(form1.TextBox[4]) != QLatin1String("(cut)"));
    const int now = CountInCurveArea(graph, kBlue);
    QVERIFY2(now > blue, "each click adds a curve, nothing is cleared");
    blue = now;
  }

  // Command3 brings the graph back to exactly the beam-axis picture, empties both point boxes and
  // leaves the axis HVL at 2.5.
  form1.Command3->click();
  QCOMPARE(graph.Picture(), beamAxisOnly);
  QCOMPARE(form1.TextBox[4]->text(), QString());
  QCOMPARE(form1.TextBox[5]->text(), QString());
  QCOMPARE(session.module().AxisHvl, 2.5);
}

void Form1ReadoutTest::centrePointCoversTheBeamAxisCurveWithEitherModel_data() {
  QTest::addColumn<bool>("nist");
  QTest::newRow("tucker") << false;
  QTest::newRow("nist") << true;
}

// A clicked point's spectrum is the loaded run's model's, drawn over that model's beam-axis peak.
void Form1ReadoutTest::centrePointCoversTheBeamAxisCurveWithEitherModel() {
  QFETCH(bool, nist);
  // The session's argument sets the emission model of the run that is loaded; the next check
  // confirms that the loaded results carry it.
  ResultSession session(nist ? orvane::EmissionModel::kNist : orvane::EmissionModel::kTucker);
  Form1& form1 = session.Load(Coded);
  QCOMPARE(session.module().Results.model,
           nist ? orvane::EmissionModel::kNist : orvane::EmissionModel::kTucker);
  session.Draw(&Form1::Option1);
  const int redCurve = CountInCurveArea(*form1.Picture3, kRed);
  QVERIFY(redCurve > 300);
  emit form1.Picture2->MouseDown(300, 0);
  QVERIFY2(CountInCurveArea(*form1.Picture3, kRed) < redCurve / 10, "red left uncovered");
}

void Form1ReadoutTest::refusedClickChangesNothing_data() {
  QTest::addColumn<float>("axisPeakFactor");
  QTest::addColumn<int>("box");  // Form2 box changed after the run; 0: none
  QTest::addColumn<QString>("typed");
  QTest::addColumn<float>("x");
  QTest::addColumn<QString>("says");
  // A factor of 0 makes the beam-axis peak zero, and the message must name Beam_Axis.dat. The
  // other two rows keep the peak but type into a Form2 box after the run, and they press the
  // centre or the anode-side edge.
  QTest::newRow("zero beam-axis peak") << 0.0f << 0 << QString() << 300.0f << "Beam_Axis.dat";
  QTest::newRow("copper absorbs every photon") << 1.0f << 4 << "100000" << 300.0f << "光子が残りません";
  QTest::newRow("5 deg leaves no path to the anode edge") << 1.0f << 5 << "5" << 600.0f << "ターゲット角度";
}

// The click is refused with a message; no curve, no point texts, the point and mode of the last
// spectrum computed (Form2's beam axis) stay.
void Form1ReadoutTest::refusedClickChangesNothing() {
  QFETCH(float, axisPeakFactor);
  QFETCH(int, box);
  QFETCH(QString, typed);
  QFETCH(float, x);
  QFETCH(QString, says);
  ResultSession session;
  Form1& form1 = session.Load(Coded, axisPeakFactor);
  session.Draw(&Form1::Option1);
  if (box != 0) session.form2->TextBox[box]->setText(typed);
  // A copy taken before the press, so that the spectrum's values can be compared after the refused
  // click.
  const orvane::BinArray<double> spectrum = session.module().PhotonSpectrum;
  orvane::test::MessageCatcher messages;
  emit form1.Picture2->MouseDown(x, 0);
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(says), qPrintable(messages.texts[0]));
  // The whole graph is counted, not only the curve area: a refused click draws no blue anywhere.
  QCOMPARE(CountColour(form1.Picture3->Picture(), kBlue), 0);
  QCOMPARE(form1.TextBox[4]->text(), QString());
  QCOMPARE(session.module().PointX, 0.0);
  QCOMPARE(session.module().PointY, 0.0);
  // Mode 1 and the zero point are what the earlier beam-axis spectrum left; a refused click must
  // not move them.
  QCOMPARE(session.module().SpectrumMode, 1);
  QVERIFY(session.module().PhotonSpectrum == spectrum);
}

// QTEST_MAIN supplies main() and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(Form1ReadoutTest)
#include "form1_readout_test.moc"
