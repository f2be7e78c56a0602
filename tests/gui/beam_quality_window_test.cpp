// "表示(&V)" > "線質表": the table is orvane-series' CSV for the same conditions cell for cell, the
// export writes the same bytes, the plots follow the table, and a calibration that cannot be used
// leaves the output empty with the reason while the rest of the table stands.
#include "beam_quality_window.h"

#include <QClipboard>
#include <QProcess>
#include <QtTest>

#include "condition_texts.h"
#include "damaged_calibrations.h"
#include "export_commands.h"
#include "form2.h"
#include "form3.h"
#include "form_registry.h"
#include "gui_test_support.h"
#include "translation.h"
#include "tube_calibration.h"

using orvane::BeamQualityWindow;
using orvane::ConditionTexts;

namespace {

// Runs the executable named by ORVANE_SERIES with the given arguments and returns its standard
// output. A run that takes over 60 seconds or exits non-zero gives an empty array, so a failed run
// shows up either as the emptiness check failing or as a mismatch with the window's CSV.
QByteArray SeriesCommand(const QStringList& arguments) {
  QProcess series;
  series.start(QStringLiteral(ORVANE_SERIES), arguments);
  if (!series.waitForFinished(60000) || series.exitCode() != 0) return {};
  return series.readAllStandardOutput();
}

// Writes a calibration file named kTubeCalibrationFile into the current folder, with an output of
// 50 µGy/mAs at 80 kV, 12°, 2.5 mm inherent and 0.1 mm Cu. The output column and the output plot
// only have values while such a file is present.
void Calibrate() {
  orvane::TubeCalibration c;
  c.outputUGyPerMas = 50;
  c.kv = 80;
  c.angleDegrees = 12;
  c.inherentMm = 2.5;
  c.addedCuMm = 0.1;
  c.date = "2026-12-12";
  orvane::WriteTubeCalibration(orvane::kTubeCalibrationFile, c);
}

}  // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name.
class BeamQualityWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void tableIsTheSeriesCsv_data();
  void tableIsTheSeriesCsv();
  void exportWritesTheSameBytes();
  void unusableCalibrationLeavesTheOutputEmpty();
  void opensFromTheViewMenu();
};

// The table test runs once with a calibration file and once without, so the output column is
// compared against the program's CSV in both states.
void BeamQualityWindowTest::tableIsTheSeriesCsv_data() {
  QTest::addColumn<bool>("calibrated");
  QTest::newRow("calibrated folder") << true;
  QTest::newRow("no calibration") << false;
}

void BeamQualityWindowTest::tableIsTheSeriesCsv() {
  QFETCH(bool, calibrated);
  orvane::test::WorkingFolder folder;
  // Only the calibrated row writes the file. The WorkingFolder made just above keeps each row's
  // files apart.
  if (calibrated) Calibrate();
  // As a user types them: full-width digits, an angle out of range, "0.10" for a tenth of a millimetre.
  ConditionTexts boxes(QStringLiteral("１００").toStdString(), "25", "2.5", "0", "0.10");
  BeamQualityWindow window;
  window.Open(boxes);
  // The reference is made with --angle 20, --al 0 and --cu 0.1, and with no kV or
  // inherent-filtration argument. To match it, the window must turn the typed 25° into 20, and it
  // must give "0.10" the same bytes as "0.1".
  const QByteArray expected =
      SeriesCommand({QStringLiteral("--angle"), QStringLiteral("20"), QStringLiteral("--al"),
                     QStringLiteral("0"), QStringLiteral("--cu"), QStringLiteral("0.1")});
  QVERIFY(!expected.isEmpty());
  QCOMPARE(QByteArray::fromStdString(window.Csv()), expected);
  // An absent calibration is not a reason to show: the label stays hidden in both rows.
  QVERIFY(window.Reason->isHidden());

  // Lines starting with '#' have no table row. What remains is one header and 109 data lines,
  // against the table's 109 rows.
  const QList<QByteArray> lines = expected.trimmed().split('\n');
  QList<QByteArray> rows;
  for (const QByteArray& line : lines)
    if (!line.startsWith('#')) rows << line;
  QCOMPARE(window.Table->rowCount(), 109);
  QCOMPARE(rows.size(), 110);  // the header and 40..148 kV
  const QList<QByteArray> header = rows[0].split(',');
  QCOMPARE(window.Table->columnCount(), header.size());
  // The heads are words with units in the user's language; the CSV keeps its names for scripts.
  QCOMPARE(rows[0], QByteArray("kv,hvl1_mm_al,hvl2_mm_al,homogeneity,mean_energy_keV,output_uGy_per_mAs,"
                               "kerma_anode_over_cathode"));
  QCOMPARE(window.Table->horizontalHeaderItem(0)->text(), QStringLiteral("管電圧 (kV)"));
  QCOMPARE(window.Table->horizontalHeaderItem(5)->text(), QStringLiteral("出力 (µGy/mAs, 100 cm)"));
  {
    // Applies English for this block only. The destructor restores Japanese even if a failed
    // comparison returns from the test early. QTRY_COMPARE polls while processing events, so heads
    // that are retranslated through the event loop are still caught.
    struct InEnglish {
      InEnglish() { orvane::toolkit::ApplyLanguage(orvane::Language::English); }
      ~InEnglish() { orvane::toolkit::ApplyLanguage(orvane::Language::Japanese); }
    } english;
    QTRY_COMPARE(window.Table->horizontalHeaderItem(0)->text(), QStringLiteral("Tube voltage (kV)"));
    QCOMPARE(window.Table->horizontalHeaderItem(6)->text(),
             QStringLiteral("Air kerma, anode/cathode side (±15 cm)"));
  }
  // Processes the events left by switching back to Japanese before any cell is read.
  QApplication::processEvents();
  for (int r = 1; r < rows.size(); ++r) {
    const QList<QByteArray> fields = rows[r].split(',');
    for (int c = 0; c < fields.size(); ++c)
      QCOMPARE(window.Table->item(r - 1, c)->text(), QString::fromLatin1(fields[c]));
  }
  // Plot 0 has one value per table row, and its first value is row 0's second column (hvl1_mm_al
  // in the header). Plot 2 is filled only when a calibration is present.
  QCOMPARE(window.Plots[0]->Values().size(), size_t{109});
  QCOMPARE(window.Plots[0]->Values().front(), window.Table->item(0, 1)->text().toDouble());
  QCOMPARE(window.Plots[2]->Values().size(), calibrated ? size_t{109} : size_t{0});
}

void BeamQualityWindowTest::exportWritesTheSameBytes() {
  orvane::test::WorkingFolder folder;
  Calibrate();
  const QString target = folder.Path("table.csv");
  QString proposed;
  // Replaces the save dialog with a lambda that records the proposed path and returns a path
  // inside the working folder, so no dialog opens. Passing nullptr at the end restores the
  // default.
  orvane::SetSaveDialog([&](QWidget*, const QString&, const QString& path, const QString&) {
    proposed = path;
    return target;
  });
  ConditionTexts boxes;  // the conditions form's defaults, "1.0" mm Al among them
  BeamQualityWindow window;
  window.Open(boxes);
  // With the form's defaults, the CSV must equal the program run with no arguments at all.
  QCOMPARE(QByteArray::fromStdString(window.Csv()), SeriesCommand({}));
  window.Export->click();
  // The proposed name is built from the conditions: 16°, 2.5 mm inherent, "1.0" mm Al and 0 mm Cu.
  // Al appears as "Al1mm", so the trailing ".0" is dropped.
  QVERIFY(proposed.endsWith(QStringLiteral("beam-quality_16deg_inh2.5mm_Al1mm_Cu0mm.csv")));
  QFile file(target);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The written file and the clipboard must both hold exactly Csv().
  QCOMPARE(file.readAll(), QByteArray::fromStdString(window.Csv()));
  window.Copy->click();
  QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), window.Csv());
  orvane::SetSaveDialog(nullptr);
}

void BeamQualityWindowTest::unusableCalibrationLeavesTheOutputEmpty() {
  orvane::test::WorkingFolder folder;
  // The damaged-calibration reasons are compared in English for the whole loop. Japanese is
  // restored after it.
  orvane::toolkit::ApplyLanguage(orvane::Language::English);  // orvane-series is started in it too
  ConditionTexts boxes("80", "12", "2.5", "0", "0.1");
  BeamQualityWindow window;
  // The same window is reopened once for each damaged text. Truncate ensures a shorter text does
  // not keep the tail of a longer earlier one. Each time, the reason must start with the case's
  // where, and the CSV must still equal the program's output for these conditions.
  for (const orvane::test::DamagedCalibration& c : orvane::test::kDamagedCalibrations) {
    QFile damaged(QString::fromLatin1(orvane::kTubeCalibrationFile));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray::fromStdString(orvane::test::DamagedCalibrationText(c)));
    damaged.close();
    window.Open(boxes);
    const QString where = QString::fromUtf8(c.where);
    QVERIFY2(!window.Reason->isHidden() && window.Reason->text().startsWith(where),
             qPrintable(window.Reason->text()));
    // Here the angle 12 is in range and is passed through as typed.
    QCOMPARE(QByteArray::fromStdString(window.Csv()),
             SeriesCommand({QStringLiteral("--angle"), QStringLiteral("12"), QStringLiteral("--al"),
                            QStringLiteral("0"), QStringLiteral("--cu"), QStringLiteral("0.1")}));
    QVERIFY(window.Heading->text().contains(QStringLiteral("calibration not used (") + where));
    QCOMPARE(window.Table->rowCount(), 109);
    // Column 5 is output_uGy_per_mAs. It stays empty and plot 2 has no values, while the other
    // columns and all 109 rows remain.
    QVERIFY(window.Table->item(0, 5)->text().isEmpty());
    QVERIFY(window.Plots[2]->Values().empty());
  }
  orvane::toolkit::ApplyLanguage(orvane::Language::Japanese);

  // No attenuation table: no table, the reason, nothing to export.
  QFile::remove(QStringLiteral("MUs-OV.dat"));
  window.Open(boxes);
  QCOMPARE(window.Table->rowCount(), 0);
  QVERIFY(window.Reason->text().contains(QLatin1String("MUs-OV.dat")));
  QVERIFY(!window.Export->isEnabled());
}

// Starts the whole program and triggers the conditions form's action named BeamQualityAction. A
// visible top-level widget named BeamQualityWindow must appear with its 109 rows; the static_cast
// relies on that object name.
void BeamQualityWindowTest::opensFromTheViewMenu() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  auto* entry = form2->findChild<QAction*>(QStringLiteral("BeamQualityAction"));
  QVERIFY(entry);
  entry->trigger();
  bool shown = false;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("BeamQualityWindow") && top->isVisible()) {
      shown = true;
      QCOMPARE(static_cast<BeamQualityWindow*>(top)->Table->rowCount(), 109);
    }
  QVERIFY(shown);
}

QTEST_MAIN(BeamQualityWindowTest)
#include "beam_quality_window_test.moc"
