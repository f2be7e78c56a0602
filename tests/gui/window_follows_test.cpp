// Open windows follow what changes under them: the beam-quality table computes again after the
// folder's calibration or model changed and writes its heading in the language chosen; the conditions
// form names the model in use in its title and says when its read-out is of the earlier model's.
#include <QAction>
#include <QLabel>
#include <QThread>
#include <QtTest>
#include <functional>

#include "beam_quality_window.h"
#include "calibration_dialog.h"
#include "gui_test_support.h"
#include "model_choice.h"
#include "translation.h"

using orvane::BeamQualityWindow;

namespace {

// The forms and the messages in English for the life of this, Japanese again after.
struct InEnglish {
  InEnglish() { orvane::toolkit::ApplyLanguage(orvane::Language::English); }
  ~InEnglish() { orvane::toolkit::ApplyLanguage(orvane::Language::Japanese); }
};

void Trigger(QWidget& form, const char* action) {
  QAction* entry = form.findChild<QAction*>(QString::fromLatin1(action));
  QVERIFY2(entry, action);
  entry->trigger();
}

// "管球出力の校正…" with the first typical figure saved, as a user without a measurement does.
void SaveTypicalCalibration(QWidget& form) {
  QTimer poll;
  const int outside = QThread::currentThread()->loopLevel();
  QObject::connect(&poll, &QTimer::timeout, [&poll, outside] {
    if (QThread::currentThread()->loopLevel() <= outside) return;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<orvane::CalibrationDialog*>(window); dialog && dialog->isVisible()) {
        poll.stop();
        dialog->UseTypical(0);
        dialog->SaveButton->click();
        if (dialog->isVisible()) dialog->reject();  // a refused save fails below, not hangs
        return;
      }
  });
  poll.start(10);
  Trigger(form, "CalibrationAction");
  QVERIFY(!poll.isActive());
}

QString Cell(const BeamQualityWindow& window, int row, int column) {
  const QTableWidgetItem* item = window.Table->item(row, column);
  return item ? item->text() : QString();
}

QString Readout(orvane::Form2& form) {
  return form.findChild<QLabel*>(QStringLiteral("BeamAxisReadout"))->text();
}

}  // namespace

class WindowFollowsTest : public QObject {
  Q_OBJECT

 private slots:
  void beamQualityTableFollowsCalibrationModelAndLanguage();
  void conditionsFormNamesTheModelInUse();
};

void WindowFollowsTest::beamQualityTableFollowsCalibrationModelAndLanguage() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::test::MessageCatcher messages;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  Trigger(*form2, "BeamQualityAction");
  BeamQualityWindow* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* quality = dynamic_cast<BeamQualityWindow*>(top)) window = quality;
  QVERIFY(window && window->isVisible());
  QCOMPARE(window->Table->rowCount(), 109);
  QVERIFY(Cell(*window, 0, 5).isEmpty());  // no calibration: no output
  QVERIFY(window->Heading->text().contains(QStringLiteral("スペクトルモデル: tucker")));
  const QString tuckerHvl = Cell(*window, 60, 1);

  SaveTypicalCalibration(*form2);
  QVERIFY(!Cell(*window, 0, 5).isEmpty());
  QVERIFY(!Cell(*window, 108, 5).isEmpty());
  QVERIFY2(window->Heading->text().contains(QStringLiteral("代表値")), qPrintable(window->Heading->text()));
  QCOMPARE(Cell(*window, 60, 1), tuckerHvl);  // the beam's quality is the model's alone

  Trigger(*form2, "NistModelAction");
  QVERIFY(window->Heading->text().contains(QStringLiteral("スペクトルモデル: nist")));
  QVERIFY(Cell(*window, 60, 1) != tuckerHvl);
  QCOMPARE(window->Table->rowCount(), 109);
  QVERIFY(!Cell(*window, 0, 5).isEmpty());

  {
    InEnglish english;
    QVERIFY2(window->Heading->text().contains(QStringLiteral("spectrum model: nist")),
             qPrintable(window->Heading->text()));
    QVERIFY(window->Heading->text().contains(QStringLiteral("target angle 16 deg")));
    QVERIFY(QString::fromStdString(window->Csv()).contains(QStringLiteral("# spectrum model: nist")));
  }
  QVERIFY(window->Heading->text().contains(QStringLiteral("ターゲット角度 16°")));

  // A hidden window computes nothing; it is computed again when opened.
  window->hide();
  Trigger(*form2, "TuckerModelAction");
  QVERIFY(window->Heading->text().contains(QStringLiteral("スペクトルモデル: nist")));
  Trigger(*form2, "BeamQualityAction");
  QCOMPARE(Cell(*window, 60, 1), tuckerHvl);
}

void WindowFollowsTest::conditionsFormNamesTheModelInUse() {
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::test::MessageCatcher messages;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  const QString tuckerTitle = QStringLiteral("   X-ray spectrum by Tucker's formula");
  QCOMPARE(form2->windowTitle(), tuckerTitle);
  form2->Command1->click();
  const QString tuckerReadout = Readout(*form2);
  QVERIFY(tuckerReadout.contains(QStringLiteral("tucker")));

  Trigger(*form2, "NistModelAction");
  const auto nist = [] {
    return QString::fromStdString(orvane::ModelDescription(orvane::EmissionModel::kNist));
  };
  QCOMPARE(form2->windowTitle(), QStringLiteral("   ") + nist() + QStringLiteral("によるＸ線スペクトル"));
  QCOMPARE(Readout(*form2), QStringLiteral("前のモデルの値: ") + tuckerReadout);
  {
    InEnglish english;
    QCOMPARE(form2->windowTitle(), QStringLiteral("   X-ray spectrum by ") + nist());
    QVERIFY2(Readout(*form2).startsWith(QStringLiteral("Earlier model's figures: mean energy")),
             qPrintable(Readout(*form2)));
  }
  form2->Command1->click();
  QVERIFY(Readout(*form2).contains(QStringLiteral("nist")));
  QVERIFY(!Readout(*form2).startsWith(QStringLiteral("前のモデル")));

  // Changed by another program while the form was behind: read again when it comes to the front.
  QFile::remove(QString::fromLatin1(orvane::kModelChoiceFile));
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(form2, &activation);
  QCOMPARE(form2->windowTitle(), tuckerTitle);
}

QTEST_MAIN(WindowFollowsTest)
#include "window_follows_test.moc"
