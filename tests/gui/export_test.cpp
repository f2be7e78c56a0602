// The "ファイル(&F)" menus of Form2 and Form1: which entries are enabled, the field CSV read back
// against "Result.dat", pictures that are the surfaces' pixels (file and clipboard), the PDF report
// rendered and read by the poppler tools, and files that cannot be written.
#include <QClipboard>
#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../model/field_csv_check.h"
#include "export_commands.h"
#include "loaded_run.h"
#include "result_fixtures.h"
#include "tube_calibration.h"

using orvane::Form1;
using orvane::test::ResultSession;

namespace {

// Air kerma falls toward the anode; everything else is 1.
float Heel(int block, int column, int) {
  return block == orvane::test::kAirKermaBlock ? 1.0f - 0.002f * float(column - 76) : 1.0f;
}

std::string FileText(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Answers the save dialogs with `answer` (relative names land in the working folder) and keeps
// the path it proposed.
struct DialogAnswer {
  explicit DialogAnswer(QString a) : answer(std::move(a)) {
    orvane::SetSaveDialog([this](QWidget*, const QString&, const QString& proposedPath, const QString&) {
      proposed = proposedPath;
      ++asked;
      return answer.isEmpty() ? QString() : QDir::current().filePath(answer);
    });
  }
  ~DialogAnswer() { orvane::SetSaveDialog(nullptr); }
  QString answer;
  QString proposed;
  int asked = 0;
};

QAction* Action(QWidget& form, const char* name) {
  return form.findChild<QAction*>(QString::fromLatin1(name));
}

QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

QString Run(const QString& program, const QStringList& arguments, int* status) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000))
    *status = -1;
  else
    *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class ExportTest : public QObject {
  Q_OBJECT

 private slots:
  void entriesFollowWhatThereIsToExport();
  void fieldCsvIsResultDatValueForValue();
  void dataComeFromTheLoadedRunNotTheBoxes();
  void picturesAreThePixelsOnScreen();
  void reportRendersWithConditionsAndHvl();
  void reportGivesTheTubeOutputOnlyWhenCalibrated();
  void fileThatCannotBeWrittenIsNamedAndNothingChanges();
  void refusedLoadKeepsTheExportsOfTheShownResults();
};

void ExportTest::entriesFollowWhatThereIsToExport() {
  ResultSession session;
  orvane::Form2& form2 = *session.form2;
  QVERIFY(Action(form2, "SaveSpectrumPicture")->isEnabled());  // the graph is always there
  for (const char* name : {"ExportFieldData", "ExportProfileData", "ExportSpectraData", "SaveReport"})
    QVERIFY2(!Action(form2, name)->isEnabled(), name);
  QCOMPARE(Action(form2, "SaveSpectrumPicture")->shortcut(), QKeySequence(QKeySequence::Save));
  QCOMPARE(Action(form2, "ExportFieldData")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
  QCOMPARE(Action(form2, "SaveReport")->shortcut(), QKeySequence(QKeySequence::Print));

  Form1& form1 = session.Load(Heel);
  for (QWidget* form : {static_cast<QWidget*>(&form2), static_cast<QWidget*>(&form1)})
    for (const char* name : {"ExportFieldData", "ExportProfileData", "ExportSpectraData", "SaveReport"})
      QVERIFY2(Action(*form, name)->isEnabled(), name);
  QVERIFY(Action(form1, "SaveSpectrumPicture")->isEnabled());
  QVERIFY(Action(form1, "SaveFormPicture")->isEnabled());
  QVERIFY(!Action(form1, "SaveImagePicture")->isEnabled());  // nothing drawn yet
  QVERIFY(!Action(form1, "CopyProfilePicture")->isEnabled());
  session.Draw(&Form1::Option2);
  QVERIFY(Action(form1, "SaveImagePicture")->isEnabled());
  QVERIFY(Action(form1, "CopyProfilePicture")->isEnabled());
  QCOMPARE(Action(form1, "SaveImagePicture")->shortcut(), QKeySequence(QKeySequence::Save));
}

void ExportTest::fieldCsvIsResultDatValueForValue() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  DialogAnswer dialog(QStringLiteral("field.csv"));
  Action(form1, "ExportFieldData")->trigger();
  QCOMPARE(dialog.asked, 1);
  QCOMPARE(dialog.proposed, QDir::current().filePath(QStringLiteral("field_100kV_16deg.csv")));
  const std::string compared = orvane::test::CompareFieldCsv(
      FileText(QStringLiteral("field.csv")), FileText(QStringLiteral("Result.dat")), 2.5, -150, 150);
  QCOMPARE(QString::fromStdString(compared), QString());
}

void ExportTest::dataComeFromTheLoadedRunNotTheBoxes() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  session.Draw(&Form1::Option2);
  session.form2->TextBox[1]->setText(QStringLiteral("60"));
  session.form2->TextBox[4]->setText(QStringLiteral("0.5"));
  form1.Picture2->MouseDown(400, 40);  // a point spectrum, computed with what the boxes say now
  QCOMPARE(session.module().PointSpectra.size(), size_t{1});
  DialogAnswer dialog(QStringLiteral("spectra.csv"));
  Action(*session.form2, "ExportSpectraData")->trigger();
  const std::string csv = FileText(QStringLiteral("spectra.csv"));
  QVERIFY(csv.find("# 条件: 100 kV, 16°, 固有ろ過 2.5 mm Al, 付加 1 mm Al, 0 mm Cu\n") != std::string::npos);
  QVERIFY(csv.find("# ビーム軸の半価層: 2.5 mm Al\n") != std::string::npos);
  // The point column is a 60 kV spectrum under 0.5 mm Cu, and says so.
  const std::string column = "point_x50mm_y20mm_60kV_16deg_inh2.5mm_Al1mm_Cu0.5mm_rel";
  QVERIFY2(csv.find("# " + column +
                    ": 計算結果の条件ではなく、60 kV, 16°, 固有ろ過 2.5 mm Al, 付加 1 mm Al, 0.5 mm Cu "
                    "で計算したもの\n") != std::string::npos,
           csv.substr(0, 500).c_str());
  QVERIFY(csv.find("\nenergy_keV,beam_axis_rel," + column + "\n") != std::string::npos);
  // The graph draws it in violet with its conditions, not in the blue of the run's conditions.
  QVERIFY(orvane::test::CountColour(form1.Picture3->Picture(), QColor(160, 0, 200)) > 100);
  QCOMPARE(orvane::test::CountColour(form1.Picture3->Picture(), QColor(0, 0, 255)), 0);
  // The report names the point spectrum's own conditions beside the run's.
  DialogAnswer reportDialog(QStringLiteral("report.pdf"));
  Action(form1, "SaveReport")->trigger();
  int status = 0;
  const QString report =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("report.pdf"), QStringLiteral("-")}, &status);
  QCOMPARE(status, 0);
  QVERIFY2(report.simplified().contains(QStringLiteral("X = 50 mm, Y = 20 mm（紫）、別の条件: 60 kV, 16°, "
                                                       "Al 2.5 + 1 mm, Cu 0.5 mm")),
           qPrintable(report.mid(report.indexOf(QStringLiteral("グラフの点")))));
  DialogAnswer spectraAgain(QStringLiteral("spectra.csv"));

  // Another point with the run's conditions back in the boxes is blue and headed as before; a point on
  // the upper half of the image is named with Y as the read-out shows it, unsigned.
  session.form2->TextBox[1]->setText(QStringLiteral("100"));
  session.form2->TextBox[4]->setText(QStringLiteral("0"));
  form1.Picture2->MouseDown(400, -40);
  QCOMPARE(form1.TextBox[5]->text(), QStringLiteral("20"));
  QVERIFY(orvane::test::CountColour(form1.Picture3->Picture(), QColor(0, 0, 255)) > 100);
  Action(*session.form2, "ExportSpectraData")->trigger();
  QVERIFY(FileText(QStringLiteral("spectra.csv")).find("," + column + ",point_x50mm_y20mm_rel\n") !=
          std::string::npos);

  form1.Command3->click();  // "Clear" takes the point spectra off the graph and out of the export
  Action(*session.form2, "ExportSpectraData")->trigger();
  QVERIFY(FileText(QStringLiteral("spectra.csv")).find("\nenergy_keV,beam_axis_rel\n") != std::string::npos);
}

void ExportTest::picturesAreThePixelsOnScreen() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  session.Draw(&Form1::Option2);
  DialogAnswer dialog(QStringLiteral("picture.png"));

  Action(form1, "SaveProfilePicture")->trigger();
  QCOMPARE(dialog.proposed, QDir::current().filePath(QStringLiteral("air-kerma-profile_100kV_16deg.png")));
  const QImage profile(QStringLiteral("picture.png"));
  QCOMPARE(Opaque(profile), Opaque(form1.Picture1->Picture()));
  Action(form1, "CopyProfilePicture")->trigger();
  QCOMPARE(Opaque(QGuiApplication::clipboard()->image()), Opaque(profile));

  Action(*session.form2, "SaveSpectrumPicture")->trigger();
  QCOMPARE(Opaque(QImage(QStringLiteral("picture.png"))), Opaque(session.form2->Picture3->Picture()));

  // The image with its legend: every pixel of the image's client area is the surface's, where no
  // axis line lies over it.
  Action(form1, "SaveImagePicture")->trigger();
  QCOMPARE(dialog.proposed, QDir::current().filePath(QStringLiteral("air-kerma_100kV_16deg.png")));
  const QImage image = Opaque(QImage(QStringLiteral("picture.png")));
  QRect area;
  for (const char* name : Form1::kImageParts) area |= form1.Client()->findChild<QWidget*>(name)->geometry();
  QCOMPARE(image.size(), area.size());
  const QImage surface = Opaque(form1.Picture2->Picture());
  const QPoint offset =
      form1.Picture2->geometry().topLeft() - area.topLeft() + form1.Picture2->contentsRect().topLeft();
  for (const QPointF user : {QPointF(50, 50), QPointF(450, -150), QPointF(596, 290), QPointF(2, -298)}) {
    const QPoint pixel = form1.Picture2->PixelOf(user);
    QCOMPARE(image.pixelColor(pixel + offset), surface.pixelColor(pixel));
  }
  QCOMPARE(image.pixelColor(form1.Picture7->PixelOf({2, 153}) + form1.Picture7->geometry().topLeft() -
                            area.topLeft() + form1.Picture7->contentsRect().topLeft()),
           QColor(255, 255, 0));  // the legend's yellow mark
}

void ExportTest::reportRendersWithConditionsAndHvl() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  session.Draw(&Form1::Option1);
  DialogAnswer dialog(QStringLiteral("report.pdf"));
  Action(form1, "SaveReport")->trigger();
  QCOMPARE(dialog.proposed,
           QDir::current().filePath(QStringLiteral("energy-fluence-report_100kV_16deg.pdf")));
  int status = 0;
  const QString text =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("report.pdf"), QStringLiteral("-")}, &status);
  QCOMPARE(status, 0);
  // In the suite's language, Japanese; the English page is checked through orvane-export.
  QVERIFY2(text.contains(QStringLiteral("条件: 100 kV, 16°, 固有ろ過 2.5 mm Al, 付加 1 mm Al, 0 mm Cu")),
           qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("ビーム軸の半価層: 2.5 mm Al")));
  QVERIFY(text.contains(QStringLiteral("30 x 30 cm の照射野の相対エネルギーフルエンス")));
  QVERIFY(text.contains(QStringLiteral("validation.md")));
  // The profiles number their value axis and give the cathode side's positions as negative.
  for (const char* mark : {"\u221210 cm", "+10 cm", "0.6", "1.2"})
    QVERIFY2(text.contains(QString::fromUtf8(mark)), mark);

  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
       QStringLiteral("report.pdf"), QStringLiteral("page")},
      &status);
  QCOMPARE(status, 0);
  const QImage page(QStringLiteral("page.png"));
  QCOMPARE(page.size(), QSize(331, 468));  // A4 at 40 dpi
  // Energy fluence 1 everywhere: the map is the colour of 1.0, (255, 102, 102), over a large area.
  QVERIFY(orvane::test::CountColour(page, QColor(255, 102, 102)) > 100 * 100);
}

void ExportTest::reportGivesTheTubeOutputOnlyWhenCalibrated() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  DialogAnswer dialog(QStringLiteral("report.pdf"));
  const auto reportText = [&form1] {
    Action(form1, "SaveReport")->trigger();
    int status = 0;
    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("report.pdf"), QStringLiteral("-")}, &status);
    return status == 0 ? text.simplified() : QStringLiteral("(pdftotext failed)");
  };
  // Japanese lines may wrap anywhere: compared without blanks.
  const auto has = [](QString text, QString part) {
    return text.remove(QLatin1Char(' ')).contains(part.remove(QLatin1Char(' ')));
  };
  QString text = reportText();
  QVERIFY2(text.contains(QStringLiteral("校正なし")), qPrintable(text));
  QVERIFY(!text.contains(QStringLiteral("µGy/mAs")));

  // Measured at the run's own conditions, 200 µGy/mAs at 50 cm: 50 µGy/mAs at 100 cm.
  orvane::TubeCalibration c;
  c.outputUGyPerMas = 200;
  c.distanceCm = 50;
  c.kv = 100;
  c.angleDegrees = 16;
  c.inherentMm = 2.5;
  c.addedAlMm = 1;
  c.date = "2026-12-12";
  orvane::WriteTubeCalibration(orvane::kTubeCalibrationFile, c);
  text = reportText();
  QVERIFY2(has(text, QStringLiteral("ビーム軸上 100 cm で 50.00 µGy/mAs")), qPrintable(text));
  QVERIFY(has(text, QStringLiteral("校正: 実測 2026-12-12: 200 µGy/mAs（50 cm）, 100 kV, 16°")));
  QVERIFY(!text.contains(QStringLiteral("校正なし")));

  c.typical = true;
  orvane::WriteTubeCalibration(orvane::kTubeCalibrationFile, c);
  text = reportText();
  QVERIFY2(has(text, QStringLiteral("50.00 µGy/mAs（代表値、実測ではありません）")), qPrintable(text));
}

void ExportTest::fileThatCannotBeWrittenIsNamedAndNothingChanges() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  const std::string before = FileText(QStringLiteral("Result.dat"));
  DialogAnswer dialog(QStringLiteral("no-such-folder/field.csv"));
  orvane::test::MessageCatcher messages;
  Action(form1, "ExportFieldData")->trigger();
  QTRY_COMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(QStringLiteral("no-such-folder/field.csv")),
           qPrintable(messages.texts[0]));
  QVERIFY(!QFile::exists(QStringLiteral("no-such-folder/field.csv")));
  QCOMPARE(FileText(QStringLiteral("Result.dat")), before);
  QVERIFY(Action(form1, "ExportFieldData")->isEnabled());

  dialog.answer.clear();  // cancelled: nothing written, nothing said
  Action(form1, "SaveReport")->trigger();
  QTest::qWait(50);
  QCOMPARE(messages.texts.size(), 1);
  QCOMPARE(QDir::current().entryList({QStringLiteral("*.pdf")}).size(), 0);
}

// A refused load changes nothing: the results on screen stay, and so do their exports.
void ExportTest::refusedLoadKeepsTheExportsOfTheShownResults() {
  ResultSession session;
  Form1& form1 = session.Load(Heel);
  std::filesystem::last_write_time(
      orvane::kBeamAxisSummaryFile,
      std::filesystem::last_write_time(orvane::kFieldResultFile) + std::chrono::seconds(5));
  orvane::LoadedRun probe;
  QString refusal;
  try {
    orvane::ReadRun(probe);
  } catch (const std::exception& error) {
    refusal = QString::fromUtf8(error.what());
  }
  QVERIFY(!refusal.isEmpty());
  orvane::test::MessageCatcher messages;
  session.form2->Command4->click();
  QTRY_COMPARE(messages.texts.size(), 1);
  QVERIFY(messages.texts[0].startsWith(QStringLiteral("計算結果を読み込めませんでした:\n") + refusal));
  QVERIFY(Action(form1, "ExportFieldData")->isEnabled());
}

QTEST_MAIN(ExportTest)
#include "export_test.moc"
