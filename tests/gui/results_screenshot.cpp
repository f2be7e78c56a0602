// Takes the picture of Form1 for the user guide: the default conditions, a real engine run in a
// temporary folder, the air-kerma distribution, a read-out and the spectrum of one point on the
// anode side. Run it under xvfb-run; writes the PNG named on the command line, in English with "en"
// after it. With "absolute" after it too, the folder is first calibrated with a measured output and
// Form1 shows air kerma in µGy/mAs; the live window with the incident air kerma of 10 mAs at 90 cm
// and the beam-quality table follow as NAME-live.png and NAME-quality.png.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "beam_quality_window.h"
#include "engine_runner.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form_registry.h"
#include "live_window.h"
#include "translation.h"
#include "tube_calibration.h"

namespace {

bool Save(QWidget& window, const QString& path) {
  window.raise();
  window.activateWindow();
  QTest::qWait(500);
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  bool english = false, absolute = false, known = argc >= 2;
  for (int i = 2; i < argc; ++i) {
    const QLatin1String argument(argv[i]);
    english = english || argument == QLatin1String("en");
    absolute = absolute || argument == QLatin1String("absolute");
    known = known && (argument == QLatin1String("en") || argument == QLatin1String("absolute"));
  }
  if (!known) {
    std::fprintf(stderr, "usage: orvane-results-screenshot OUTPUT.png [en] [absolute]\n");
    return 2;
  }
  orvane::toolkit::ApplyLanguage(english ? orvane::Language::English : orvane::Language::Japanese);
  const QString output = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/data/MUs-OV.dat"), QStringLiteral("MUs-OV.dat"));
  if (absolute) {
    orvane::TubeCalibration c;
    c.outputUGyPerMas = 41.2;
    c.kv = 80;
    c.angleDegrees = 16;
    c.inherentMm = 2.5;
    c.date = "2026-12-12";
    c.note = "chamber 1234";
    orvane::WriteTubeCalibration(orvane::kTubeCalibrationFile, c);
  }

  auto module = std::make_unique<orvane::Module1>();
  orvane::test::EngineRunner engine;
  orvane::FormRegistry forms(*module, engine);
  forms.Title().ShowForm();
  forms.Title().Command1->click();
  orvane::Form2* form2 = forms.ConditionsIfCreated();
  if (!form2) return 1;
  form2->Command1->click();
  QTimer::singleShot(500, [] {  // the request to wait, answered like the user does
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  form2->Command6->click();
  if (engine.exitCode != 0) {
    std::fprintf(stderr, "the engine failed: %s\n", qPrintable(engine.errors));
    return 1;
  }
  form2->Command4->click();
  orvane::Form1* form1 = forms.DistributionIfCreated();
  if (!form1) return 1;
  form1->Option2->click();
  if (absolute) {
    form1->UpdateViewMenu();
    form1->AbsoluteKermaAction->trigger();
  }
  form1->Command1->click();
  emit form1->Picture2->MouseMove(500, -100);  // 10 cm to the anode side, 5 cm off the axis
  emit form1->Picture2->MouseDown(500, -100);
  if (!Save(*form1, output)) return 1;
  if (!absolute) return 0;
  QString stem = output;
  stem.chop(4);  // ".png"
  orvane::LiveWindow* live = forms.ShowLive();
  if (!live || !QTest::qWaitFor([&] { return live->ShownSerial() == live->RequestedSerial(); }, 20000))
    return 1;
  live->Quantity->setCurrentIndex(orvane::kAbsoluteKermaItem);
  live->FsdBox->setText(QStringLiteral("90"));
  QTest::mouseMove(live->Map, live->Map->WidgetPointOf({500, -100}));
  if (!Save(*live, stem + QStringLiteral("-live.png"))) return 1;
  live->hide();
  orvane::BeamQualityWindow* quality = forms.ShowBeamQuality();
  return quality && Save(*quality, stem + QStringLiteral("-quality.png")) ? 0 : 1;
}
