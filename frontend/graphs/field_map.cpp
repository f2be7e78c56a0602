/*
 * Draws the field's false-colour image, its axes, its legend and its profiles for Form1 and the
 * live window, with cell positions from the shared field geometry rather than fixed numbers. The
 * axes come from one table, either as named line controls over a surface or painted on a canvas.
 * Legend labels are made once by AddFieldLegendLabels and rewritten by LabelFieldLegend, which
 * finds them by object name, so the second must follow the first. Images can be greyed and scaled
 * by an absolute unit, and the profile axes can carry value numbers in either scale.
 */
#include "field_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "absolute_kerma.h"
#include "controls.h"
#include "field_scale.h"
#include "layout_font.h"

namespace orvane {

using namespace toolkit;

namespace {

const QColor kGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);

QColor Greyed(const QColor& colour) {
  // qGray runs 0..255; halving it and adding 128 keeps greys light: white stays 255 and pure red
  // (qGray 87) becomes 171.
  const int grey = 128 + qGray(colour.rgb()) / 2;
  return QColor(grey, grey, grey);
}

}  // namespace

QColor FieldScaleColour(double value) {
  const int level = FieldScaleLevel(value);
  return QColor(255, level, level);
}

namespace {

// One black line of the field image's axes, with the name of its line control on the screen.
struct AxisLine {
  const char* name;
  QPointF from;
  QPointF to;
};

constexpr double kCentreX = kFieldImageCentreX;
constexpr double kTickHalf = 10;
// Tick marks are 20 units long, crossing the X axis at `x` or the Y axis at `y`.
constexpr AxisLine XTick(const char* name, double x) { return {name, {x, -kTickHalf}, {x, kTickHalf}}; }
constexpr AxisLine YTick(const char* name, double y) {
  return {name, {kCentreX - kTickHalf, y}, {kCentreX + kTickHalf, y}};
}

// The axes through the beam centre, clear of its yellow mark, then the ticks every 5 cm (100 units).
constexpr AxisLine kFieldAxisLines[] = {
    {"Line1", {-6, 0}, {kCentreX - 3, 0}},
    {"Line3", {kCentreX + 4, 0}, {610, 0}},
    {"Line4", {kCentreX, -4}, {kCentreX, -306}},
    {"Line2", {kCentreX, 3}, {kCentreX, 310}},
    XTick("Line13", 0),
    XTick("Line12", 100),
    XTick("Line11", 200),
    XTick("Line14", 400),
    XTick("Line15", 500),
    XTick("Line16", 600),
    YTick("Line7", -300),
    YTick("Line6", -200),
    YTick("Line5", -100),
    YTick("Line8", 100),
    YTick("Line9", 200),
    YTick("Line10", 300),
};

}  // namespace

void AddFieldAxes(DrawingSurface* image) {
  // Each line keeps its control name so it can be found on the surface later.
  for (const AxisLine& line : kFieldAxisLines) image->AddLine(line.name, line.from, line.to, kBlack);
}

void DrawFieldAxes(Canvas& image) {
  for (const AxisLine& line : kFieldAxisLines) image.Line(line.from, line.to, kBlack);
}

void DrawFieldImage(Canvas& image, const FieldGridOf<double>& grid, bool greyed, double unit) {
  for (int row = 1; row <= kGridY; ++row) {
    for (int column = 1; column <= kGridX; ++column) {
      // The default unit of 1 leaves a relative grid as it is; an absolute grid divided by its
      // centre value becomes relative, so the same colour scale applies.
      const QColor scale = FieldScaleColour(grid[column][row] / unit);
      const QColor colour = greyed ? Greyed(scale) : scale;
      // Cell edges lie half a cell either side of the column centre; the outer edge of a row is
      // given and the inner one is a cell nearer the axis.
      const double half = kUnitsPerCell / 2.0;
      const double left = FieldColumnCentreX(column) - half;
      const double right = FieldColumnCentreX(column) + half;
      const double outer = FieldRowOuterY(row);
      const double inner = outer - kUnitsPerCell;
      image.FilledBox({left, inner}, {right, outer}, colour);
      // The same cell mirrored across the X axis.
      image.FilledBox({left, -inner}, {right, -outer}, colour);
    }
  }
  // The centre mark greys with the rest so a stale picture shows no bright yellow.
  image.FilledBox({298, -2}, {302, 2}, greyed ? Greyed(kYellow) : kYellow);  // the beam centre
}

// Legend height k (0..255) stands for the relative value (k + 357) / 510: 0.70 at the bottom,
// 1.00 at the yellow mark (k = 153), 1.20 at the top; ticks every 0.05 beside the per-cent labels.
void PaintFieldLegend(Canvas& legend) {
  // Unlike the other routines this one clears first, since the legend is redrawn whole.
  legend.Clear();
  for (int k = 0; k <= 255; ++k) legend.Line({0, double(k)}, {5, double(k)}, QColor(255, 255 - k, 255 - k));
  for (int tick = 0; tick <= 10; ++tick) legend.Line({4, 25.5 * tick}, {6, 25.5 * tick});
  legend.Line({0, 153}, {5, 153}, kYellow);
}

namespace {

// Eleven per-cent marks inside the legend, 285 twips high, 240 wide for two digits, 360 for three.
struct LegendMark {
  const char* name;
  const char* caption;
  int left;  // twips
  int top;
};
// One label per 5 per cent, tops and lefts in twips; the two-digit captions sit further right.
constexpr LegendMark kLegendMarks[] = {
    {"Label10", "120", 600, -15},  {"Label11", "115", 600, 360}, {"Label14", "110", 600, 720},
    {"Label15", "105", 600, 1080}, {"Label9", "100", 600, 1440}, {"Label16", "95", 720, 1875},
    {"Label17", "90", 720, 2280},  {"Label18", "85", 720, 2640}, {"Label19", "80", 720, 3000},
    {"Label20", "75", 720, 3360},  {"Label12", "70", 720, 3720},
};
constexpr int kAbsoluteMarkLeft = 570;  // twips: room for "10.2" beside the colour bar

}  // namespace

void AddFieldLegendLabels(DrawingSurface* legend) {
  const QFont font = LayoutFont("Times New Roman", 12);
  LabelLook look;
  look.fits = true;
  look.clear = true;
  look.font = font;
  look.hasFont = true;
  for (const LegendMark& m : kLegendMarks) {
    // Three-character captions such as "120" get 360 twips, two-character ones such as "95" get
    // 240.
    const int width = std::char_traits<char>::length(m.caption) == 3 ? 360 : 240;
    // The mark's name is what LabelFieldLegend later looks the label up by.
    new Label(legend, m.name, QString::fromLatin1(m.caption), {m.left, m.top, width, 285}, look);
  }
}

void LabelFieldLegend(DrawingSurface* legend, double unit) {
  for (const LegendMark& m : kLegendMarks) {
    // Only this file makes the marks, all of them toolkit labels.
    auto* label = static_cast<Label*>(legend->findChild<QLabel*>(QString::fromLatin1(m.name)));
    // A mark not on the surface, as before AddFieldLegendLabels has run, is skipped.
    if (!label) continue;
    // The caption doubles as the percentage: "95" gives 95.
    const double percent = std::atoi(m.caption);
    // With a unit of 2.0, the "95" mark shows ScaleNumberText(1.9); with no unit it shows its
    // caption again.
    label->SetCaption(unit > 0 ? QString::fromStdString(ScaleNumberText(unit * percent / 100.0))
                               : QString::fromLatin1(m.caption));
    // Absolute numbers all move to the same left edge; per-cent captions return to their own.
    label->move(TwipsToPixels(unit > 0 ? kAbsoluteMarkLeft : m.left), TwipsToPixels(m.top));
  }
}

void DrawProfileAxes(Canvas& profile, bool numbered, double unit) {
  profile.SetPenWidth(1);
  for (int x = 20; x <= 580; x += 20) profile.Line({double(x), 0}, {double(x), kProfileTopUnits}, kGrey);
  for (int y = 10; y <= 110; y += 10) profile.Line({0, double(y)}, {600, double(y)}, kGrey);
  profile.SetPenWidth(2);
  DrawProfileCentreLine(profile);
  profile.Line({0, 100}, {600, 100});
  profile.Box({0, 0}, {kFieldImageRight, kProfileTopUnits});
  profile.Text({78, -1}, QStringLiteral("\u221210 cm"));  // 20 units per cm from the centre at 300
  profile.Text({295, -1}, QStringLiteral("0"));
  profile.Text({478, -1}, QStringLiteral("+10 cm"));
  if (!numbered) return;
  // Levels 0, 20 .. 120 for 0, 0.2 .. 1.2; with a unit of 5 the 0.4 level is labelled
  // ScaleNumberText(2.0), and zero is always written "0".
  for (int tenths = 0; tenths <= 12; tenths += 2) {
    const double level = 10.0 * tenths;  // 100 units per 1.0
    const QString text = tenths == 0 ? QStringLiteral("0")
                         : unit > 0  ? QString::fromStdString(ScaleNumberText(unit * tenths / 10.0))
                                     : QString::number(tenths / 10.0, 'f', 1);
    // Four units right of kNumberedProfileLeft and five above the grid line, so the number sits
    // beside the line.
    profile.Text({kNumberedProfileLeft + 4, level + 5}, text);
  }
}

void DrawProfileCentreLine(Canvas& profile) {
  profile.Line({kFieldImageCentreX, 0}, {kFieldImageCentreX, kProfileTopUnits});
}

void DrawProfileCurve(Canvas& profile, const double* values, const QColor& colour) {
  // The point at x = 0 holding the first value gives the first LineOnward its start.
  profile.Point({0, 100.0 * values[1]}, colour);
  for (int column = 1; column <= kGridX; ++column)
    profile.LineOnward({FieldColumnCentreX(column), 100.0 * values[column]}, colour);
}

void AlongProfile(const FieldGridOf<double>& grid, double (&values)[kGridX + 1]) {
  // Index 0 is zeroed though it is never drawn.
  values[0] = 0;
  for (int column = 1; column <= kGridX; ++column) values[column] = grid[column][1];
}

void AcrossProfile(const FieldGridOf<double>& grid, double (&values)[kGridX + 1]) {
  values[0] = 0;
  // Index k reads the centre column at row |k - kCentreColumn| + 1: k = kCentreColumn gives row 1,
  // its neighbours on both sides give row 2, so the profile is the centre column mirrored about X
  // = 0.
  for (int k = 1; k <= kGridX; ++k) values[k] = grid[kCentreColumn][std::abs(k - kCentreColumn) + 1];
}

}  // namespace orvane
