/*
 * Paints the one-page report in units of 0.1 mm at fixed page positions: PaintReport calls the
 * header, map, heel-table, tube-output, profile, spectrum and footer painters in turn. The map,
 * legend, profiles and spectrum go through PageCanvas, which, given a page rectangle, one of
 * Form1's user frames and a pixel width, lets the screen's drawing routines paint the page too.
 * ReportPdf sets up a margin-free A4 PDF at 1200 dots per inch, scales its painter to 0.1 mm and
 * returns the file's bytes.
 */
#include "report.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>

#include "beam_axis_graph.h"
#include "field_map.h"
#include "installed_manual.h"
#include "layout_font.h"
#include "model_choice.h"
#include "number_text.h"
#include "orvane_version.h"
#include "page_canvas.h"
#include "translation.h"

namespace orvane {

namespace {

using toolkit::PageCanvas;
using toolkit::UserFrame;

// The page in 0.1 mm: A4 with 15 mm margins.
constexpr double kLeft = 150, kRight = 1950, kColumn = 1090;
constexpr double kPixel = 1.5;  // one pixel of Form1's surfaces on the page, 0.1 mm

// Client sizes in pixels and user frames of Form1's surfaces.
constexpr int kImagePixels = 613, kLegendWide = 69, kLegendHigh = 269, kProfileHigh = 317,
              kSpectrumHigh = 341;
constexpr UserFrame kImageFrame{-6, -306, 613, 613};
constexpr UserFrame kLegendFrame{0, 262, 10, -269};
constexpr UserFrame kSpectrumFrame{-20, 123, 172, -133};

// The map's title for each block of "Result.dat" (the photon fluence is not offered).
constexpr const char* kMapTitles[4] = {
    "", Ui::Ja("100 cm での 30 x 30 cm の照射野の相対エネルギーフルエンス（1.0 = 照射野の中心）"),
    Ui::Ja("100 cm での 30 x 30 cm の照射野の相対空気カーマ（1.0 = 照射野の中心）"),
    Ui::Ja("100 cm での 30 x 30 cm の照射野の相対アルミニウム半価層（1.0 = 照射野の中心）")};

// Sizes are set in pixels because the painter's unit is 0.1 mm: 10 pt gives 10 × 254 / 72 = 35.3,
// rounded to 35 units, 3.5 mm.
QFont PageFont(double pointSize, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(static_cast<int>(std::lround(pointSize * 254.0 / 72.0)));  // points to 0.1 mm
  font.setBold(bold);
  return font;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The 3000 x 200 box with TextDontClip only anchors the text's top-left corner: the text is never
// wrapped or clipped.
void TextAt(QPainter& painter, double x, double y, const QString& text, const QFont& font,
            const QColor& colour = Qt::black) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QRectF(x, y, 3000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// A grey outline 0.2 mm wide, drawn after a canvas's block so it lies over the picture's edge.
void Frame(QPainter& painter, const QRectF& box) {
  painter.setPen(QPen(QColor(128, 128, 128), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
}

void PaintHeader(QPainter& painter, const ReportContent& c) {
  TextAt(painter, kLeft, 130, Ui::tr("Orvane レポート: X 線照射野の線量と線質"), PageFont(16, true));
  TextAt(painter, kLeft, 220, Ui::tr("日付: %1").arg(c.date.toString(Qt::ISODate)), PageFont(10));
  TextAt(painter, kLeft + 500, 220, Ui::tr("スペクトルモデル: %1").arg(Q(ModelDescription(c.run->model))),
         PageFont(10));
  TextAt(painter, kLeft, 270, Ui::tr("条件: %1").arg(Q(ConditionsText(c.run->conditions))), PageFont(10));
  TextAt(painter, kLeft, 320,
         Ui::tr("ビーム軸の半価層: %1 mm Al").arg(Q(FormatShortest(c.run->axis.axisHvlMm))),
         PageFont(10, true));
}

// The false-colour map with the axes and ticks of Form1's image, the legend and its per-cent marks.
void PaintMap(QPainter& painter, const ReportContent& c) {
  // The enum's value indexes both kMapTitles and the run's result grids; block 0 has an empty
  // title.
  const int block = static_cast<int>(c.quantity);
  TextAt(painter, kLeft, 400, Ui::tr(kMapTitles[block]), PageFont(10, true));
  // 613 pixels at 1.5 units each make a square 919.5 units, about 92 mm, wide.
  const QRectF image(kLeft, 460, kImagePixels * kPixel, kImagePixels * kPixel);
  const QFont times = toolkit::LayoutFont("Times New Roman", 14.25);
  {
    PageCanvas map(painter, image, kImageFrame, kImagePixels, times, QColor(224, 224, 224));
    map.Clear();
    DrawFieldImage(map, c.run->result.grid[block]);
    DrawFieldAxes(map);
  }
  Frame(painter, image);
  TextAt(painter, kLeft, image.bottom() + 10, Ui::tr("陰極側  X = -15 cm"), PageFont(8));
  TextAt(painter, image.right() - 300, image.bottom() + 10, Ui::tr("X = +15 cm  陽極側"), PageFont(8));

  // Starts 3 mm right of the map, level with its top: 103.5 by 403.5 units.
  const QRectF legend(image.right() + 30, image.top(), kLegendWide * kPixel, kLegendHigh * kPixel);
  {
    PageCanvas scale(painter, legend, kLegendFrame, kLegendWide, times, Qt::white);
    PaintFieldLegend(scale);
  }
  Frame(painter, legend);
  for (int mark = 0; mark <= 10; ++mark) {  // 120 % at the top down to 70 %, every 0.05
    const double level = 255 - 25.5 * mark;
    // Mark 0 gives level 255 and y = top + 7 / 269 × 403.5 − 25 ≈ top − 14.5 for 120 %; mark 10
    // gives level 0 and top + 368 for 70 %. The 25 is the 7-point font's pixel size, raising each
    // label by one line.
    const double y = legend.top() + (262 - level) / 269 * legend.height() - 25;
    TextAt(painter, legend.left() + 0.62 * legend.width(), y, QString::number(120 - 5 * mark), PageFont(7));
  }
  TextAt(painter, legend.left() + 0.62 * legend.width(), legend.bottom() + 5, QStringLiteral("%"),
         PageFont(7));
}

void PaintHeelTable(QPainter& painter, const ReportContent& c) {
  const HeelFigures f = ComputeHeelFigures(*c.run);
  // Three columns: X, air kerma 16 mm further right, and HVL 45 mm from the first.
  const double x0 = kColumn + 130, x1 = x0 + 160, x2 = x0 + 450;
  double y = 460;
  TextAt(painter, x0, y, Ui::tr("陽極-陰極軸に沿ったヒール効果（Y = 0）"), PageFont(10, true));
  y += 70;
  const QFont font = PageFont(9);
  TextAt(painter, x0, y, QStringLiteral("X (cm)"), PageFont(9, true));
  TextAt(painter, x1, y, Ui::tr("相対空気カーマ", "the heel table's column"), PageFont(9, true));
  TextAt(painter, x2, y, Ui::tr("半価層（mm Al）"), PageFont(9, true));
  // Rows are 4.8 mm apart, one per heel point.
  for (int k = 0; k < HeelFigures::kPoints; ++k) {
    y += 48;
    TextAt(painter, x0, y, QString::number(f.xCm[k]), font);
    TextAt(painter, x1, y, Q(FormatPattern(f.airKerma[k], "0.000")), font);
    TextAt(painter, x2, y, Q(FormatPattern(f.hvlMm[k], "0.000")), font);
  }
  y += 90;
  TextAt(painter, x0, y, Ui::tr("照射野内の最小と最大"), PageFont(10, true));
  struct Line {
    const char* text;  // %1 value, %2 and %3 where
    const FieldExtreme* e;
  };
  const Line lines[] = {{Ui::Ja("空気カーマ 最小 %1（X = %2 mm, Y = %3 mm）"), &f.airKermaMin},
                        {Ui::Ja("空気カーマ 最大 %1（X = %2 mm, Y = %3 mm）"), &f.airKermaMax},
                        {Ui::Ja("半価層 最小 %1 mm Al（X = %2 mm, Y = %3 mm）"), &f.hvlMin},
                        {Ui::Ja("半価層 最大 %1 mm Al（X = %2 mm, Y = %3 mm）"), &f.hvlMax}};
  for (const Line& l : lines) {
    y += 48;
    // A non-zero Y is printed with ±, so 50 becomes "±50"; zero stays "0".
    const QString across = l.e->yMm == 0 ? QStringLiteral("0") : QStringLiteral("\u00b1%1").arg(l.e->yMm);
    TextAt(painter, x0, y,
           Ui::tr(l.text).arg(Q(FormatPattern(l.e->value, "0.000")), QString::number(l.e->xMm), across),
           font);
  }
}

// Below the heel-effect table: the output at 100 cm for the run's conditions and the calibration it
// comes from; without a calibration nothing absolute, only that there is none. Lines wrap within the
// column.
void PaintTubeOutput(QPainter& painter, const ReportContent& c) {
  const double x0 = kColumn + 130;
  TextAt(painter, x0, 1220, Ui::tr("管球出力"), PageFont(10, true));
  // The free rectangle is 19 mm high; each paragraph moves its top 1 mm below the text just drawn,
  // so paragraphs stack whatever their wrapped height.
  QRectF free(x0, 1290, kRight - x0, 1480 - 1290);
  const auto paragraph = [&painter, &free](const QString& text, bool bold) {
    painter.setFont(PageFont(9, bold));
    painter.setPen(Qt::black);
    QRectF used;
    painter.drawText(free, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    free.setTop(used.bottom() + 10);
  };
  // Without a calibration only the note that all values are relative is printed.
  if (!c.output) {
    paragraph(Ui::tr("校正なし: 図と表の値はすべてビーム中心に対する相対値です。"), false);
    return;
  }
  const QString value = Q(FormatPattern(c.output->beamAxisUGyPerMas, "0.00"));
  // A typical output is worded as representative, not measured.
  paragraph((c.output->Typical() ? Ui::tr("ビーム軸上 100 cm で %1 µGy/mAs（代表値、実測ではありません）")
                                 : Ui::tr("ビーム軸上 100 cm で %1 µGy/mAs"))
                .arg(value),
            true);
  paragraph(Ui::tr("校正: %1").arg(Q(c.output->calibration)), false);
}

void PaintProfiles(QPainter& painter, const ReportContent& c) {
  const QFont graphFont = toolkit::LayoutFont("Times New Roman", 15.75);
  const UserFrame frame{kNumberedProfileLeft, 123, 607 - kNumberedProfileLeft, -133};  // room for the values
  const int pixels = static_cast<int>(frame.width);  // one unit a pixel, as on Form1's profile
  const double wide = 840;
  // Keeps Form1's profile proportions: the 840-unit width scaled by kProfileHigh over the frame's
  // width in pixels.
  const double high = wide * kProfileHigh / pixels;
  struct Profile {
    const char* title;
    int block;
    double left;
  };
  // Blocks 2 and 3 are the grids of air kerma and HVL, drawn side by side in the left and right
  // columns.
  const Profile profiles[] = {{Ui::Ja("陽極-陰極軸上の空気カーマ（1.0 = 照射野の中心）"), 2, kLeft},
                              {Ui::Ja("陽極-陰極軸上の半価層（1.0 = 照射野の中心）"), 3, kColumn}};
  for (const Profile& p : profiles) {
    TextAt(painter, p.left, 1500, Ui::tr(p.title), PageFont(9, true));
    const QRectF box(p.left, 1550, wide, high);
    {
      PageCanvas canvas(painter, box, frame, pixels, graphFont, Qt::white);
      canvas.Clear();
      DrawProfileAxes(canvas, true);
      // AlongProfile fills kGridX + 1 values from the chosen grid for the curve.
      double along[kGridX + 1];
      AlongProfile(c.run->result.grid[p.block], along);
      DrawProfileCurve(canvas, along, QColor(255, 0, 0));
      DrawProfileCentreLine(canvas);  // over the curve, as on Form1
    }
    Frame(painter, box);
  }
}

void PaintSpectra(QPainter& painter, const ReportContent& c) {
  TextAt(painter, kLeft, 2020,
         Ui::tr("ビーム軸のピークに対する光子フルエンス: ビーム軸（赤）、クリックした点（青。紫は別の条件）"),
         PageFont(9, true));
  // Same width as the map: 919.5 by 511.5 units.
  const QRectF box(kLeft, 2070, kImagePixels * kPixel, kSpectrumHigh * kPixel);
  {
    PageCanvas canvas(painter, box, kSpectrumFrame, kImagePixels,
                      toolkit::LayoutFont("Times New Roman", 15.75), Qt::white);
    canvas.Clear();
    DrawBeamAxisSpectrum(canvas, c.run->axis.relative);
    DrawPointSpectra(canvas, *c.points, 0, c.run->conditions);
  }
  Frame(painter, box);
  const double left = kColumn + 120;
  double y = 2070;
  TextAt(painter, left, y, Ui::tr("グラフの点のスペクトル:"), PageFont(9, true));
  // An empty list prints "none", and the loop below draws nothing.
  if (c.points->empty()) TextAt(painter, left, y + 48, Ui::tr("なし"), PageFont(9));
  constexpr double kLastLine = 2640;  // above the footer
  // Lines are 4.8 mm apart; a point with other conditions takes two, so the check reserves the
  // second before drawing either. When a point does not fit, the rest are counted instead: with 12
  // points and the stop at p = 9, 3 more are announced.
  for (size_t p = 0; p < c.points->size(); ++p) {
    const PointSpectrum& point = (*c.points)[p];
    const bool same = SameRunConditions(point.conditions, c.run->conditions);
    y += 48;
    if (y + (same ? 0 : 48) > kLastLine) {
      TextAt(painter, left, y, Ui::tr("ほかに %1 点").arg(c.points->size() - p), PageFont(9));
      break;
    }
    const QString x = Q(FormatShortest(point.xMm)), yMm = Q(FormatShortest(point.yMm));
    if (same) {
      TextAt(painter, left, y, QStringLiteral("X = %1 mm, Y = %2 mm").arg(x, yMm), PageFont(9));
      continue;
    }
    const QColor violet(160, 0, 200);
    TextAt(painter, left, y, Ui::tr("X = %1 mm, Y = %2 mm（紫）、別の条件:").arg(x, yMm), PageFont(9),
           violet);
    y += 48;
    TextAt(painter, left + 40, y, Q(ShortConditionsText(point.conditions)), PageFont(9), violet);
  }
}

void PaintFooter(QPainter& painter) {
  painter.setPen(QPen(QColor(128, 128, 128), 2));
  painter.drawLine(QPointF(kLeft, 2700), QPointF(kRight, 2700));
  // One paragraph, broken into lines by the page's width.
  painter.setFont(PageFont(8));
  painter.setPen(Qt::black);
  QRectF used;
  painter.drawText(QRectF(kLeft, 2720, kRight - kLeft, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   Ui::tr("モデル: Tucker ら (1991) のタングステンターゲットの半経験的な制動放射と K 線。"
                          "ターゲット内の電子の深さは直線で、各点への経路に沿ったろ過。"
                          "アルミニウムの半価層は空気カーマから求めています。"
                          "どこまで信頼できるか（SpekPy 2.5.3 との比較）: %1")
                       .arg(toolkit::ValidationPagePath()),
                   &used);
  // The version line follows 0.5 mm below however many lines the wrapped paragraph took.
  TextAt(painter, kLeft, used.bottom() + 5, QStringLiteral("Orvane %1").arg(QLatin1String(kVersion)),
         PageFont(8));
}

}  // namespace

// Each part places itself at fixed page coordinates; none depends on where another ended.
void PaintReport(QPainter& painter, const ReportContent& content) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  PaintHeader(painter, content);
  PaintMap(painter, content);
  PaintHeelTable(painter, content);
  PaintTubeOutput(painter, content);
  PaintProfiles(painter, content);
  PaintSpectra(painter, content);
  PaintFooter(painter);
}

QByteArray ReportPdf(const ReportContent& content) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer and painter live in an inner block so painting ends, and the PDF is finished into
    // bytes, before bytes is returned.
    QPdfWriter pdf(&buffer);
    // Zero margins put (0, 0) at the page's corner, as PaintReport expects; the 15 mm margins are
    // kept by kLeft and kRight.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setResolution(1200);
    pdf.setTitle(Ui::tr("Orvane レポート"));
    pdf.setCreator(QStringLiteral("Orvane"));
    QPainter painter(&pdf);
    // 1200 / 254 ≈ 4.72 device dots per unit, so kRight, 1950, lands near dot 9213.
    const double scale = pdf.resolution() / 254.0;  // device pixels per 0.1 mm
    painter.scale(scale, scale);
    PaintReport(painter, content);
  }
  return bytes;
}

}  // namespace orvane
