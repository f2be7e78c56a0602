// Writes the program's icon, the window icon's face, as a square PNG: orvane-icon-png SIDE FILE
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "pictures.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int side = argc == 3 ? std::atoi(argv[1]) : 0;
  if (side < 16 || side > 1024) {
    std::fprintf(stderr, "usage: orvane-icon-png SIDE(16..1024) FILE.png\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (!orvane::SmileyPicture(side).save(file, "PNG")) {
    std::fprintf(stderr, "orvane-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
