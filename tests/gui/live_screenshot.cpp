// The picture of the live window for the user guide, on the screen it runs on (under
// `xvfb-run -a -s "-screen 0 1366x768x24"`, a 1366 x 768 desktop): 82 kV, 10 deg, 0.05 mm Cu with the
// 148 kV, 0.2 mm Cu profile pinned, the pointer over the map. Runs in a folder holding "MUs-OV.dat";
// writes the PNG named on the command line, and with a second argument "small" first makes the
// window 900 x 560 to show it scaled down.
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "condition_texts.h"
#include "live_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (argc < 2) {
    std::fprintf(stderr, "usage: orvane-live-screenshot OUTPUT.png [small]\n");
    return 2;
  }
  orvane::ConditionTexts form2("148", "10", "2.5", "1.0", "0.2");
  orvane::LiveWindow window;
  window.Open(form2);
  auto wait = [&] {
    return QTest::qWaitFor([&] { return window.ShownSerial() == window.RequestedSerial(); }, 20000);
  };
  if (!wait()) return 1;
  window.Pin->click();
  const double conditions[5] = {82, 10, 2.5, 1.0, 0.05};
  for (int n = 0; n < 5; ++n) window.Box[n]->setValue(conditions[n]);
  if (!wait()) return 1;
  if (argc > 2 && QLatin1String(argv[2]) == QLatin1String("small")) window.resize(900, 560);
  QTest::qWait(300);
  QTest::mouseMove(window.Map, window.Map->WidgetPointOf({228, -120}));
  QTest::qWait(300);
  const QPixmap picture = window.grab();
  std::printf("window %dx%d at %d,%d\n", window.frameGeometry().width(), window.frameGeometry().height(),
              window.frameGeometry().x(), window.frameGeometry().y());
  return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
