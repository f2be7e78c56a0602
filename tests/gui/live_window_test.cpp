// The live window driven as a user drives it: it starts from the conditions form's boxes, follows the
// sliders, boxes and keys, shows the engine's own "Result.dat" values, keeps the newest conditions,
// greys a refused map with its reason, pins profiles, hands the conditions back, and writes no file.
#include "live_window.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

#include "attenuation_table.h"
#include "condition_texts.h"
#include "engine_runner.h"
#include "field_map.h"
#include "field_result.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "gui_test_support.h"
#include "model_choice.h"
#include "number_text.h"
#include "spectrum_model.h"

using orvane::ConditionTexts;
using orvane::LiveWindow;

namespace {

const QColor kPinnedGrey(150, 150, 150);

// Waits until the window shows the newest request.
bool WaitForNewest(LiveWindow& window) {
  return QTest::qWaitFor([&] { return window.ShownSerial() == window.RequestedSerial(); }, 20000);
}

// Every file of the folder with its size, time and content digest.
QStringList FolderState(const QString& folder) {
  QStringList state;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    QFile file(path);
    QByteArray digest;
    if (info.isFile() && file.open(QIODevice::ReadOnly))
      digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    state << QStringLiteral("%1 %2 %3 %4")
                 .arg(path)
                 .arg(info.size())
                 .arg(info.lastModified().toMSecsSinceEpoch())
                 .arg(QString::fromLatin1(digest));
  }
  state.sort();
  return state;
}

// "Result.dat" of the engine process for the boxes, prepared as "Ｘ線スペクトル" prepares it, in a
// folder of its own.
QByteArray EngineResult(ConditionTexts boxes) {
  const QString previous = QDir::currentPath();
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/data/MUs-OV.dat"), QStringLiteral("MUs-OV.dat"));
  auto module = std::make_unique<orvane::Module1>();
  orvane::ReadAttenuationTable(*module);
  orvane::ComputeBeamAxisSpectrum(*module, boxes);
  orvane::test::EngineRunner engine;
  engine.StartEngine();
  QFile result(QStringLiteral("Result.dat"));
  QByteArray text;
  if (engine.exitCode == 0 && result.open(QIODevice::ReadOnly)) text = result.readAll();
  QDir::setCurrent(previous);
  return text;
}

// Types `text` key by key, full-width characters as an input method hands them over.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

int CountColour(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  return count;
}

// Rewrites the folder's "MUs-OV.dat" with a copper that stops every photon (1e6 /cm: nothing passes
// 0.01 mm), so any copper filter leaves no beam.
bool MakeCopperOpaque() {
  auto table = orvane::ReadAttenuationTableFree("MUs-OV.dat");
  for (int i = 1; i <= orvane::kBins; ++i) table.muCu[i] = 1e6;
  QFile::remove(QStringLiteral("MUs-OV.dat"));
  QFile out(QStringLiteral("MUs-OV.dat"));
  return out.open(QIODevice::WriteOnly) &&
         out.write(QByteArray::fromStdString(orvane::FormatAttenuationTable(table))) > 0;
}

}  // namespace

class LiveWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void startsFromTheConditionsFormClamped();
  void showsTheEngineResultOfTheConditionsSet_data();
  void showsTheEngineResultOfTheConditionsSet();
  void newestConditionsWin();
  void keysAndPointerWork();
  void refusedConditionsGreyTheLastMap();
  void pinsAndHandsConditionsBack();
  void writesNoFile();
  void opensFromTheViewMenuOfBothForms();
  void switchingTheModelRecomputesBesideThePinnedField();
  void opensWithTheFormsRule_data();
  void opensWithTheFormsRule();
  void boxesReadTypedTextByTheFormsRule_data();
  void boxesReadTypedTextByTheFormsRule();
  void refusalNamesTheRefusedRequestsConditions();
  void readoutIsOneCellOfTheQuantityShown();
  void fitsTheScreenAndClosesFromTheKeyboard();
};

void LiveWindowTest::startsFromTheConditionsFormClamped() {
  orvane::test::WorkingFolder folder;
  ConditionTexts form2("160", "9", "2.5", "1.0", "0.15");
  LiveWindow window;
  window.Open(form2);
  const double expected[] = {148, 10, 2.5, 1.0, 0.15};
  for (int n = 0; n < 5; ++n) QCOMPARE(window.Box[n]->value(), expected[n]);
  QCOMPARE(window.Slider[0]->value(), 148);
  QCOMPARE(window.Slider[4]->value(), 15);                                                   // 0.01 mm steps
  QCOMPARE(QString::fromStdString(form2.Text(orvane::kVoltageBox)), QStringLiteral("160"));  // untouched
  QVERIFY(WaitForNewest(window));
  QVERIFY(window.ShownField());
  QVERIFY(window.Reason->text().isEmpty());
}

void LiveWindowTest::showsTheEngineResultOfTheConditionsSet_data() {
  QTest::addColumn<QList<double>>("conditions");  // kV, degrees, inherent, Al, Cu (mm)
  QTest::newRow("148 kV, 10 deg, 2.5 + 1.0 mm Al, 0.2 mm Cu") << QList<double>{148, 10, 2.5, 1.0, 0.2};
  QTest::newRow("57.3 kV, 17.6 deg, 0.8 + 4.35 mm Al, 0.03 mm Cu")
      << QList<double>{57.3, 17.6, 0.8, 4.35, 0.03};
}

// The values on screen are the engine process's "Result.dat", value for value, once formatted alike.
void LiveWindowTest::showsTheEngineResultOfTheConditionsSet() {
  QFETCH(QList<double>, conditions);
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  for (int n = 0; n < 5; ++n) window.Box[n]->setValue(conditions[n]);
  QVERIFY(WaitForNewest(window));
  const auto field = window.ShownField();
  QVERIFY(field);
  QCOMPARE(field->conditions.kv, conditions[0]);
  QCOMPARE(field->conditions.addedCuMm, conditions[4]);
  window.ToForm2->click();
  const QByteArray engine = EngineResult(form2);
  QVERIFY(!engine.isEmpty());
  QCOMPARE(QByteArray::fromStdString(orvane::FormatFieldResult(field->result)), engine);
  // The centre cell is painted in the scale's colour of its value.
  const int quantity = window.Quantity->currentIndex();
  const QColor centre = orvane::FieldScaleColour(field->result.grid[quantity][76][1]);
  QCOMPARE(window.Map->Picture().pixelColor(window.Map->PixelOf({300, 3})), centre);
}

void LiveWindowTest::newestConditionsWin() {
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  QList<int> shown;
  connect(&window, &LiveWindow::MapShown, this, [&](int serial) { shown << serial; });
  for (int kv = 60; kv <= 140; kv += 4) window.Box[0]->setValue(kv);  // faster than the fields come
  QVERIFY(WaitForNewest(window));
  QCOMPARE(window.ShownField()->conditions.kv, 140.0);
  for (int i = 1; i < shown.size(); ++i) QVERIFY(shown[i] > shown[i - 1]);
  QVERIFY(shown.size() < 20);  // superseded fields were dropped, not painted
}

void LiveWindowTest::keysAndPointerWork() {
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.resize(window.sizeHint());  // the map pixel for pixel
  QTest::keyClick(window.Slider[0], Qt::Key_Right);
  QCOMPARE(window.Box[0]->value(), 101.0);
  QTest::keyClick(window.Box[1], Qt::Key_Up);
  QCOMPARE(window.Box[1]->value(), 16.1);
  QCOMPARE(window.Slider[1]->value(), 161);
  QVERIFY(WaitForNewest(window));
  QCOMPARE(window.ShownField()->conditions.angleDegrees, 16.1);

  // Over the cell of X = -15 cm, Y = 0 (column 1, row 1): its value and position.
  const QPoint pixel = window.Map->WidgetPointOf({1, 1});
  QTest::mouseMove(window.Map, pixel);
  QTRY_VERIFY(!window.Readout->text().isEmpty());
  const double kerma = 100.0 * window.ShownField()->result.grid[orvane::kAirKermaBlock][1][1];
  QVERIFY2(window.Readout->text().startsWith(QStringLiteral("x = -150 mm,  y = 0 mm,  空気カーマ = ")),
           qPrintable(window.Readout->text()));
  QVERIFY2(window.Readout->text().contains(QString::number(kerma, 'f', 1)),
           qPrintable(window.Readout->text()));

  // The quantity changes the map at once, without a new field, and the window keeps its size.
  const int serial = window.ShownSerial();
  const QSize size = window.size();
  for (int quantity : {orvane::kEnergyFluenceBlock, orvane::kHvlBlock}) {
    window.Quantity->setCurrentIndex(quantity);
    QApplication::processEvents();
    QCOMPARE(window.size(), size);
  }
  QCOMPARE(window.ShownSerial(), serial);
  QVERIFY(window.Figures->text().contains(QStringLiteral("x = -15 cm のアルミ半価層")));
}

// A copper filter that leaves no photons: the last map stays, greyed, with the reason in one line.
void LiveWindowTest::refusedConditionsGreyTheLastMap() {
  orvane::test::WorkingFolder folder;
  QVERIFY(MakeCopperOpaque());

  ConditionTexts form2;  // no copper
  LiveWindow window;
  window.Open(form2);
  QVERIFY(WaitForNewest(window));
  const QPoint centre = window.Map->PixelOf({300, 3});
  const QColor good = window.Map->Picture().pixelColor(centre);
  QVERIFY(good.red() == 255 && good.green() < 255);

  window.Box[4]->setValue(0.5);
  QVERIFY(WaitForNewest(window));
  const QColor greyed = window.Map->Picture().pixelColor(centre);
  QVERIFY(greyed.red() == greyed.green() && greyed.green() == greyed.blue());
  QVERIFY(window.Reason->text().contains(QStringLiteral("光子が残りません")));
  QVERIFY(!window.Reason->text().contains(QLatin1Char('\n')));
  QVERIFY(!window.Reason->text().contains(
      QStringLiteral("何も書き込んでいません")));  // the window writes no file
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(window.ShownField()->conditions.addedCuMm, 0.0);  // the last good field is kept

  window.Box[4]->setValue(0);
  QVERIFY(WaitForNewest(window));
  QCOMPARE(window.Map->Picture().pixelColor(centre), good);
  QVERIFY(window.Reason->text().isEmpty());
}

void LiveWindowTest::pinsAndHandsConditionsBack() {
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  QVERIFY(WaitForNewest(window));
  QCOMPARE(CountColour(window.AlongProfile->Picture(), kPinnedGrey), 0);
  window.Pin->click();
  window.Box[1]->setValue(12);
  QVERIFY(WaitForNewest(window));
  QVERIFY(CountColour(window.AlongProfile->Picture(), kPinnedGrey) > 100);
  QVERIFY(CountColour(window.AcrossProfile->Picture(), kPinnedGrey) > 100);
  window.Unpin->click();
  QCOMPARE(CountColour(window.AlongProfile->Picture(), kPinnedGrey), 0);

  window.Box[0]->setValue(87.5);
  window.Box[3]->setValue(2.25);
  window.ToForm2->click();
  QCOMPARE(QString::fromStdString(form2.Text(orvane::kVoltageBox)), QStringLiteral("87.5"));
  QCOMPARE(QString::fromStdString(form2.Text(orvane::kAngleBox)), QStringLiteral("12"));
  QCOMPARE(QString::fromStdString(form2.Text(orvane::kInherentBox)), QStringLiteral("2.5"));
  QCOMPARE(QString::fromStdString(form2.Text(orvane::kAddedAlBox)), QStringLiteral("2.25"));
  QCOMPARE(QString::fromStdString(form2.Text(orvane::kAddedCuBox)), QStringLiteral("0"));
}

// Every use of the window leaves the working folder's files exactly as they were.
void LiveWindowTest::writesNoFile() {
  orvane::test::WorkingFolder folder;
  const QString here = QDir::currentPath();
  QFile stale(QStringLiteral("Result.dat"));
  QVERIFY(stale.open(QIODevice::WriteOnly));
  stale.write("an older result\r\n");
  stale.close();
  const QStringList before = FolderState(here);

  ConditionTexts form2;
  {
    LiveWindow window;
    window.Open(form2);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int n = 0; n < 5; ++n) QTest::keyClick(window.Slider[n], Qt::Key_PageUp);
    QVERIFY(WaitForNewest(window));
    window.Pin->click();
    window.Quantity->setCurrentIndex(orvane::kPhotonFluenceBlock);
    QTest::mouseMove(window.Map, window.Map->rect().center());
    window.Unpin->click();
    window.ToForm2->click();
    window.close();
  }
  QCOMPARE(FolderState(here), before);
}

// "表示(&V)" > "ライブ表示" and Ctrl+L on the conditions form and the distribution form.
void LiveWindowTest::opensFromTheViewMenuOfBothForms() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  QCOMPARE(form2->LiveAction->text(), QStringLiteral("ライブ表示"));
  QCOMPARE(form2->LiveAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  const QList<QAction*> menus = form2->MenuBar()->actions();
  QVERIFY(std::any_of(menus.begin(), menus.end(),
                      [](QAction* a) { return a->text() == QStringLiteral("表示(&V)"); }));
  form2->TextBox[1]->setText(QStringLiteral("120"));
  form2->ShowForm();
  QVERIFY(QTest::qWaitForWindowActive(form2));
  QTest::keyClick(form2, Qt::Key_L, Qt::ControlModifier);
  LiveWindow* live = program.forms.LiveIfCreated();
  QVERIFY(live);
  QVERIFY(live->isVisible());
  QCOMPARE(live->Box[0]->value(), 120.0);
  QVERIFY(WaitForNewest(*live));

  live->hide();
  form2->TextBox[1]->setText(QStringLiteral("70"));
  orvane::Form1& form1 = program.forms.Distribution();
  QCOMPARE(form1.LiveAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  form1.LiveAction->trigger();
  QVERIFY(live->isVisible());
  QCOMPARE(live->Box[0]->value(), 70.0);
  QVERIFY(WaitForNewest(*live));
}

// The two models' heel side by side: pin the first model's field, switch the folder's model from the
// menu, and the window computes the second model's field beside the pin.
void LiveWindowTest::switchingTheModelRecomputesBesideThePinnedField() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  LiveWindow* live = program.forms.ShowLive();
  QVERIFY(WaitForNewest(*live));
  QCOMPARE(live->ShownField()->conditions.model, orvane::EmissionModel::kTucker);
  live->Pin->click();
  const int serial = live->ShownSerial();
  orvane::test::MessageCatcher messages;
  form2->findChild<QAction*>(QStringLiteral("NistModelAction"))->trigger();
  QVERIFY(WaitForNewest(*live));
  QVERIFY(live->ShownSerial() > serial);
  QCOMPARE(live->ShownField()->conditions.model, orvane::EmissionModel::kNist);
  QVERIFY(CountColour(live->AlongProfile->Picture(), kPinnedGrey) > 100);
}

// Ctrl+L reads the conditions form's boxes as "Ｘ線スペクトル" does: a box the form refuses leaves the
// window at its defaults, with the form's message in its reason line.
void LiveWindowTest::opensWithTheFormsRule_data() {
  QTest::addColumn<QStringList>("boxes");  // kV, degrees, inherent, Al, Cu as typed
  QTest::addColumn<QList<double>>("shown");
  QTest::addColumn<QString>("reason");  // part of the reason line; empty: none
  const QList<double> defaults{100, 16, 2.5, 1.0, 0};
  QTest::newRow("negative inherent") << QStringList{"100", "16", "-1", "1.0", "0"} << defaults
                                     << QStringLiteral("(Text2) に「-1」");
  QTest::newRow("copper with a comma")
      << QStringList{"80", "12", "2.5", "1.0", "0,35"} << defaults << QStringLiteral("(Text4) に「0,35」");
  QTest::newRow("aluminium with a comma")
      << QStringList{"100", "16", "2.5", "2,5", "0"} << defaults << QStringLiteral("(Text3) に「2,5」");
  QTest::newRow("aluminium with its unit")
      << QStringList{"100", "16", "2.5", "1.0mm", "0"} << defaults << QStringLiteral("(Text3) に「1.0mm」");
  QTest::newRow("full-width digits") << QStringList{"１２０", "１２", "２．５", "１．０", "０．１"}
                                     << QList<double>{120, 12, 2.5, 1.0, 0.1} << QString();
  QTest::newRow("too large clamps to the top")
      << QStringList{"99999", "99999", "2.5", "1.0", "0"} << QList<double>{148, 20, 2.5, 1.0, 0} << QString();
}

void LiveWindowTest::opensWithTheFormsRule() {
  QFETCH(QStringList, boxes);
  QFETCH(QList<double>, shown);
  QFETCH(QString, reason);
  orvane::test::WorkingFolder folder;
  ConditionTexts form2(boxes[0].toStdString(), boxes[1].toStdString(), boxes[2].toStdString(),
                       boxes[3].toStdString(), boxes[4].toStdString());
  LiveWindow window;
  window.Open(form2);
  for (int n = 0; n < 5; ++n) QCOMPARE(window.Box[n]->value(), shown[n]);
  QVERIFY(WaitForNewest(window));
  QVERIFY(window.ShownField());
  if (reason.isEmpty()) {
    QVERIFY2(window.Reason->text().isEmpty(), qPrintable(window.Reason->text()));
  } else {
    QVERIFY2(window.Reason->text().contains(reason), qPrintable(window.Reason->text()));
    QVERIFY(window.isVisible());
  }
}

// Typing into the window's own boxes follows the same rule: the ends of the ranges for voltage and
// angle, full-width digits, a refused thickness said and not taken, a thickness beyond the slider's
// range shown by a wider slider, and one beyond the box's range said.
void LiveWindowTest::boxesReadTypedTextByTheFormsRule_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("value");  // after Enter
  QTest::addColumn<QString>("reason");
  QTest::newRow("voltage beyond the range") << 0 << QStringLiteral("99999") << 148.0 << QString();
  QTest::newRow("voltage in full-width digits") << 0 << QStringLiteral("１２０") << 120.0 << QString();
  QTest::newRow("angle below the range") << 1 << QStringLiteral("5") << 10.0 << QString();
  QTest::newRow("negative copper") << 4 << QStringLiteral("-1") << 0.0 << QStringLiteral("に「-1」");
  // Typed key by key, the box takes "2" and "15" on the way and keeps them.
  QTest::newRow("aluminium with a comma") << 3 << QStringLiteral("2,5") << 2.0 << QStringLiteral("に「2,5」");
  QTest::newRow("copper above the slider") << 4 << QStringLiteral("3.5") << 3.5 << QString();
  QTest::newRow("copper above the box")
      << 4 << QStringLiteral("150") << 15.0 << QStringLiteral("この欄は 100 mm までです");
}

void LiveWindowTest::boxesReadTypedTextByTheFormsRule() {
  QFETCH(int, box);
  QFETCH(QString, typed);
  QFETCH(double, value);
  QFETCH(QString, reason);
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  window.Box[box]->setFocus();
  window.Box[box]->selectAll();
  TypeText(window.Box[box], typed);
  if (!reason.isEmpty()) QVERIFY2(window.Reason->text().contains(reason), qPrintable(window.Reason->text()));
  QTest::keyClick(window.Box[box], Qt::Key_Return);
  QCOMPARE(window.Box[box]->value(), value);
  QCOMPARE(window.Slider[box]->value(), static_cast<int>(std::lround(value / orvane::LiveSliderStep(box))));
  QVERIFY(WaitForNewest(window));
  if (reason.isEmpty())
    QVERIFY2(window.Reason->text().isEmpty(), qPrintable(window.Reason->text()));
  else
    QVERIFY2(window.Reason->text().contains(reason), qPrintable(window.Reason->text()));
}

// A refusal that arrives after the boxes have moved on names the conditions it was asked for.
void LiveWindowTest::refusalNamesTheRefusedRequestsConditions() {
  orvane::test::WorkingFolder folder;
  QVERIFY(MakeCopperOpaque());

  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  QVERIFY(WaitForNewest(window));
  QMap<int, QString> reasons;
  connect(&window, &LiveWindow::MapShown, this, [&](int serial) { reasons[serial] = window.Reason->text(); });
  window.Box[4]->setValue(0.5);  // refused at 100 kV
  const int refused = window.RequestedSerial();
  QThread::msleep(1500);  // the refusal is queued before the voltage moves on
  window.Box[0]->setValue(90);
  QVERIFY(WaitForNewest(window));
  QVERIFY(reasons.contains(refused));
  QVERIFY2(reasons[refused].contains(QStringLiteral("100 kV, 16 deg")), qPrintable(reasons[refused]));
  QVERIFY2(window.Reason->text().contains(QStringLiteral("90 kV, 16 deg")),
           qPrintable(window.Reason->text()));
}

// The read-out gives one cell: its place (within 150 mm) and its value with the files' digits, named
// by the quantity shown; it is cleared when the pointer leaves and when the quantity or conditions change.
void LiveWindowTest::readoutIsOneCellOfTheQuantityShown() {
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  window.Open(form2);
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.resize(window.sizeHint());  // the map pixel for pixel
  QVERIFY(WaitForNewest(window));
  window.Quantity->setCurrentIndex(orvane::kHvlBlock);
  const auto field = window.ShownField();
  struct Probe {
    QPointF at;  // user units of the map
    int column, row;
    const char* place;
  };
  const Probe probes[] = {
      {{599, 298}, 151, 75, "x = 150 mm,  y = -148 mm"},  // near the corners of the field
      {{0, -298}, 1, 75, "x = -150 mm,  y = 148 mm"},
      {{300, 6}, 76, 2, "x = 0 mm,  y = -2 mm"},
      {{304, -1}, 77, 1, "x = 2 mm,  y = 0 mm"},
  };
  const double axisMm = *orvane::ParseNumber(
      orvane::FormatFixed(static_cast<float>(static_cast<double>(field->axisHvlCm) * 10.0), 6, 3));
  for (const Probe& p : probes) {
    QTest::mouseMove(window.Map, window.Map->WidgetPointOf(p.at));
    QTRY_VERIFY(!window.Readout->text().isEmpty());
    const double relative = *orvane::ParseNumber(
        orvane::FormatExponent(field->result.grid[orvane::kHvlBlock][p.column][p.row], 11, 4));
    const QString expected =
        QStringLiteral("%1,  アルミ半価層 = %2 mm Al")
            .arg(QLatin1String(p.place),
                 QString::fromStdString(orvane::FormatPattern(relative * axisMm, "##0.000")));
    QCOMPARE(window.Readout->text(), expected);
  }
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window.Map, &leave);
  QVERIFY(window.Readout->text().isEmpty());

  QTest::mouseMove(window.Map, window.Map->WidgetPointOf({300, 0}));
  QTRY_VERIFY(!window.Readout->text().isEmpty());
  window.Quantity->setCurrentIndex(orvane::kAirKermaBlock);
  QVERIFY(window.Readout->text().isEmpty());

  QTest::mouseMove(window.Map, window.Map->WidgetPointOf({200, 0}));
  QTRY_VERIFY(window.Readout->text().contains(QStringLiteral("空気カーマ = ")));
  QVERIFY(window.Readout->text().endsWith(QStringLiteral(" %")));
  window.Box[1]->setValue(12);
  QVERIFY(window.Readout->text().isEmpty());
}

// On a 1366 x 768 screen the whole window fits; made smaller, the map and the profiles shrink and
// nothing overlaps or leaves the window. Escape and Ctrl+W close it.
void LiveWindowTest::fitsTheScreenAndClosesFromTheKeyboard() {
  orvane::test::WorkingFolder folder;
  ConditionTexts form2;
  LiveWindow window;
  QVERIFY2(
      window.sizeHint().width() <= 1366 && window.sizeHint().height() <= 768 - 40,
      qPrintable(QStringLiteral("%1 x %2").arg(window.sizeHint().width()).arg(window.sizeHint().height())));
  window.Open(form2);
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  for (const QSize size : {window.sizeHint(), QSize(1000, 600), window.minimumSizeHint()}) {
    window.resize(size);
    QApplication::processEvents();
    const QList<QWidget*> parts{window.Map,     window.Legend,  window.AlongProfile, window.AcrossProfile,
                                window.Figures, window.Readout, window.Quantity,     window.Box[4],
                                window.Pin,     window.ToForm2};
    for (int a = 0; a < parts.size(); ++a) {
      QVERIFY2(window.rect().contains(parts[a]->geometry()), qPrintable(parts[a]->objectName()));
      for (int b = a + 1; b < parts.size(); ++b)
        QVERIFY2(!parts[a]->geometry().intersects(parts[b]->geometry()),
                 qPrintable(parts[a]->objectName() + QStringLiteral(" / ") + parts[b]->objectName()));
    }
  }
  QVERIFY(window.Map->width() < window.Map->sizeHint().width());  // scaled down at the smallest

  QTest::keyClick(&window, Qt::Key_Escape);
  QVERIFY(!window.isVisible());
  window.Open(form2);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(window.Box[0], Qt::Key_W, Qt::ControlModifier);
  QVERIFY(!window.isVisible());
}

QTEST_MAIN(LiveWindowTest)
#include "live_window_test.moc"
