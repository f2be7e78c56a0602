// Controls of the live window: the condition rows and the quantity on the right above the figures
// and the two profiles; the map with its legend on the left, the read-out and the reason under it.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

#include "field_map.h"
#include "layout_font.h"
#include "live_window.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kMapBackground(224, 224, 224);

// A thickness box takes up to this; its slider's range grows to a thickness typed beyond its own.
constexpr double kThickestMm = 100;

struct ControlRange {
  const char* name;     // objectName suffix
  const char* caption;  // Japanese caption, then the unit
  const char* unit;
  int conditionBox;  // the conditions form's box of the same condition
  double low, high;  // box range
  double sliderHigh;
  int decimals;  // box steps 10^-decimals
  double sliderStep;
};
// clang-format off
constexpr ControlRange kRanges[5] = {
    {"Voltage",  Ui::Ja("Ｘ線管電圧"),       "kV",       kVoltageBox,  kVoltageRangeKv.low,    kVoltageRangeKv.high,    kVoltageRangeKv.high,    1, 1.0},
    {"Angle",    Ui::Ja("ターゲット角度"),   "deg.",     kAngleBox,    kAngleRangeDegrees.low, kAngleRangeDegrees.high, kAngleRangeDegrees.high, 1, 0.1},
    {"Inherent", Ui::Ja("固有ろ過（AL当量）"), "mmAl eq.", kInherentBox, 0, kThickestMm, 5,  2, 0.1},
    {"AddedAl",  Ui::Ja("アルミ付加フィルタ"), "mm",       kAddedAlBox,  0, kThickestMm, 10, 2, 0.1},
    {"AddedCu",  Ui::Ja("銅付加フィルタ"),     "mm",       kAddedCuBox,  0, kThickestMm, 2,  2, 0.01},
};
// clang-format on

// A surface at its laid-out size; one that scales follows the window down to `smallest` pixels.
DrawingSurface* AddSurface(QWidget* parent, const char* name, const Twips& size, const UserFrame& frame,
                           const QColor& background, const QFont& font, int smallest = 0) {
  auto* surface = new DrawingSurface(parent, name, size, frame, background, font);
  if (smallest > 0)
    surface->SetScalesToFit(smallest);
  else
    surface->setFixedSize(surface->size());
  return surface;
}

// A label for texts the window makes itself.
QLabel* AddLabel(QWidget* window, const QFont& font) {
  auto* label = new QLabel(window);
  label->setFont(font);
  return label;
}

QLabel* AddCaption(QWidget* window, const QString& japanese, const QFont& font) {
  QLabel* label = AddLabel(window, font);
  toolkit::SetCaption(label, japanese);
  return label;
}

}  // namespace

double LiveSliderStep(int control) { return kRanges[control].sliderStep; }

void LiveWindow::BuildLayout() {
  const QFont japanese = LayoutFont("HG丸ｺﾞｼｯｸM-PRO", 10.5);
  const QFont times = LayoutFont("Times New Roman", 11.25);
  const QFont graphFont = LayoutFont("Times New Roman", 10.5);
  setFont(times);

  auto* mapColumn = new QVBoxLayout;
  auto* mapRow = new QHBoxLayout;
  Map = AddSurface(this, "LiveMap", {0, 0, 9255, 9255}, UserFrame{-6, -306, 613, 613}, kMapBackground, font(),
                   200);
  Legend = AddSurface(this, "LiveLegend", {0, 0, 1095, 4095}, UserFrame{0, 262, 10, -269}, kWhite, times);
  AddFieldAxes(Map);
  AddFieldLegendLabels(Legend);
  PaintFieldLegend(*Legend);
  auto* legendColumn = new QVBoxLayout;
  legendColumn->addWidget(Legend);
  LegendUnit = AddLabel(this, times);
  LegendUnit->setText(Ui::tr("%（半価層: 相対）"));
  LegendUnit->setObjectName(QStringLiteral("LegendUnit"));
  legendColumn->addWidget(LegendUnit);
  legendColumn->addStretch();
  mapRow->addWidget(AddCaption(this, Ui::Ja("陰極"), times), 0, Qt::AlignVCenter);
  mapRow->addWidget(Map);
  mapRow->addWidget(AddCaption(this, Ui::Ja("陽極"), times), 0, Qt::AlignVCenter);
  mapRow->addLayout(legendColumn);
  mapColumn->addLayout(mapRow);
  Readout = AddLabel(this, times);
  Readout->setObjectName(QStringLiteral("Readout"));
  Readout->setMinimumHeight(Readout->fontMetrics().height());
  Reason = AddLabel(this, times);
  Reason->setObjectName(QStringLiteral("Reason"));
  Reason->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
  Reason->setWordWrap(true);  // a long reason takes more lines, never the window's width
  Reason->setMinimumHeight(2 * Reason->fontMetrics().height());
  Reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  mapColumn->addWidget(Readout);
  mapColumn->addWidget(Reason);

  auto* controls = new QGridLayout;
  for (int n = 0; n < 5; ++n) {
    const ControlRange& r = kRanges[n];
    Slider[n] = new QSlider(Qt::Horizontal);
    Slider[n]->setObjectName(QStringLiteral("%1Slider").arg(QLatin1String(r.name)));
    Slider[n]->setRange(static_cast<int>(std::lround(r.low / r.sliderStep)),
                        static_cast<int>(std::lround(r.sliderHigh / r.sliderStep)));
    Slider[n]->setMinimumWidth(80);
    Box[n] = new LiveNumberBox(r.conditionBox, QString::fromUtf8(r.caption));
    Box[n]->setObjectName(QStringLiteral("%1Box").arg(QLatin1String(r.name)));
    Box[n]->setLocale(QLocale::c());  // the full stop, whatever the system's language
    Box[n]->setDecimals(r.decimals);
    Box[n]->setRange(r.low, r.high);
    Box[n]->setSingleStep(std::pow(10.0, -r.decimals));
    Box[n]->setFont(times);
    controls->addWidget(AddCaption(this, QString::fromUtf8(r.caption), japanese), n, 0);
    controls->addWidget(Slider[n], n, 1);
    controls->addWidget(Box[n], n, 2);
    controls->addWidget(AddCaption(this, QString::fromLatin1(r.unit), times), n, 3);
  }
  Quantity = new QComboBox(this);
  Quantity->setObjectName(QStringLiteral("Quantity"));
  Quantity->setFont(japanese);
  QStringList names;
  for (const char* name : kLiveQuantityNames) names << QString::fromUtf8(name);
  toolkit::SetItems(Quantity, names);
  Quantity->setCurrentIndex(kAirKermaBlock);
  controls->addWidget(AddCaption(this, Ui::Ja("分布表示項目"), japanese), 5, 0);
  controls->addWidget(Quantity, 5, 1, 1, 3);

  Figures = AddLabel(this, times);
  Figures->setObjectName(QStringLiteral("Figures"));
  Pin = new QPushButton(this);
  toolkit::SetCaption(Pin, Ui::Ja("ピン留め"));
  Pin->setObjectName(QStringLiteral("Pin"));
  Unpin = new QPushButton(this);
  toolkit::SetCaption(Unpin, Ui::Ja("ピン解除"));
  Unpin->setObjectName(QStringLiteral("Unpin"));
  ToForm2 = new QPushButton(this);
  toolkit::SetCaption(ToForm2, Ui::Ja("条件を Form2 へ"));
  ToForm2->setObjectName(QStringLiteral("ToForm2"));
  ToForm2->setFont(japanese);
  // The exposure for the incident air kerma; the note beside the boxes says what it leaves out.
  auto* exposure = new QHBoxLayout;
  auto addBox = [&](const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(times);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")));
    return box;
  };
  MasBox = addBox("MasBox", "10");
  FsdBox = addBox("FsdBox", "100");
  exposure->addWidget(MasBox);
  exposure->addWidget(AddCaption(this, QStringLiteral("mAs"), times));
  exposure->addSpacing(8);
  exposure->addWidget(AddCaption(this, Ui::Ja("焦点-表面間距離"), japanese));
  exposure->addWidget(FsdBox);
  exposure->addWidget(AddCaption(this, QStringLiteral("cm"), times));
  exposure->addSpacing(8);
  exposure->addWidget(AddCaption(this, Ui::Ja("（後方散乱なし）"), japanese));
  exposure->addStretch();
  Incident = AddLabel(this, times);
  Incident->setObjectName(QStringLiteral("Incident"));
  Incident->setWordWrap(true);
  Incident->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  Incident->setMinimumHeight(2 * Incident->fontMetrics().height());
  Incident->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Pin);
  buttons->addWidget(Unpin);
  buttons->addStretch();
  buttons->addWidget(ToForm2);

  const Twips profileSize{0, 0, 7200, 2400};  // low enough for the exposure rows on a 768-pixel screen
  // Room below the axis for its position labels at this height.
  const UserFrame profileFrame{kNumberedProfileLeft, 123, 607 - kNumberedProfileLeft, -141};
  AlongProfile = AddSurface(this, "AlongProfile", profileSize, profileFrame, kWhite, graphFont, 90);
  AcrossProfile = AddSurface(this, "AcrossProfile", profileSize, profileFrame, kWhite, graphFont, 90);

  auto* right = new QVBoxLayout;
  right->addLayout(controls);
  right->addWidget(Figures);
  right->addLayout(exposure);
  right->addWidget(Incident);
  right->addLayout(buttons);
  right->addWidget(
      AddCaption(this, Ui::Ja("陽極-陰極軸上のプロファイル（y = 0）: 左が陰極、右が陽極"), times));
  right->addWidget(AlongProfile, 1);
  right->addWidget(AddCaption(this, Ui::Ja("軸を横切るプロファイル（x = 0）"), times));
  right->addWidget(AcrossProfile, 1);

  auto* whole = new QHBoxLayout(this);
  whole->addLayout(mapColumn, 3);
  whole->addLayout(right, 2);
}

}  // namespace orvane
