#include "report.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>

#include "beam_axis_graph.h"
#include "field_map.h"
#include "installed_manual.h"
#include "language.h"
#include "layout_font.h"
#include "number_text.h"
#include "orvane_version.h"
#include "page_canvas.h"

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

constexpr Bilingual kQuantityTitles[4] = {{"", ""},
                                          {"相対エネルギーフルエンス", "Relative energy fluence"},
                                          {"相対空気カーマ", "Relative air kerma"},
                                          {"相対アルミニウム半価層", "Relative aluminium half-value layer"}};

QFont PageFont(double pointSize, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(static_cast<int>(std::lround(pointSize * 254.0 / 72.0)));  // points to 0.1 mm
  font.setBold(bold);
  return font;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A text of the page in the language Orvane speaks, with {1}, {2}, ... filled in.
QString T(const Bilingual& text, std::initializer_list<std::string_view> arguments = {}) {
  return Q(Text(text, arguments));
}

void TextAt(QPainter& painter, double x, double y, const QString& text, const QFont& font,
            const QColor& colour = Qt::black) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QRectF(x, y, 3000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void Frame(QPainter& painter, const QRectF& box) {
  painter.setPen(QPen(QColor(128, 128, 128), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
}

void PaintHeader(QPainter& painter, const ReportContent& c) {
  TextAt(painter, kLeft, 130,
         T({"Orvane レポート: X 線照射野の線量と線質",
            "Orvane report: dose and beam quality across the X-ray field"}),
         PageFont(16, true));
  TextAt(painter, kLeft, 220, T({"日付: {1}", "Date: {1}"}, {c.date.toString(Qt::ISODate).toStdString()}),
         PageFont(10));
  TextAt(painter, kLeft, 270, T({"条件: {1}", "Conditions: {1}"}, {ConditionsText(c.run->conditions)}),
         PageFont(10));
  TextAt(
      painter, kLeft, 320,
      T({"ビーム軸の半価層: {1} mm Al", "Beam-axis HVL: {1} mm Al"}, {FormatShortest(c.run->axis.axisHvlMm)}),
      PageFont(10, true));
}

// The false-colour map with the axes and ticks of Form1's image, the legend and its per-cent marks.
void PaintMap(QPainter& painter, const ReportContent& c) {
  const int block = static_cast<int>(c.quantity);
  TextAt(painter, kLeft, 400,
         T({"100 cm での 30 x 30 cm の照射野の{1}（1.0 = 照射野の中心）",
            "{1} over the 30 x 30 cm field at 100 cm (1.0 = beam centre)"},
           {Text(kQuantityTitles[block])}),
         PageFont(10, true));
  const QRectF image(kLeft, 460, kImagePixels * kPixel, kImagePixels * kPixel);
  const QFont times = toolkit::LayoutFont("Times New Roman", 14.25);
  {
    PageCanvas map(painter, image, kImageFrame, kImagePixels, times, QColor(224, 224, 224));
    map.Clear();
    DrawFieldImage(map, c.run->result.grid[block]);
    const QColor black(0, 0, 0);
    map.Line({-6, 0}, {297, 0}, black);
    map.Line({304, 0}, {610, 0}, black);
    map.Line({300, -4}, {300, -306}, black);
    map.Line({300, 3}, {300, 310}, black);
    for (double x : {0, 100, 200, 400, 500, 600}) map.Line({x, -10}, {x, 10}, black);
    for (double y : {-300, -200, -100, 100, 200, 300}) map.Line({290, y}, {310, y}, black);
  }
  Frame(painter, image);
  TextAt(painter, kLeft, image.bottom() + 10, T({"陰極側  X = -15 cm", "cathode side  X = -15 cm"}),
         PageFont(8));
  TextAt(painter, image.right() - 300, image.bottom() + 10,
         T({"X = +15 cm  陽極側", "X = +15 cm  anode side"}), PageFont(8));

  const QRectF legend(image.right() + 30, image.top(), kLegendWide * kPixel, kLegendHigh * kPixel);
  {
    PageCanvas scale(painter, legend, kLegendFrame, kLegendWide, times, Qt::white);
    PaintFieldLegend(scale);
  }
  Frame(painter, legend);
  for (int mark = 0; mark <= 10; ++mark) {  // 120 % at the top down to 70 %, every 0.05
    const double level = 255 - 25.5 * mark;
    const double y = legend.top() + (262 - level) / 269 * legend.height() - 25;
    TextAt(painter, legend.left() + 0.62 * legend.width(), y, QString::number(120 - 5 * mark), PageFont(7));
  }
  TextAt(painter, legend.left() + 0.62 * legend.width(), legend.bottom() + 5, QStringLiteral("%"),
         PageFont(7));
}

void PaintHeelTable(QPainter& painter, const ReportContent& c) {
  const HeelFigures f = ComputeHeelFigures(*c.run);
  const double x0 = kColumn + 130, x1 = x0 + 160, x2 = x0 + 450;
  double y = 460;
  TextAt(painter, x0, y,
         T({"陽極-陰極軸に沿ったヒール効果（Y = 0）", "Heel effect along the anode-cathode axis (Y = 0)"}),
         PageFont(10, true));
  y += 70;
  const QFont font = PageFont(9);
  TextAt(painter, x0, y, QStringLiteral("X (cm)"), PageFont(9, true));
  TextAt(painter, x1, y, T({"相対空気カーマ", "air kerma (rel.)"}), PageFont(9, true));
  TextAt(painter, x2, y, T({"半価層（mm Al）", "HVL (mm Al)"}), PageFont(9, true));
  for (int k = 0; k < HeelFigures::kPoints; ++k) {
    y += 48;
    TextAt(painter, x0, y, QString::number(f.xCm[k]), font);
    TextAt(painter, x1, y, Q(FormatPattern(f.airKerma[k], "0.000")), font);
    TextAt(painter, x2, y, Q(FormatPattern(f.hvlMm[k], "0.000")), font);
  }
  y += 90;
  TextAt(painter, x0, y, T({"照射野内の最小と最大", "Smallest and largest over the field"}),
         PageFont(10, true));
  struct Line {
    Bilingual what;
    const FieldExtreme* e;
    bool hvl;
  };
  const Line lines[] = {{{"空気カーマ 最小", "air kerma min"}, &f.airKermaMin, false},
                        {{"空気カーマ 最大", "air kerma max"}, &f.airKermaMax, false},
                        {{"半価層 最小", "HVL min"}, &f.hvlMin, true},
                        {{"半価層 最大", "HVL max"}, &f.hvlMax, true}};
  for (const Line& l : lines) {
    y += 48;
    const QString value = l.hvl ? Q(FormatPattern(l.e->value, "0.000")) + QStringLiteral(" mm Al")
                                : Q(FormatPattern(l.e->value, "0.000"));
    const QString across = l.e->yMm == 0 ? QStringLiteral("0") : QStringLiteral("\u00b1%1").arg(l.e->yMm);
    TextAt(painter, x0, y,
           T({"{1} {2}（X = {3} mm, Y = {4} mm）", "{1} {2} at X = {3} mm, Y = {4} mm"},
             {Text(l.what), value.toStdString(), std::to_string(l.e->xMm), across.toStdString()}),
           font);
  }
}

// Below the heel-effect table: the output at 100 cm for the run's conditions and the calibration it
// comes from; without a calibration nothing absolute, only that there is none. Lines wrap within the
// column.
void PaintTubeOutput(QPainter& painter, const ReportContent& c) {
  const double x0 = kColumn + 130;
  TextAt(painter, x0, 1220, T({"管球出力", "Tube output"}), PageFont(10, true));
  QRectF free(x0, 1290, kRight - x0, 1480 - 1290);
  const auto paragraph = [&painter, &free](const QString& text, bool bold) {
    painter.setFont(PageFont(9, bold));
    painter.setPen(Qt::black);
    QRectF used;
    painter.drawText(free, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    free.setTop(used.bottom() + 10);
  };
  if (!c.output) {
    paragraph(T({"校正なし: 図と表の値はすべてビーム中心に対する相対値です。",
                 "Not calibrated: every figure is relative to the beam centre."}),
              false);
    return;
  }
  const std::string value = FormatPattern(c.output->beamAxisUGyPerMas, "0.00");
  paragraph(c.output->Typical()
                ? T({"ビーム軸上 100 cm で {1} µGy/mAs（代表値、実測ではありません）",
                     "{1} µGy/mAs at 100 cm on the beam axis (typical, not measured)"},
                    {value})
                : T({"ビーム軸上 100 cm で {1} µGy/mAs", "{1} µGy/mAs at 100 cm on the beam axis"}, {value}),
            true);
  paragraph(T({"校正: {1}", "Calibration: {1}"}, {c.output->calibration}), false);
}

void PaintProfiles(QPainter& painter, const ReportContent& c) {
  const QFont graphFont = toolkit::LayoutFont("Times New Roman", 15.75);
  const UserFrame frame{kNumberedProfileLeft, 123, 607 - kNumberedProfileLeft, -133};  // room for the values
  const int pixels = static_cast<int>(frame.width);  // one unit a pixel, as on Form1's profile
  const double wide = 840;
  const double high = wide * kProfileHigh / pixels;
  struct Profile {
    Bilingual title;
    int block;
    double left;
  };
  const Profile profiles[] = {
      {{"陽極-陰極軸上の空気カーマ（1.0 = 照射野の中心）",
        "Air kerma on the anode-cathode axis (1.0 = beam centre)"},
       2,
       kLeft},
      {{"陽極-陰極軸上の半価層（1.0 = 照射野の中心）", "HVL on the anode-cathode axis (1.0 = beam centre)"},
       3,
       kColumn}};
  for (const Profile& p : profiles) {
    TextAt(painter, p.left, 1500, T(p.title), PageFont(9, true));
    const QRectF box(p.left, 1550, wide, high);
    {
      PageCanvas canvas(painter, box, frame, pixels, graphFont, Qt::white);
      canvas.Clear();
      DrawProfileAxes(canvas, true);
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
         T({"ビーム軸のピークに対する光子フルエンス: ビーム軸（赤）、クリックした点（青。紫は別の条件）",
            "Photon fluence relative to the beam-axis peak: beam axis (red), clicked points (blue; "
            "violet: other conditions)"}),
         PageFont(9, true));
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
  TextAt(painter, left, y, T({"グラフの点のスペクトル:", "Point spectra on the graph:"}), PageFont(9, true));
  if (c.points->empty()) TextAt(painter, left, y + 48, T({"なし", "none"}), PageFont(9));
  constexpr double kLastLine = 2640;  // above the footer
  for (size_t p = 0; p < c.points->size(); ++p) {
    const PointSpectrum& point = (*c.points)[p];
    const bool same = SameRunConditions(point.conditions, c.run->conditions);
    y += 48;
    if (y + (same ? 0 : 48) > kLastLine) {
      TextAt(painter, left, y, T({"ほかに {1} 点", "and {1} more"}, {std::to_string(c.points->size() - p)}),
             PageFont(9));
      break;
    }
    const QString where = QStringLiteral("X = %1 mm, Y = %2 mm")
                              .arg(Q(FormatShortest(point.xMm)), Q(FormatShortest(point.yMm)));
    if (same) {
      TextAt(painter, left, y, where, PageFont(9));
      continue;
    }
    const QColor violet(160, 0, 200);
    TextAt(painter, left, y, where + T({"（紫）、別の条件:", " (violet), other conditions:"}), PageFont(9),
           violet);
    y += 48;
    TextAt(painter, left + 40, y, Q(ShortConditionsText(point.conditions)), PageFont(9), violet);
  }
}

void PaintFooter(QPainter& painter) {
  painter.setPen(QPen(QColor(128, 128, 128), 2));
  painter.drawLine(QPointF(kLeft, 2700), QPointF(kRight, 2700));
  const Bilingual lines[] = {
      {"モデル: Tucker ら (1991) のタングステンターゲットの半経験的な制動放射と K "
       "線。ターゲット内の電子の深さは直線で、",
       "Model: Tucker et al. (1991) semi-empirical bremsstrahlung and K lines of a tungsten target, "
       "straight-line"},
      {"各点への経路に沿ったろ過。アルミニウムの半価層は空気カーマから求めています。",
       "electron depths in the target, filtration along the path to each point; HVL in aluminium from air "
       "kerma."},
      {"どこまで信頼できるか（SpekPy 2.5.3 との比較）: {1}",
       "How far it can be trusted, compared with SpekPy 2.5.3: {1}"}};
  const std::string page = toolkit::ValidationPagePath().toStdString();
  double y = 2720;
  for (const Bilingual& line : lines) {
    TextAt(painter, kLeft, y, T(line, {page}), PageFont(8));
    y += 45;
  }
  TextAt(painter, kLeft, y, QStringLiteral("Orvane %1").arg(QLatin1String(kVersion)), PageFont(8));
}

}  // namespace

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
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setResolution(1200);
    pdf.setTitle(T({"Orvane レポート", "Orvane report"}));
    pdf.setCreator(QStringLiteral("Orvane"));
    QPainter painter(&pdf);
    const double scale = pdf.resolution() / 254.0;  // device pixels per 0.1 mm
    painter.scale(scale, scale);
    PaintReport(painter, content);
  }
  return bytes;
}

}  // namespace orvane
