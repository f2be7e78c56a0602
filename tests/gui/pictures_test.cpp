// The built-in pictures: sizes, and pixels that tell each picture apart from a blank or wrong one.
#include "pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QtTest>

namespace {

// Converting to 32-bit ARGB means pixelColor reads the same channels whatever format the pixmap
// was stored in, and it keeps alpha for the transparency check on the smiley.
QImage Image(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// The colour tests use loose thresholds, so anti-aliased edges still pass while a blank, black or
// wrong-hued picture fails. Only IsYellow requires full opacity, so a half-transparent edge pixel
// never counts as face.
bool IsYellow(QColor c) { return c.red() > 200 && c.green() > 180 && c.blue() < 80 && c.alpha() == 255; }
bool IsGreen(QColor c) { return c.green() > 120 && c.red() < 60 && c.blue() < 110; }
bool IsWhite(QColor c) { return c.red() > 220 && c.green() > 220 && c.blue() > 220; }
bool IsBrown(QColor c) { return c.red() > 120 && c.green() > 60 && c.green() < c.red() && c.blue() < 80; }
bool IsDark(QColor c) { return c.red() < 96 && c.green() < 96 && c.blue() < 96; }

// Bounding box of the dark (ink) pixels.
QRect InkBounds(const QImage& image) {
  // A null QRect united with a one-pixel rect yields that rect, so the box grows from the first
  // dark pixel. With no dark pixels it stays null, with width and height 0.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsDark(image.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// The bounds are inclusive on every side: QRect(3, 3, 8, 8) visits x and y from 3 to 10, which is
// 64 pixels.
int CountPixels(const QImage& image, QRect area, bool (*test)(QColor)) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a picture with its expected pixel size, and sizes() runs once per row.
  void sizes_data() {
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("exit sign") << orvane::ExitSignPicture() << QSize(32, 32);
    QTest::newRow("puppy") << orvane::PuppyPicture() << QSize(32, 32);
    // The expected size matches 15 twips per pixel: 4036/15 ≈ 269.1 and 5961/15 = 397.4, both
    // rounded down.
    QTest::newRow("schematic, natural size 4036 x 5961 twips")
        << orvane::GeometrySchematic() << QSize(269, 397);
    // The result must be exactly the box, although 261/269 ≈ 0.970 and 381/397 ≈ 0.960 differ, so
    // the aspect ratio is not kept.
    QTest::newRow("schematic, fitted to its box") << orvane::GeometrySchematic({261, 381}) << QSize(261, 381);
    // A zero box is treated as no box and gives the natural size.
    QTest::newRow("schematic, empty size falls back") << orvane::GeometrySchematic({0, 0}) << QSize(269, 397);
    QTest::newRow("cathode side") << orvane::CathodeSidePicture() << QSize(26, 116);
    QTest::newRow("anode side") << orvane::AnodeSidePicture() << QSize(26, 116);
  }
  // QFETCH takes the current row's values by column name and type, and these must match the
  // addColumn calls in sizes_data.
  void sizes() {
    QFETCH(QPixmap, picture);
    QFETCH(QSize, size);
    QCOMPARE(picture.size(), size);
  }

  void smileyIconIsYellowAtBothSizes() {
    const QIcon icon = orvane::SmileyIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Both sizes must be listed, and each is then drawn and checked at its own side.
    QVERIFY(sizes.contains(QSize(32, 32)));
    QVERIFY(sizes.contains(QSize(16, 16)));
    for (int side : {32, 16}) {
      const QImage image = Image(icon.pixmap(side, side));
      QCOMPARE(image.size(), QSize(side, side));
      // Integer division gives the point (16, 5) at 32 and (8, 2) at 16, near the top centre
      // inside the face.
      QVERIFY2(IsYellow(image.pixelColor(side / 2, side / 6)),
               qPrintable(QString("forehead at %1").arg(side)));
      QCOMPARE(image.pixelColor(0, 0).alpha(), 0);  // round face: the corners stay transparent
    }
  }

  void exitSignIsGreenWithWhiteArrowAndCharacters() {
    const QImage image = Image(orvane::ExitSignPicture());
    // Corners and a point beside the arrow must be green, so a plain white or inverted sign fails.
    QVERIFY(IsGreen(image.pixelColor(0, 0)));
    QVERIFY(IsGreen(image.pixelColor(31, 31)));
    QVERIFY(IsGreen(image.pixelColor(26, 5)));  // right of the arrow, which points to the upper left
    // The arrow box has 64 pixels and needs more than 12 white ones. The 26 x 12 text band has 312
    // pixels and needs more than 60 here, but only more than 40 for the English sign.
    QVERIFY(CountPixels(image, QRect(3, 3, 8, 8), IsWhite) > 12);     // arrow head
    QVERIFY(CountPixels(image, QRect(3, 17, 26, 12), IsWhite) > 60);  // 出口
    // In English the sign reads EXIT under the same arrow, within the frame.
    const QImage english = Image(orvane::ExitSignPicture(true));
    // QImage inequality compares size, format and pixels, so the English sign must differ in at
    // least one pixel.
    QVERIFY(english != image);
    QVERIFY(CountPixels(english, QRect(3, 3, 8, 8), IsWhite) > 12);
    QVERIFY(CountPixels(english, QRect(3, 17, 26, 12), IsWhite) > 40);
    QVERIFY(IsGreen(english.pixelColor(0, 0)));
    QVERIFY(IsGreen(english.pixelColor(31, 31)));
  }

  void puppyIsBrownOnPureBlue() {
    const QImage image = Image(orvane::PuppyPicture());
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
      QCOMPARE(image.pixelColor(corner), QColor(0, 0, 255));
    QVERIFY(IsBrown(image.pixelColor(14, 18)));  // body
    // More than 150 of the 1024 pixels must be brown, so one brown spot cannot pass.
    QVERIFY(CountPixels(image, image.rect(), IsBrown) > 150);
  }

  void schematicIsInkOnWhite() {
    const QImage image = Image(orvane::GeometrySchematic());
    // 268 and 396 are the last column and row of the 269 x 397 natural size.
    for (QPoint corner : {QPoint(0, 0), QPoint(268, 0), QPoint(0, 396), QPoint(268, 396)})
      QCOMPARE(image.pixelColor(corner), QColor(Qt::white));
    const QRect ink = InkBounds(image);
    // The bands checked below are 5 pixels wide, x from 132 to 136, around column 134, the middle
    // of 269 columns.
    QVERIFY2(ink.height() > 300 && ink.width() > 180, "drawing fills the portrait frame");
    // The beam axis runs straight down the middle, from the focus to the field.
    for (int y : {120, 200, 300}) QVERIFY(CountPixels(image, QRect(132, y, 5, 1), IsDark) > 0);
  }

  void sideLabelsReadVerticallyOnTheFaceColour() {
    // The expected background is the running palette's Window colour, so the check follows
    // whichever style is active.
    const QColor face = QGuiApplication::palette().color(QPalette::Window);
    const QImage cathode = Image(orvane::CathodeSidePicture());
    const QImage anode = Image(orvane::AnodeSidePicture());
    for (const QImage* image : {&cathode, &anode}) {
      // These are opposite corners of the 26 x 116 strip.
      QCOMPARE(image->pixelColor(0, 0), face);
      QCOMPARE(image->pixelColor(25, 115), face);
      const QRect ink = InkBounds(*image);
      QVERIFY2(ink.height() > 3 * ink.width(), "the words run up the strip, not across it");
      // Reading upward puts the baseline, and with it the dense x-height band, on the right.
      const int middle = ink.center().x();
      const int leftInk = CountPixels(*image, QRect(QPoint(ink.left(), 0), QPoint(middle - 1, 115)), IsDark);
      const int rightInk = CountPixels(*image, QRect(QPoint(middle, 0), QPoint(ink.right(), 115)), IsDark);
      QVERIFY2(rightInk > 2 * leftInk,
               qPrintable(QString("ink left %1, right %2").arg(leftInk).arg(rightInk)));
    }
    // Both labels run vertically, so the longer text gives the taller ink box.
    QVERIFY2(InkBounds(cathode).height() > InkBounds(anode).height(), "\"Cathode side\" is the longer text");
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
