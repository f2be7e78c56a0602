// Air kerma in µGy/mAs on the distribution form and in the live window: offered only in a calibrated
// folder, the map the output times the relative air kerma, the legend and read-out in µGy/mAs,
// "typical" said where the calibration is not a measurement; and the live window's incident air
// kerma for an exposure.
#include <QStandardItemModel>
#include <QtTest>

#include "absolute_kerma.h"
#include "condition_texts.h"
#include "field_map.h"
#include "live_window.h"
#include "number_text.h"
#include "result_fixtures.h"
#include "tube_calibration.h"

using orvane::Form1;
using orvane::LiveWindow;
using orvane::test::ResultSession;

namespace {

// 50 µGy/mAs at 100 cm measured at the conditions form's defaults, the conditions of the runs here:
// the output on the beam axis is the measurement itself.
constexpr double kOutput = 50;

void Calibrate(bool typical = false) {
  orvane::TubeCalibration c;
  c.outputUGyPerMas = kOutput;
  c.kv = 100;
  c.angleDegrees = 16;
  c.inherentMm = 2.5;
  c.addedAlMm = 1.0;
  c.typical = typical;
  c.date = "2026-12-12";
  orvane::WriteTubeCalibration(orvane::kTubeCalibrationFile, c);
}

// Air kerma falling from the cathode side (column 1) to the anode side (151), the same in every row.
float Heel(int, int column, int) { return 1.1f - 0.002f * static_cast<float>(column - 1); }

QString LabelText(QWidget* parent, const char* name) {
  return parent->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

}  // namespace

class AbsoluteKermaViewTest : public QObject {
  Q_OBJECT

 private slots:
  void offeredOnlyWhenCalibrated_data();
  void offeredOnlyWhenCalibrated();
  void mapIsTheOutputTimesRelativeKerma_data();
  void mapIsTheOutputTimesRelativeKerma();
  void optionButtonsAndEntryChooseOneQuantity();
  void liveWindowOffersAndShowsMicroGrayPerMas();
  void incidentKermaForAnExposure_data();
  void incidentKermaForAnExposure();
};

void AbsoluteKermaViewTest::offeredOnlyWhenCalibrated_data() {
  QTest::addColumn<QString>("file");  // Tube_Output.dat: none, damaged, or written by the writer
  QTest::addColumn<bool>("offered");
  QTest::newRow("no calibration") << QString() << false;
  QTest::newRow("damaged file") << QStringLiteral("output = 50 uGy/mAs\r\n") << false;
  QTest::newRow("measured") << QStringLiteral("measured") << true;
  QTest::newRow("typical") << QStringLiteral("typical") << true;
}

void AbsoluteKermaViewTest::offeredOnlyWhenCalibrated() {
  QFETCH(QString, file);
  QFETCH(bool, offered);
  ResultSession session;
  if (file == QLatin1String("measured") || file == QLatin1String("typical"))
    Calibrate(file == QLatin1String("typical"));
  else if (!file.isEmpty()) {
    QFile damaged(QString::fromLatin1(orvane::kTubeCalibrationFile));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(file.toUtf8());
  }
  Form1& form1 = session.Load(Heel);
  form1.UpdateViewMenu();
  QCOMPARE(form1.AbsoluteKermaAction->isEnabled(), offered);
  QCOMPARE(form1.AbsoluteKermaReason->isVisible(), !offered);
  if (!offered)
    QVERIFY2(form1.AbsoluteKermaReason->text().contains(QLatin1String("Tube_Output.dat")),
             qPrintable(form1.AbsoluteKermaReason->text()));

  // The live window's list offers it on the same terms, the reason as the entry's tip.
  LiveWindow live;
  orvane::ConditionTexts boxes;
  live.Open(boxes);
  QVERIFY(QTest::qWaitFor([&] { return live.ShownSerial() == live.RequestedSerial(); }, 20000));
  auto* items = static_cast<QStandardItemModel*>(live.Quantity->model());
  QCOMPARE(items->item(orvane::kAbsoluteKermaItem)->isEnabled(), offered);
  QCOMPARE(items->item(orvane::kAbsoluteKermaItem)->toolTip().isEmpty(), offered);
  QCOMPARE(live.Incident->text().isEmpty(), false);  // the figures, or why there are none
}

void AbsoluteKermaViewTest::mapIsTheOutputTimesRelativeKerma_data() {
  QTest::addColumn<bool>("typical");
  QTest::newRow("measured") << false;
  QTest::newRow("typical") << true;
}

void AbsoluteKermaViewTest::mapIsTheOutputTimesRelativeKerma() {
  QFETCH(bool, typical);
  ResultSession session;
  Calibrate(typical);
  Form1& form1 = session.Load(Heel);
  form1.UpdateViewMenu();
  form1.AbsoluteKermaAction->trigger();
  QVERIFY(form1.AbsoluteKermaAction->isChecked());
  QVERIFY(!form1.Option2->isChecked());
  form1.Command1->click();
  QCOMPARE(form1.ShownQuantity, Form1::kAbsoluteKermaShown);
  QVERIFY(form1.ShownOutput);
  QVERIFY(qAbs(form1.ShownOutput->beamAxisUGyPerMas - kOutput) < 1e-9);
  const orvane::Module1& module = session.module();
  for (const auto& [column, row] :
       {std::pair{1, 1}, std::pair{76, 1}, std::pair{151, 40}, std::pair{30, 76}}) {
    const double relative = module.AirKermaGrid()[column][row];
    QCOMPARE(module.DisplayGrid[column][row], kOutput * relative);
  }
  // The colours are those of the relative map.
  QCOMPARE(form1.Picture2->Picture().pixelColor(form1.Picture2->PixelOf({4.0 * 40, 2})),
           orvane::FieldScaleColour(module.AirKermaGrid()[41][1]));
  // Legend, unit and profile marks in µGy/mAs; the read-out names the unit and gives µGy/mAs.
  QCOMPARE(LabelText(form1.Picture7, "Label9"), QStringLiteral("50.0"));   // 100 %
  QCOMPARE(LabelText(form1.Picture7, "Label12"), QStringLiteral("35.0"));  // 70 %
  QCOMPARE(LabelText(form1.Picture7, "Label10"), QStringLiteral("60.0"));  // 120 %
  QCOMPARE(LabelText(form1.Client(), "Label24"), QStringLiteral("\u00b5Gy/mAs"));
  QCOMPARE(LabelText(form1.Client(), "Label8"), QStringLiteral("50.0"));
  QVERIFY(form1.Label3->text().contains(QStringLiteral("\u00b5Gy/mAs")));
  // The longer captions stay inside the form and clear of the boxes and buttons beside them.
  QWidget* const right = form1.Client()->findChild<QLabel*>(QStringLiteral("Label21"));
  for (QWidget* part : {static_cast<QWidget*>(form1.Label3), static_cast<QWidget*>(form1.Label4), right})
    QVERIFY2(form1.Client()->rect().contains(part->geometry()), qPrintable(part->objectName()));
  QVERIFY(!form1.Label3->geometry().intersects(form1.TextBox[2]->geometry()));
  // The right mark of the beam-centre value beside the profile, whole: not under its frame.
  QVERIFY(!right->geometry().intersects(form1.Picture1->geometry()));
  QVERIFY(right->fontMetrics().horizontalAdvance(static_cast<QLabel*>(right)->text()) <= right->width());
  QVERIFY(!form1.Label4->geometry().intersects(form1.Command4->geometry()));
  QCOMPARE(form1.Label4->text().contains(QLatin1String("typical")), typical);
  emit form1.Picture2->MouseMove(0, 2);  // column 1, row 1
  QCOMPARE(form1.TextBox[3]->text(),
           QString::fromStdString(orvane::FormatPattern(kOutput * module.AirKermaGrid()[1][1], "##0.00")));
  QCOMPARE(form1.TextBox[3]->text(), QStringLiteral("55.00"));

  // A new load shows per cent again.
  session.form2->Command4->click();
  QCOMPARE(LabelText(form1.Picture7, "Label9"), QStringLiteral("100"));
  QCOMPARE(LabelText(form1.Client(), "Label24"), QStringLiteral("%"));
}

void AbsoluteKermaViewTest::optionButtonsAndEntryChooseOneQuantity() {
  ResultSession session;
  Calibrate();
  Form1& form1 = session.Load(Heel);
  form1.UpdateViewMenu();
  form1.AbsoluteKermaAction->trigger();
  QVERIFY(!form1.Option1->isChecked() && !form1.Option2->isChecked() && !form1.Option3->isChecked());
  form1.Option3->click();
  QVERIFY(!form1.AbsoluteKermaAction->isChecked());
  form1.Command1->click();
  QCOMPARE(form1.ShownQuantity, orvane::test::kHvlBlock);
  QVERIFY(!form1.ShownOutput);
  QCOMPARE(LabelText(form1.Picture7, "Label9"), QStringLiteral("100"));
  // Clearing the entry chooses relative air kerma.
  form1.AbsoluteKermaAction->trigger();
  form1.AbsoluteKermaAction->trigger();
  QVERIFY(form1.Option2->isChecked());
  // The calibration removed after the entry was chosen: "描 画" says why and draws nothing new.
  form1.AbsoluteKermaAction->trigger();
  QFile::remove(QString::fromLatin1(orvane::kTubeCalibrationFile));
  orvane::test::MessageCatcher catcher;
  form1.Command1->click();
  QTRY_COMPARE(catcher.texts.size(), 1);
  QVERIFY(catcher.texts[0].contains(QLatin1String("Tube_Output.dat")));
  QCOMPARE(form1.ShownQuantity, orvane::test::kHvlBlock);
}

void AbsoluteKermaViewTest::liveWindowOffersAndShowsMicroGrayPerMas() {
  orvane::test::WorkingFolder folder;
  Calibrate(true);
  orvane::ConditionTexts boxes;
  LiveWindow live;
  live.Open(boxes);
  QVERIFY(QTest::qWaitFor([&] { return live.ShownSerial() == live.RequestedSerial(); }, 20000));
  live.Quantity->setCurrentIndex(orvane::kAbsoluteKermaItem);
  QVERIFY(live.ShownOutput());
  QVERIFY(qAbs(live.ShownOutput()->beamAxisUGyPerMas - kOutput) < 1e-9);
  QCOMPARE(LabelText(live.Legend, "Label9"), QStringLiteral("50.0"));
  QVERIFY(live.LegendUnit->text().contains(QStringLiteral("\u00b5Gy/mAs")));
  QVERIFY(live.LegendUnit->text().contains(QStringLiteral("代表値")));  // typical
  const auto field = live.ShownField();
  QTest::mouseMove(live.Map, live.Map->WidgetPointOf({300, 0}));  // the beam centre
  QTRY_VERIFY(!live.Readout->text().isEmpty());
  const double relative =
      *orvane::ParseNumber(orvane::FormatExponent(field->result.grid[orvane::kAirKermaBlock][76][1], 11, 4));
  QVERIFY2(live.Readout->text().endsWith(
               QStringLiteral("= %1 \u00b5Gy/mAs")
                   .arg(QString::fromStdString(orvane::FormatPattern(kOutput * relative, "##0.00")))),
           qPrintable(live.Readout->text()));
  // Back to relative: per cent again.
  live.Quantity->setCurrentIndex(orvane::kAirKermaBlock);
  QCOMPARE(LabelText(live.Legend, "Label9"), QStringLiteral("100"));
  QVERIFY(!live.LegendUnit->text().contains(QStringLiteral("\u00b5Gy")));
}

void AbsoluteKermaViewTest::incidentKermaForAnExposure_data() {
  QTest::addColumn<QString>("mAs");
  QTest::addColumn<QString>("fsd");
  QTest::addColumn<QString>("expected");  // the start of the centre's figure, or the refusal
  QTest::newRow("10 mAs at 100 cm") << "10"
                                    << "100" << QStringLiteral("中心 500.0 µGy");
  QTest::newRow("10 mAs at 50 cm: four times") << "10"
                                               << "50" << QStringLiteral("中心 2.00 mGy");
  QTest::newRow("10 mAs at 90 cm") << "10"
                                   << "90" << QStringLiteral("中心 617.3 µGy");
  QTest::newRow("empty mAs") << ""
                             << "100" << QStringLiteral("mAs が空です");
  QTest::newRow("zero distance") << "10"
                                 << "0"
                                 << QStringLiteral(
                                        "焦点-表面間距離 は 10〜1000 cm でなければなりません（0）");
  QTest::newRow("closer than a calibration")
      << "10"
      << "5" << QStringLiteral("焦点-表面間距離 は 10〜1000 cm でなければなりません（5）");
  QTest::newRow("negative mAs")
      << "-1"
      << "100" << QStringLiteral("mAs は 0 より大きく 10000 mAs 以下の有限の数でなければなりません（-1）");
  QTest::newRow("1e300 mAs")
      << "1e300"
      << "100"
      << QStringLiteral("mAs は 0 より大きく 10000 mAs 以下の有限の数でなければなりません（1E+300）");
}

void AbsoluteKermaViewTest::incidentKermaForAnExposure() {
  QFETCH(QString, mAs);
  QFETCH(QString, fsd);
  QFETCH(QString, expected);
  orvane::test::WorkingFolder folder;
  Calibrate();
  orvane::ConditionTexts boxes;
  LiveWindow live;
  live.Open(boxes);
  QVERIFY(QTest::qWaitFor([&] { return live.ShownSerial() == live.RequestedSerial(); }, 20000));
  live.MasBox->setText(mAs);
  live.FsdBox->setText(fsd);
  QVERIFY2(live.Incident->text().contains(expected), qPrintable(live.Incident->text()));
  // The edges by the same rule, from their own relative air kerma.
  if (expected.startsWith(QStringLiteral("中心"))) {
    const auto field = live.ShownField();
    const double fsdCm = fsd.toDouble();
    for (const int column : {1, 151}) {
      const double relative = *orvane::ParseNumber(
          orvane::FormatExponent(field->result.grid[orvane::kAirKermaBlock][column][1], 11, 4));
      const double uGy = kOutput * relative * mAs.toDouble() * (100.0 / fsdCm) * (100.0 / fsdCm);
      QVERIFY2(live.Incident->text().contains(QString::fromStdString(orvane::DoseText(uGy))),
               qPrintable(live.Incident->text()));
    }
  }
}

QTEST_MAIN(AbsoluteKermaViewTest)
#include "absolute_kerma_view_test.moc"
