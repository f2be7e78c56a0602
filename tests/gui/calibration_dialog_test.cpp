// The tube output calibration dialog as a user drives it: refused entries leave the file as it was,
// the output follows the typing, a typical figure is written marked typical, clearing asks first, and
// the conditions form's read-out follows every change and the language.
#include "calibration_dialog.h"

#include <QAction>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <functional>

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "gui_test_support.h"
#include "language.h"
#include "result_fixtures.h"
#include "translation.h"
#include "tube_calibration.h"
#include "typical_output.h"
#include "unsound_calibrations.h"

using orvane::CalibrationBox;
using orvane::CalibrationDialog;

namespace {

// Returns the file's bytes, or the marker "(no file)" if it can't be opened. A before/after
// comparison therefore also fails if a file is created or removed in between, while a file absent
// both times compares equal.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// A measured calibration at 80 kV, 16° and 2.5 mm inherent. Its output "81.98" and its note are
// the texts expected back in the dialog's boxes when the file is loaded.
orvane::TubeCalibration Measured() {
  orvane::TubeCalibration c;
  c.outputUGyPerMas = 81.98;
  c.kv = 80;
  c.angleDegrees = 16;
  c.inherentMm = 2.5;
  c.date = "2026-12-12";
  c.note = "chamber 1234";
  return c;
}

// Box is indexed by CalibrationBox's underlying int.
QLineEdit* BoxOf(CalibrationDialog& d, CalibrationBox box) { return d.Box[static_cast<int>(box)]; }

// Types `text` over what `box` holds, as a user does.
void Retype(CalibrationDialog& d, CalibrationBox box, const QString& text) {
  // Selects everything, then types over it with key events. Unlike setText, keyClicks emits
  // textEdited as well as textChanged, so the dialog reacts as it would to a user.
  BoxOf(d, box)->selectAll();
  QTest::keyClicks(BoxOf(d, box), text);
}

// The forms and the messages in English for the life of this, Japanese again after.
struct InEnglish {
  InEnglish() { orvane::toolkit::ApplyLanguage(orvane::Language::English); }
  ~InEnglish() { orvane::toolkit::ApplyLanguage(orvane::Language::Japanese); }
};

// The read-out on the conditions form is found by its object name, BeamAxisReadout.
QString Readout(orvane::Form2& form) {
  return form.findChild<QLabel*>(QStringLiteral("BeamAxisReadout"))->text();
}

// Runs the menu entry; `drive` acts on the dialog once its own event loop runs (acting while it is
// still being shown would end it before that loop starts).
void RunDialog(QWidget& form, const std::function<void(CalibrationDialog&)>& drive) {
  QTimer poll;
  // This is the loop depth at the call. Only ticks from a deeper loop, such as the dialog's own,
  // may act.
  const int outside = QThread::currentThread()->loopLevel();
  QObject::connect(&poll, &QTimer::timeout, [&poll, drive, outside] {
    // Ticks that arrive before the dialog's loop starts are ignored, since acting then would end
    // the dialog too early.
    if (QThread::currentThread()->loopLevel() <= outside) return;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<CalibrationDialog*>(window); dialog && dialog->isVisible()) {
        // Stopped before drive runs, so messages that drive raises (each with its own loop) cannot
        // start the drive a second time.
        poll.stop();
        drive(*dialog);
        if (dialog->isVisible()) dialog->reject();  // a drive that left it open fails below, not hangs
        return;
      }
  });
  poll.start(10);
  form.findChild<QAction*>(QStringLiteral("CalibrationAction"))->trigger();
  // A timer still active here means no visible dialog was found and driven.
  QVERIFY(!poll.isActive());
}

}  // namespace

class CalibrationDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedEntriesLeaveTheFileAsItWas_data();
  void refusedEntriesLeaveTheFileAsItWas();
  void unsoundFiguresAreRefusedAsEverywhere();
  void unusualOutputIsSavedOnlyWhenConfirmed();
  void outputFollowsTheTyping();
  void previewAndMessagesKeepTheDialogOnScreen();
  void typicalFigureIsWrittenMarkedTypical();
  void typicalFigureEdits_data();
  void typicalFigureEdits();
  void measurementIsNotReplacedByATypicalFigure();
  void typicalTableOfTheFolderComesFirst();
  void conditionsFormFollowsSaveClearAndLanguage();
  void distributionInMicroGrayFollowsAtOnce();
};

// Each row puts one bad text into one box. The named column is what the refusal must quote:
// usually the box's caption, but the typed value "35 kV" for the refused voltage.
void CalibrationDialogTest::refusedEntriesLeaveTheFileAsItWas_data() {
  QTest::addColumn<bool>("withFile");
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("named");  // the box's caption, quoted in the message
  const auto row = [](const char* name, bool withFile, CalibrationBox box, const char* text,
                      const char* named) {
    QTest::newRow(name) << withFile << static_cast<int>(box) << QString::fromUtf8(text)
                        << QString::fromUtf8(named);
  };
  row("empty output", true, CalibrationBox::Output, "", "測定値 (µGy/mAs)");
  row("output not a number", true, CalibrationBox::Output, "８２ｍ", "測定値 (µGy/mAs)");
  row("zero output", true, CalibrationBox::Output, "0", "測定値 (µGy/mAs)");
  row("negative output", false, CalibrationBox::Output, "-5", "測定値 (µGy/mAs)");
  row("distance under 10 cm", true, CalibrationBox::Distance, "9.9", "距離 (cm)");
  row("voltage the model refuses", true, CalibrationBox::Kv, "35", "35 kV");
  row("negative copper", false, CalibrationBox::AddedCu, "-0.1", "付加 Cu (mm)");
}

// For every refused entry, Save returns false and shows exactly one message that names the entry
// and says nothing was written. The file stays byte for byte as before, or absent when the row has
// no file.
void CalibrationDialogTest::refusedEntriesLeaveTheFileAsItWas() {
  QFETCH(bool, withFile);
  QFETCH(int, box);
  QFETCH(QString, text);
  QFETCH(QString, named);
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  const QString file = folder.Path(orvane::kTubeCalibrationFile);
  if (withFile) orvane::WriteTubeCalibration(file.toStdString(), Measured());
  const QByteArray before = FileBytes(file);

  // The dialog is built directly rather than through the menu, so Save can be called and its
  // result read synchronously.
  CalibrationDialog dialog(nullptr, program.module->Table, orvane::ConditionTexts());
  // Without a file the output box starts empty. Setting 50 here means the only bad entry is the
  // one the row tests.
  if (!withFile) BoxOf(dialog, CalibrationBox::Output)->setText(QStringLiteral("50"));
  dialog.Box[box]->setText(text);
  // Collects the texts of the messages shown while it lives.
  orvane::test::MessageCatcher messages;
  QVERIFY(!dialog.Save());
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY2(messages.texts[0].contains(named), qPrintable(messages.texts[0]));
  QVERIFY(messages.texts[0].contains(QStringLiteral("何も書き込んでいません")));
  QCOMPARE(FileBytes(file), before);
}

// For each unsound output and distance pair, a fresh dialog's live preview must already give the
// reason. Save must then refuse with one message carrying the same reason, and the file must keep
// its bytes.
void CalibrationDialogTest::unsoundFiguresAreRefusedAsEverywhere() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  const QString file = folder.Path(orvane::kTubeCalibrationFile);
  orvane::WriteTubeCalibration(file.toStdString(), Measured());
  const QByteArray before = FileBytes(file);
  const InEnglish english;
  for (const orvane::test::UnsoundCalibration& c : orvane::test::kUnsoundCalibrations) {
    CalibrationDialog dialog(nullptr, program.module->Table, orvane::ConditionTexts());
    Retype(dialog, CalibrationBox::Output, QString::fromLatin1(c.output));
    Retype(dialog, CalibrationBox::Distance, QString::fromLatin1(c.distance));
    const QString reason = QString::fromUtf8(c.reason);
    QVERIFY2(dialog.Result->text().contains(reason),
             qPrintable(QStringLiteral("%1: %2").arg(c.name, dialog.Result->text())));
    orvane::test::MessageCatcher messages;
    QVERIFY2(!dialog.Save(), c.name);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(reason), qPrintable(messages.texts[0]));
    QCOMPARE(FileBytes(file), before);
  }
}

// An output outside what tubes give (2 µGy/mAs at 100 cm) is asked about; Cancel writes nothing.
void CalibrationDialogTest::unusualOutputIsSavedOnlyWhenConfirmed() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  const QString file = folder.Path(orvane::kTubeCalibrationFile);
  CalibrationDialog dialog(nullptr, program.module->Table,
                           orvane::ConditionTexts("80", "16", "2.5", "0", "0"));
  // With an output of 2, the preview already warns about the usual output.
  Retype(dialog, CalibrationBox::Output, QStringLiteral("2"));
  QVERIFY2(dialog.Result->text().contains(QStringLiteral("ふつうの出力")), qPrintable(dialog.Result->text()));
  QString asked;
  // Save blocks on the question, so this timer fires inside the question's modal loop. It reads
  // the text and clicks Cancel there.
  QTimer::singleShot(50, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    asked = box->text();
    box->button(QMessageBox::Cancel)->click();
  });
  // After Cancel, Save returns false and no file exists. The question shows the figure with one
  // decimal, "2.0".
  QVERIFY(!dialog.Save());
  QVERIFY2(asked.contains(QStringLiteral("2.0 µGy/mAs")), qPrintable(asked));
  QVERIFY(!QFile::exists(file));
  // With the question answered OK, Save writes the file. That question is the only message, and
  // the first line is "output = 2 uGy/mAs" ending in CRLF.
  orvane::test::MessageCatcher messages;  // answers OK
  QVERIFY(dialog.Save());
  QCOMPARE(messages.texts.size(), 1);
  QVERIFY(FileBytes(file).startsWith("output = 2 uGy/mAs\r\n"));
}

// A long preview or message wraps (or is cut) inside the dialog: its width stays as it opened.
void CalibrationDialogTest::previewAndMessagesKeepTheDialogOnScreen() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  CalibrationDialog dialog(nullptr, program.module->Table,
                           orvane::ConditionTexts("80", "16", "2.5", "0", "0"));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The width at opening must fit the screen's available width. It must stay the same after each
  // long text below is typed.
  const int width = dialog.width();
  QVERIFY(width <= dialog.screen()->availableGeometry().width());
  for (const QString& text :
       {QStringLiteral("1e300"), QString(400, QLatin1Char('9')), QString(400, QLatin1Char('x'))}) {
    Retype(dialog, CalibrationBox::Output, text);
    // Events are processed so any relayout from the new preview has happened before the width is
    // read.
    QApplication::processEvents();
    QCOMPARE(dialog.width(), width);
  }
  dialog.reject();
}

void CalibrationDialogTest::outputFollowsTheTyping() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  // Measured at the form's conditions: the output shown is the measurement brought to 100 cm.
  CalibrationDialog dialog(nullptr, program.module->Table,
                           orvane::ConditionTexts("80", "16", "2.5", "0", "0"));
  // The voltage box takes 80 from the conditions, and the distance starts at 100 cm.
  QCOMPARE(BoxOf(dialog, CalibrationBox::Kv)->text(), QStringLiteral("80"));
  QCOMPARE(BoxOf(dialog, CalibrationBox::Distance)->text(), QStringLiteral("100"));
  // With the output still empty, the preview names the output box's caption.
  QVERIFY(dialog.Result->text().contains(QStringLiteral("測定値 (µGy/mAs)")));  // empty so far
  QTest::keyClicks(BoxOf(dialog, CalibrationBox::Output), QStringLiteral("50"));
  QVERIFY2(dialog.Result->text().contains(QStringLiteral("50.00 µGy/mAs")),
           qPrintable(dialog.Result->text()));
  BoxOf(dialog, CalibrationBox::Distance)->selectAll();
  QTest::keyClicks(BoxOf(dialog, CalibrationBox::Distance), QStringLiteral("50"));
  // Brought to 100 cm by the inverse square: 50 × (50/100)² = 12.50.
  QVERIFY2(dialog.Result->text().contains(QStringLiteral("12.50 µGy/mAs")),
           qPrintable(dialog.Result->text()));
  // The distance now reads "50x", which is not a number, so the preview names the distance box
  // instead of giving an output.
  QTest::keyClicks(BoxOf(dialog, CalibrationBox::Distance), QStringLiteral("x"));
  QVERIFY(dialog.Result->text().contains(QStringLiteral("距離 (cm)")));
}

void CalibrationDialogTest::typicalFigureIsWrittenMarkedTypical() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  CalibrationDialog dialog(nullptr, program.module->Table,
                           orvane::ConditionTexts("80", "12", "2.5", "0", "0.1"));
  // With no calibration file, typical figures can be chosen and there is nothing to clear.
  QVERIFY(dialog.TypicalChoice->isEnabled());
  QCOMPARE(dialog.TypicalChoice->count(), 48);
  // The figure nearest the form's conditions is offered first.
  QVERIFY2(
      dialog.TypicalChoice->currentText().startsWith(QStringLiteral("80 kV, 12°, 2.5 mm Al + 0.1 mm Cu: ")),
      qPrintable(dialog.TypicalChoice->currentText()));
  QVERIFY(!dialog.ClearButton->isEnabled());
  // Using the figure fills the condition boxes, 0.1 mm Cu among them. It also sets the mark, which
  // the preview repeats.
  dialog.UseTypicalButton->click();
  QCOMPARE(dialog.TypicalMark->text(), QStringLiteral("代表値、実測ではありません"));
  QCOMPARE(BoxOf(dialog, CalibrationBox::AddedCu)->text(), QStringLiteral("0.1"));
  QVERIFY(dialog.Result->text().contains(QStringLiteral("代表値、実測ではありません")));
  // The saved file records "source = typical" and the voltage, each line ending in CRLF.
  QVERIFY(dialog.Save());
  const QByteArray written = FileBytes(folder.Path(orvane::kTubeCalibrationFile));
  QVERIFY2(written.contains("source = typical\r\n"), written.constData());
  QVERIFY(written.contains("tube_voltage = 80 kV\r\n"));
}

// Each box gets two rows: one retypes its current text, one types a new text. source is what the
// file must record: "measured" for the output, "cleared" for the condition boxes, and "typical"
// for the date and note.
void CalibrationDialogTest::typicalFigureEdits_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("text");    // empty: the text the box holds, typed again
  QTest::addColumn<QString>("source");  // written; "cleared": the output is cleared and must be typed
  const struct {
    const char* name;
    CalibrationBox box;
    const char* text;
    const char* source;
  } rows[] = {
      {"output", CalibrationBox::Output, "55", "measured"},
      {"distance", CalibrationBox::Distance, "50", "cleared"},
      {"voltage", CalibrationBox::Kv, "90", "cleared"},
      {"angle", CalibrationBox::Angle, "12", "cleared"},
      {"inherent", CalibrationBox::Inherent, "3", "cleared"},
      {"added Al", CalibrationBox::AddedAl, "0.5", "cleared"},
      {"added Cu", CalibrationBox::AddedCu, "0.2", "cleared"},
      {"date", CalibrationBox::Date, "2026-11-30", "typical"},
      {"note", CalibrationBox::Note, "room 3", "typical"},
  };
  for (const auto& r : rows) {
    QTest::newRow(qPrintable(QStringLiteral("%1, same text").arg(QLatin1String(r.name))))
        << static_cast<int>(r.box) << QString() << QString::fromLatin1(r.source);
    QTest::newRow(qPrintable(QStringLiteral("%1, new text").arg(QLatin1String(r.name))))
        << static_cast<int>(r.box) << QString::fromLatin1(r.text) << QString::fromLatin1(r.source);
  }
}

// A typical figure stays typical only for its own conditions: an output typed makes a measurement,
// a condition typed (even the same) clears the output to be measured; the peer's note never stays on
// a measurement.
void CalibrationDialogTest::typicalFigureEdits() {
  QFETCH(int, box);
  QFETCH(QString, text);
  QFETCH(QString, source);
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  const QString file = folder.Path(orvane::kTubeCalibrationFile);
  CalibrationDialog dialog(nullptr, program.module->Table,
                           orvane::ConditionTexts("80", "16", "2.5", "0", "0"));
  dialog.UseTypicalButton->click();
  const QString published = BoxOf(dialog, CalibrationBox::Output)->text();
  const auto edited = static_cast<CalibrationBox>(box);
  // An empty row text retypes what the box holds. Typing a condition's own text again still clears
  // the output, so the dialog reacts to the edit and not to a change of value.
  Retype(dialog, edited, text.isEmpty() ? dialog.Box[box]->text() : text);
  // A cleared output also drops the mark. Save is then refused with a message that names the
  // output box, and no file is written.
  if (source == QLatin1String("cleared")) {
    QVERIFY(BoxOf(dialog, CalibrationBox::Output)->text().isEmpty());
    QVERIFY(dialog.TypicalMark->text().isEmpty());
    {
      orvane::test::MessageCatcher messages;
      QVERIFY(!dialog.Save());
      QVERIFY2(messages.texts.value(0).contains(QStringLiteral("測定値 (µGy/mAs)")),
               qPrintable(messages.texts.value(0)));
    }
    QVERIFY(!QFile::exists(file));
    // Typing the output back makes the save a measurement.
    Retype(dialog, CalibrationBox::Output, published);  // the output measured at the new conditions
    source = QStringLiteral("measured");
  }
  QVERIFY(dialog.Save());
  const QByteArray written = FileBytes(file);
  QVERIFY2(written.contains("source = " + source.toLatin1() + "\r\n"), written.constData());
  // A measurement must carry neither kTypicalNote in the file nor the mark on the dialog.
  if (source == QLatin1String("measured")) {
    QVERIFY2(!written.contains(orvane::kTypicalNote), written.constData());
    QCOMPARE(dialog.TypicalMark->text(), QString());
  }
}

void CalibrationDialogTest::measurementIsNotReplacedByATypicalFigure() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  orvane::WriteTubeCalibration(folder.Path(orvane::kTubeCalibrationFile).toStdString(), Measured());
  CalibrationDialog dialog(nullptr, program.module->Table, orvane::ConditionTexts());
  // The saved measurement is loaded into the boxes, note included.
  QCOMPARE(BoxOf(dialog, CalibrationBox::Output)->text(), QStringLiteral("81.98"));
  QCOMPARE(BoxOf(dialog, CalibrationBox::Note)->text(), QStringLiteral("chamber 1234"));
  // A measurement on file blocks the typical figures, but it can be cleared.
  QVERIFY(!dialog.UseTypicalButton->isEnabled());
  QVERIFY(dialog.ClearButton->isEnabled());
  // Said on the dialog, beside the greyed figures: clear the calibration first.
  QVERIFY(!dialog.TypicalBlocked->isHidden());
  QVERIFY(dialog.TypicalBlocked->isEnabled());
  QVERIFY(dialog.TypicalBlocked->text().contains(QStringLiteral("先に校正を消去")));
}

void CalibrationDialogTest::typicalTableOfTheFolderComesFirst() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  QVERIFY(program.Start());
  QFile own(folder.Path(orvane::kTypicalOutputFile));
  QVERIFY(own.open(QIODevice::WriteOnly));
  // The folder's own typical-output file is tried before the installed one. A file holding only
  // this header is refused, and the installed one is not used in its place.
  own.write("model\tkv\n");  // not the table: refused, and the installed one is not taken instead
  own.close();
  CalibrationDialog dialog(nullptr, program.module->Table, orvane::ConditionTexts());
  QVERIFY(!dialog.UseTypicalButton->isEnabled());
  // The blocked-by-measurement notice stays hidden, because here the figures are greyed for the
  // table.
  QVERIFY(dialog.TypicalBlocked->isHidden());  // greyed for the table, not for a measurement
  // The choice text points at the first line of the folder's file.
  QVERIFY2(
      dialog.TypicalChoice->currentText().contains(QStringLiteral("peer-spekpy-2.5.3-output.tsv の 1 行目")),
      qPrintable(dialog.TypicalChoice->currentText()));
}

void CalibrationDialogTest::conditionsFormFollowsSaveClearAndLanguage() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form = program.Start();
  QVERIFY(form);
  form->TextBox[1]->setText(QStringLiteral("80"));
  form->TextBox[3]->setText(QStringLiteral("0"));
  // Runs the form with no calibration file, so the read-out says there is none.
  form->Command1->click();
  QVERIFY2(Readout(*form).contains(QStringLiteral("校正なし")), qPrintable(Readout(*form)));

  {
    orvane::test::MessageCatcher messages;
    // Saving an output of 50 through the menu must raise no message, and the read-out follows at
    // once.
    RunDialog(*form, [](CalibrationDialog& d) {
      BoxOf(d, CalibrationBox::Output)->setText(QStringLiteral("50"));
      d.SaveButton->click();
    });
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
  }
  QVERIFY2(Readout(*form).contains(QStringLiteral("出力 50.00 µGy/mAs")), qPrintable(Readout(*form)));

  // The read-out is retranslated, with the output still shown at 100 cm. QTRY_VERIFY2 allows for
  // the change arriving through events.
  orvane::toolkit::ApplyLanguage(orvane::Language::English);
  QTRY_VERIFY2(Readout(*form).contains(QStringLiteral("output 50.00 µGy/mAs at 100 cm")),
               qPrintable(Readout(*form)));
  orvane::toolkit::ApplyLanguage(orvane::Language::Japanese);
  QTRY_VERIFY2(Readout(*form).contains(QStringLiteral("出力 50.00 µGy/mAs")), qPrintable(Readout(*form)));

  {
    orvane::test::MessageCatcher messages;  // answers "OK" to the question
    // From the distribution form's file menu this time.
    RunDialog(program.forms.Distribution(), [](CalibrationDialog& d) { d.ClearButton->click(); });
    QCOMPARE(messages.texts.size(), 1);
  }
  QVERIFY(!QFile::exists(folder.Path(orvane::kTubeCalibrationFile)));
  QVERIFY2(Readout(*form).contains(QStringLiteral("校正なし")), qPrintable(Readout(*form)));
}

// The distribution form showing µGy/mAs: a new output redraws the map, legend, profile marks and
// read-out at once; clearing the calibration leaves no figure in µGy/mAs and says why.
void CalibrationDialogTest::distributionInMicroGrayFollowsAtOnce() {
  orvane::test::ResultSession session;
  QVERIFY(session.form2);
  // The calibration is written at 100 kV with 1.0 mm Al, on top of Measured's 16° and 2.5 mm
  // inherent. With an output of 50, it matches the run's conditions and so is used.
  orvane::TubeCalibration c = Measured();  // at the conditions form's defaults, the run's conditions
  c.outputUGyPerMas = 50;
  c.kv = 100;
  c.addedAlMm = 1.0;
  orvane::WriteTubeCalibration(orvane::kTubeCalibrationFile, c);
  orvane::Form1& form1 =
      session.Load([](int, int column, int) { return 1.1f - 0.002f * static_cast<float>(column - 1); });
  form1.show();
  form1.UpdateViewMenu();
  // Switches the display to absolute kerma (µGy/mAs) and draws it. The legend's beam-centre mark
  // then reads the output, 50.0.
  form1.AbsoluteKermaAction->trigger();
  form1.Command1->click();
  const auto legend = [&form1] {
    return form1.Picture7->findChild<QLabel*>(QStringLiteral("Label9"))->text();  // the beam centre's mark
  };
  QCOMPARE(legend(), QStringLiteral("50.0"));
  emit form1.Picture2->MouseMove(0, 2);
  // The read-out at this point is 55.00 = 50 × 1.1. After the output changes to 80 it is 88.00 =
  // 80 × 1.1, so only the output scales it.
  QCOMPARE(form1.TextBox[3]->text(), QStringLiteral("55.00"));
  const QImage before = form1.Picture1->Picture();

  // Saving 80 must redraw at once: the shown output, both labels, and the display grid at 80 times
  // air kerma.
  RunDialog(form1, [](CalibrationDialog& d) {
    Retype(d, CalibrationBox::Output, QStringLiteral("80"));
    d.SaveButton->click();
  });
  QVERIFY(form1.ShownOutput);
  QVERIFY(qAbs(form1.ShownOutput->beamAxisUGyPerMas - 80) < 1e-9);
  QCOMPARE(legend(), QStringLiteral("80.0"));
  QCOMPARE(form1.Client()->findChild<QLabel*>(QStringLiteral("Label8"))->text(), QStringLiteral("80.0"));
  // The old read-out is cleared until the mouse moves again.
  QCOMPARE(form1.TextBox[3]->text(), QString());  // the old read-out is gone
  QCOMPARE(session.module().DisplayGrid[1][1], 80 * session.module().AirKermaGrid()[1][1]);
  emit form1.Picture2->MouseMove(0, 2);
  QCOMPARE(form1.TextBox[3]->text(), QStringLiteral("88.00"));
  // The profile image must be identical before and after, because the shape is the same and only
  // its marks change.
  QCOMPARE(form1.Picture1->Picture(), before);  // the profile's shape on the new marks

  {
    // Clearing raises two messages: the question, then the reason, which names Tube_Output.dat.
    // QTRY_COMPARE waits until both have arrived.
    orvane::test::MessageCatcher messages;  // answers the question, then reads the reason
    RunDialog(form1, [](CalibrationDialog& d) { d.ClearButton->click(); });
    QTRY_COMPARE(messages.texts.size(), 2);
    QVERIFY2(messages.texts[1].contains(QStringLiteral("Tube_Output.dat")), qPrintable(messages.texts[1]));
  }
  // With no calibration, the form falls back to the air-kerma block in %. The legend mark reads
  // 100, no label shows µGy, and the display grid equals the air-kerma grid.
  QVERIFY(!form1.ShownOutput);
  QCOMPARE(form1.ShownQuantity, orvane::test::kAirKermaBlock);
  QCOMPARE(legend(), QStringLiteral("100"));
  QCOMPARE(form1.Client()->findChild<QLabel*>(QStringLiteral("Label24"))->text(), QStringLiteral("%"));
  QVERIFY(!form1.Label3->text().contains(QStringLiteral("\u00b5Gy")));
  QCOMPARE(session.module().DisplayGrid[1][1], session.module().AirKermaGrid()[1][1]);
}

QTEST_MAIN(CalibrationDialogTest)
#include "calibration_dialog_test.moc"
