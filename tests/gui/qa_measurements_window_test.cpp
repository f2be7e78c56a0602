// The QA measurements window as a user drives it: refused entries are named and leave the file as it
// was, a spreadsheet's rows are pasted, and a fit of measurements made by the model itself is plotted
// and put into the conditions form and the folder's calibration.
#include "qa_measurements_window.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QtTest>

#include "form2.h"
#include "gui_test_support.h"
#include "model_choice.h"
#include "qa_measurements.h"
#include "translation.h"
#include "tube_calibration.h"
#include "tube_fit.h"

using orvane::QaMeasurementsWindow;
// Registering the enum with Qt's meta-type system lets addColumn and QFETCH carry it as a data
// column.
Q_DECLARE_METATYPE(orvane::EmissionModel)

namespace {

// A missing or unreadable file yields the bytes "(no file)". A vanished file therefore compares
// different from one that was written.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// After this row is written to the file, the window shows 3.1 in the first HVL row's second
// column.
orvane::QaMeasurements Example() {
  orvane::QaMeasurements m;
  m.date = "2026-12-12";
  m.hvls = {{80, 3.1, 0, 3}};
  return m;
}

// The table takes ownership of the new item and deletes any item already in that cell.
void SetCell(QTableWidget* table, int row, int column, const QString& text) {
  table->setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace

class QaMeasurementsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedEntriesAreNamedAndLeaveTheFileAsItWas_data();
  void refusedEntriesAreNamedAndLeaveTheFileAsItWas();
  void pastesASpreadsheetsRows();
  void fitsPlotsAndUsesTheFittedTube_data();
  void fitsPlotsAndUsesTheFittedTube();
  void headsAndLegendReadWhole();
};

// Each row gives the table to touch (0 HVLs, 1 outputs, 2 heel points, going by the expected
// messages), the cell to overwrite, the text typed into it, and a phrase the single refusal
// message must contain.
void QaMeasurementsWindowTest::refusedEntriesAreNamedAndLeaveTheFileAsItWas_data() {
  QTest::addColumn<int>("table");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("named");
  // fromUtf8 decodes the UTF-8 bytes of the Japanese literals.
  const auto row = [](const char* name, int table, int r, int column, const char* text, const char* named) {
    QTest::newRow(name) << table << r << column << QString::fromUtf8(text) << QString::fromUtf8(named);
  };
  // The comma decimal separator is refused as not a number.
  row("HVL not a number", 0, 0, 1, "3,1", "HVL の 1 行目の「HVL1 mm Al」が数ではありません: '3,1'");
  row("voltage outside", 0, 0, 0, "200", "HVL 1: 管電圧 200 kV が 40〜148 kV の外です");
  // Typing only a voltage into the second row leaves that row's HVL cell empty, and the empty cell
  // is what the message names.
  row("missing HVL", 0, 1, 0, "90", "HVL の 2 行目の「HVL1 mm Al」が数ではありません");
  // 5 cm lies below the 10 to 1000 cm range that the message quotes.
  row("output distance", 1, 0, 2, "5", "出力 1: 距離 は 10〜1000 cm でなければなりません（5）");
  row("heel point outside", 2, 0, 0, "20", "ヒール効果の点 1: 位置 20 cm は照射野の外です");
}

void QaMeasurementsWindowTest::refusedEntriesAreNamedAndLeaveTheFileAsItWas() {
  QFETCH(int, table);
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(QString, named);
  // The folder is declared before the program, so it outlives the program: locals are destroyed in
  // reverse order.
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  const QString file = folder.Path(orvane::kQaMeasurementsFile);
  orvane::WriteQaMeasurements(file.toStdString(), Example());
  // This snapshot is compared after the refused Save to show the file was left untouched.
  const QByteArray before = FileBytes(file);

  // The window is built after the file is written, so it opens with Example's row.
  QaMeasurementsWindow window(nullptr, nullptr);
  QCOMPARE(window.Table(0)->item(0, 1)->text(), QStringLiteral("3.1"));
  // The other tables get valid rows first, so the typed cell is the only fault a refusal can name.
  // The output row gets 80 and 60, and the heel gets 80 kV with positions r*5-5, which gives -5, 0
  // and 5, each with kerma 1.
  if (table == 1) {
    SetCell(window.Table(1), 0, 0, QStringLiteral("80"));
    SetCell(window.Table(1), 0, 1, QStringLiteral("60"));
  }
  if (table == 2) {
    window.HeelKvBox->setText(QStringLiteral("80"));
    for (int r = 0; r < 3; ++r) {
      SetCell(window.Table(2), r, 0, QString::number(r * 5 - 5));
      SetCell(window.Table(2), r, 1, QStringLiteral("1"));
    }
  }
  SetCell(window.Table(table), row, column, text);
  // The catcher starts only now, so messages raised while loading are not counted.
  orvane::test::MessageCatcher messages;
  QVERIFY(!window.Save());
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(named), qPrintable(messages.texts[0]));
  QVERIFY(messages.texts[0].contains(QStringLiteral("何も書き込んでいません")));
  // The refusal turns to the bad cell's page and selects its row.
  QCOMPARE(window.Pages->currentIndex(), table);
  QCOMPARE(window.Table(table)->currentRow(), row);
  QCOMPARE(FileBytes(file), before);
  // Fit refuses the same entries and also returns false.
  QVERIFY(!window.Fit());
}

void QaMeasurementsWindowTest::pastesASpreadsheetsRows() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  QaMeasurementsWindow window(nullptr, nullptr);
  // The header line "kV\tHVL" holds no numbers and is skipped, so 60 lands in row 0 and 80 in row
  // 1. CRLF line ends and trailing empty tab fields are accepted. A row with no third field gets
  // an item whose text is empty.
  QVERIFY(
      window.PasteText(QStringLiteral("kV\tHVL\r\n60\t2.3\r\n80\t3.0\t0.5\t\t\r\n"), QStringLiteral("clip")));
  QCOMPARE(window.Table(0)->item(1, 2)->text(), QStringLiteral("0.5"));
  QCOMPARE(window.Table(0)->item(0, 2)->text(), QString());
  // A paste goes to the current page, so the CSV fills the heel table. Its header is skipped
  // again, and -10, 0 and 10 fill rows 0 to 2.
  window.Pages->setCurrentIndex(2);
  QVERIFY(window.PasteText(QStringLiteral("position_cm,relative_air_kerma\n-10,1.1\n0,1\n10,0.8\n"),
                           QStringLiteral("heel.csv")));
  QCOMPARE(window.Table(2)->item(2, 1)->text(), QStringLiteral("0.8"));
  orvane::test::MessageCatcher messages;
  // One bad cell fails the whole paste. The message names the source and the line, and the table
  // keeps its earlier contents.
  QVERIFY(!window.PasteText(QStringLiteral("-10,1.1\n0,x\n"), QStringLiteral("bad.csv")));
  QVERIFY2(messages.texts.value(0).contains(QStringLiteral("bad.csv の 2 行目")),
           qPrintable(messages.texts.value(0)));
  QCOMPARE(window.Table(2)->item(2, 1)->text(), QStringLiteral("0.8"));  // as it was
}

void QaMeasurementsWindowTest::fitsPlotsAndUsesTheFittedTube_data() {
  QTest::addColumn<bool>("chosen");  // the folder's Spectrum_Model.dat chooses the model, else none
  QTest::addColumn<orvane::EmissionModel>("model");
  // Without a choice file the expected model is Tucker. The NIST row writes the choice before the
  // program starts.
  QTest::newRow("no choice: tucker") << false << orvane::EmissionModel::kTucker;
  QTest::newRow("nist chosen") << true << orvane::EmissionModel::kNist;
}

// Three HVLs and a seven-point heel made by the folder's model at 3.4 mm Al and 13°, fitted from the
// form's 2.5 mm and 16°, then used: the form's boxes and the calibration follow.
void QaMeasurementsWindowTest::fitsPlotsAndUsesTheFittedTube() {
  QFETCH(bool, chosen);
  QFETCH(orvane::EmissionModel, model);
  orvane::test::WorkingFolder folder;
  if (chosen) orvane::WriteModelChoice(folder.Path(orvane::kModelChoiceFile).toStdString(), model);
  orvane::test::Program program;
  orvane::Form2* form = program.Start();
  QVERIFY(form);
  QVERIFY(form->findChild<QAction*>(QStringLiteral("QaMeasurementsAction")));
  orvane::ConditionTables tables;
  // The synthetic HVLs and heel values below are computed from these tables with ModelHvlMm and
  // ModelHeel.
  orvane::ReadConditionTables(tables, folder.Path(orvane::kAttenuationTableFile).toStdString());
  const orvane::FieldConditions tube{80, 13, 3.4, 1.0, 0, model};  // the form's 1.0 mm added Al in place
  // The second argument is the conditions form, whose boxes UseFittedTube later fills.
  QaMeasurementsWindow window(nullptr, form);
  window.DateBox->setText(QStringLiteral("2026-12-12"));
  int row = 0;
  for (double kv : {60.0, 80.0, 100.0}) {
    orvane::FieldConditions c = tube;
    c.kv = kv;
    // The HVLs are made with no added aluminium, while the heel keeps the tube's 1.0 mm.
    c.addedAlMm = 0;
    SetCell(window.Table(0), row, 0, QString::number(kv));
    // 'g' with 17 digits keeps full double precision, so the fit sees the model's values unrounded
    // and χ²/ν can read 0.00.
    SetCell(window.Table(0), row++, 1, QString::number(orvane::ModelHvlMm(tables, c), 'g', 17));
  }
  const std::vector<double> positions{-15, -10, -5, 0, 5, 10, 15};
  // This gives seven relative air-kerma values, one for each position from -15 to 15 cm.
  const std::vector<double> kerma = orvane::ModelHeel(tables, tube, 100, positions);
  window.HeelKvBox->setText(QStringLiteral("80"));
  for (int r = 0; r < 7; ++r) {
    SetCell(window.Table(2), r, 0, QString::number(positions[r]));
    SetCell(window.Table(2), r, 1, QString::number(kerma[r], 'g', 17));
  }
  SetCell(window.Table(1), 0, 0, QStringLiteral("80"));
  SetCell(window.Table(1), 0, 1, QStringLiteral("60"));
  // A successful fit returns true, writes Result, draws both plots and enables UseButton.
  QVERIFY(window.Fit());
  // Result is checked piece by piece: filtration to two decimals, angle to one decimal, and the
  // model's label.
  QVERIFY2(window.Result->text().startsWith(QStringLiteral("実効固有ろ過 3.40 ± ")),
           qPrintable(window.Result->text()));
  QVERIFY2(window.Result->text().contains(QStringLiteral("; 実効ターゲット角度 13.0")),
           qPrintable(window.Result->text()));
  QVERIFY2(
      window.Result->text().contains(
          QStringLiteral("スペクトルモデル %1（").arg(QString::fromStdString(orvane::ModelLabel(model)))),
      qPrintable(window.Result->text()));
  // Made by the model: no scatter. 2 HVLs and 5 points off the centre beyond their parameters, the
  // one output none.
  QVERIFY2(window.Result->text().contains(QStringLiteral("換算カイ二乗 χ²/ν = 0.00（自由度 7）")),
           qPrintable(window.Result->text()));
  // Measured points, the fitted and the typed model's curves, and the residuals below.
  QCOMPARE(window.HvlPlot->Drawn().size(), size_t{3});
  // Each residual series holds one value per measurement: 3 HVLs and 7 heel points.
  QCOMPARE(window.HvlPlot->Residuals().at(0).y.size(), size_t{3});
  QCOMPARE(window.HeelPlot->Residuals().at(0).y.size(), size_t{7});
  QVERIFY(window.UseButton->isEnabled());

  // Both destinations round as the result text does: the boxes read 3.40 and 13.0, while the
  // calibration file stores 3.4 and 13.
  QVERIFY(window.UseFittedTube(false));
  QCOMPARE(form->Text(orvane::kInherentBox), std::string("3.40"));
  QCOMPARE(form->Text(orvane::kAngleBox), std::string("13.0"));
  const QByteArray calibration = FileBytes(folder.Path(orvane::kTubeCalibrationFile));
  // Calibration lines end in CRLF. The note carries the date typed into DateBox and the model's
  // label.
  QVERIFY2(calibration.contains("note = QA 測定（2026-12-12）にあてはめた値（スペクトルモデル " +
                                QByteArray::fromStdString(orvane::ModelLabel(model)) + "）\r\n"),
           calibration.constData());
  QVERIFY2(calibration.contains("target_angle = 13 deg\r\ninherent_filtration = 3.4 mm Al\r\n"),
           calibration.constData());
  QVERIFY(!QFile::exists(folder.Path(orvane::kQaMeasurementsFile)));  // the measurements only when saved
}

// In English, the longer language of the heads: every head line fits its column; the plot's legend
// stands above a curve that rises into its corner.
void QaMeasurementsWindowTest::headsAndLegendReadWhole() {
  // The window lives inside the braces, so it is destroyed before Japanese is restored below.
  orvane::toolkit::ApplyLanguage(orvane::Language::English);
  orvane::test::WorkingFolder folder;
  {
    orvane::QaMeasurementsWindow window(nullptr, nullptr);
    window.show();
    // Header section sizes settle only once the window is exposed. processEvents after each page
    // switch lets the layout of the new page run.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int t = 0; t < 3; ++t) {
      window.Pages->setCurrentIndex(t);
      QApplication::processEvents();
      const QTableWidget* table = window.Table(t);
      const QHeaderView* heads = table->horizontalHeader();
      for (int c = 0; c < table->columnCount(); ++c)
        for (const QString& line : table->horizontalHeaderItem(c)->text().split(QLatin1Char('\n')))
          QVERIFY2(heads->fontMetrics().horizontalAdvance(line) < heads->sectionSize(c),
                   qPrintable(QStringLiteral("%1 in %2 px").arg(line).arg(heads->sectionSize(c))));
    }
  }
  orvane::toolkit::ApplyLanguage(orvane::Language::Japanese);

  orvane::QaFitPlot plot(nullptr);
  plot.resize(400, 280);
  const QColor red(200, 0, 0);
  // The red series rises from 1 to 9 over 40 to 150 kV, so its right end sits in the top-right
  // corner, where the legend's text would cover it.
  plot.SetPlot(QStringLiteral("kV"), QStringLiteral("mm Al"),
               {{{40, 150}, {1, 9}, {}, red, false, QStringLiteral("fitted model")},
                {{40, 150}, {1.5, 2}, {}, QColor(0, 90, 200), false, QStringLiteral("nominal model")}});
  const QImage image = plot.grab().toImage();
  int top = image.height();  // of the fitted curve's right end, under the legend's text
  // The strip runs from 30 to 12 pixels left of the right edge. The topmost exact-red pixel in it
  // marks the highest point of the curve's end.
  for (int x = image.width() - 30; x < image.width() - 12; ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) == red) top = std::min(top, y);
  // The curve must stay below 8 pixels plus two text lines, the room taken by the legend's two
  // entries.
  QVERIFY2(top > 8 + 2 * plot.fontMetrics().height(), qPrintable(QString::number(top)));
}

QTEST_MAIN(QaMeasurementsWindowTest)
#include "qa_measurements_window_test.moc"
