#include "live_window.h"

#include <QSignalBlocker>
#include <cmath>
#include <exception>

#include "condition_texts.h"
#include "field_map.h"
#include "layout_font.h"
#include "number_text.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

const QColor kRed(255, 0, 0);
const QColor kPinnedGrey(150, 150, 150);
constexpr float kImageRight = 600;  // column 151
constexpr float kImageHalf = 304;   // rows 1..76 on either side of the X axis
constexpr int kCathodeEdge = 1;     // X = -15 cm
constexpr int kAnodeEdge = kGridX;  // X = +15 cm

const char* const kReadoutNames[] = {"Photon Fluence", "Energy Fluence", "Air Kerma", "HVL Al"};

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString ConditionsText(const LiveConditions& c) {
  return Text(FormatShortest(c.kv) + " kV, " + FormatShortest(c.angleDegrees) + " deg, " +
              FormatShortest(c.inherentMm) + " + " + FormatShortest(c.addedAlMm) + " mm Al, " +
              FormatShortest(c.addedCuMm) + " mm Cu");
}

}  // namespace

LiveWindow::LiveWindow() : display_(std::make_unique<FieldGridOf<double>>()) {
  setObjectName(QStringLiteral("LiveWindow"));
  toolkit::SetWindowTitle(this, Ui::Ja("照射野内分布（ライブ）"));
  setWindowFlags(Qt::Window);
  BuildLayout();
  ConnectControls();
  DrawProfiles();
}

LiveWindow::~LiveWindow() = default;

void LiveWindow::ConnectControls() {
  for (int n = 0; n < 5; ++n) {
    connect(Slider[n], &QSlider::valueChanged, this, [this, n](int position) { SliderMoved(n, position); });
    connect(Box[n], &QDoubleSpinBox::valueChanged, this, [this, n](double value) { BoxChanged(n, value); });
  }
  connect(Quantity, &QComboBox::currentIndexChanged, this, &LiveWindow::Repaint);
  connect(&thread_, &LiveFieldThread::FieldReady, this, &LiveWindow::ShowField, Qt::QueuedConnection);
  connect(&thread_, &LiveFieldThread::FieldRefused, this, &LiveWindow::ShowRefusal, Qt::QueuedConnection);
  connect(Map, &DrawingSurface::MouseMove, this, &LiveWindow::MapMouseMove);
  connect(Pin, &QPushButton::clicked, this, &LiveWindow::PinClick);
  connect(Unpin, &QPushButton::clicked, this, &LiveWindow::UnpinClick);
  connect(ToForm2, &QPushButton::clicked, this, &LiveWindow::ToForm2Click);
}

void LiveWindow::LoadTables() {
  auto tables = std::make_shared<LiveTables>();
  try {
    tables->engine = ReadAttenuationTableFixed(kAttenuationTableFile);
    ReadAttenuationTable(tables->model);
  } catch (const std::exception& error) {
    Reason->setText(
        Ui::tr("減弱係数の表を読めませんでした: %1").arg(QString::fromUtf8(error.what())));
    return;
  }
  tables_ = std::move(tables);
  thread_.SetTables(tables_);
}

void LiveWindow::Open(ConditionBoxes& form2) {
  form2_ = &form2;
  if (!tables_) LoadTables();
  ConditionTexts texts(form2.Text(kVoltageBox), form2.Text(kAngleBox), form2.Text(kInherentBox),
                       form2.Text(kAddedAlBox), form2.Text(kAddedCuBox));
  ClampConditions(texts);
  const int boxOf[5] = {kVoltageBox, kAngleBox, kInherentBox, kAddedAlBox, kAddedCuBox};
  for (int n = 0; n < 5; ++n) {
    const QSignalBlocker blockBox(Box[n]);
    const QSignalBlocker blockSlider(Slider[n]);
    Box[n]->setValue(ReadLeadingNumber(texts.Text(boxOf[n])));
    Slider[n]->setValue(static_cast<int>(std::lround(Box[n]->value() / LiveSliderStep(n))));
  }
  show();
  raise();
  activateWindow();
  Request();
}

LiveConditions LiveWindow::Conditions() const {
  return {Box[0]->value(), Box[1]->value(), Box[2]->value(), Box[3]->value(), Box[4]->value()};
}

// The slider moves in coarser steps than the box; the box takes its value and asks for the field.
void LiveWindow::SliderMoved(int control, int position) {
  Box[control]->setValue(position * LiveSliderStep(control));
}

void LiveWindow::BoxChanged(int control, double value) {
  const QSignalBlocker block(Slider[control]);
  Slider[control]->setValue(static_cast<int>(std::lround(value / LiveSliderStep(control))));
  Request();
}

void LiveWindow::Request() {
  if (!tables_) return;
  thread_.Render(Conditions(), ++requested_);
}

// Only a field newer than the one on screen is painted.
void LiveWindow::ShowField(std::shared_ptr<const LiveField> field) {
  if (!field || field->serial <= shownSerial_) return;
  shown_ = std::move(field);
  shownSerial_ = shown_->serial;
  greyed_ = false;
  Reason->clear();
  Repaint();
  emit MapShown(shownSerial_);
}

// The last good map stays, greyed, with the reason in one line; nothing interrupts the hand.
void LiveWindow::ShowRefusal(int serial, const QString& reason) {
  if (serial <= shownSerial_) return;
  shownSerial_ = serial;
  greyed_ = true;
  QString line = reason;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  line.remove(QStringLiteral("B2F.dat: "));  // the window writes no file: the engine's names say nothing here
  line.remove(QStringLiteral("B_SPCTL.dat: "));
  line.remove(QStringLiteral(" Nothing was written."));
  line.remove(QStringLiteral("何も書き込んでいません。"));
  Reason->setText(Ui::tr("%1 では計算できません: %2").arg(ConditionsText(Conditions()), line));
  Repaint();
  emit MapShown(serial);
}

double LiveWindow::DisplayValue(double relative) const {
  if (Quantity->currentIndex() == kLiveHvl && shown_)
    return relative * shown_->axisHvlCm * kMmPerCm;  // mm Al
  return 100.0 * relative;                           // per cent
}

void LiveWindow::Repaint() {
  if (!shown_) return;
  const int block = Quantity->currentIndex();
  const FieldGridOf<float>& grid = shown_->result.grid[block];
  FieldGridOf<double>& display = *display_;
  for (int column = 1; column <= kGridX; ++column)
    for (int row = 1; row <= kGridY; ++row) display[column][row] = grid[column][row];
  DrawFieldImage(*Map, display, greyed_);
  DrawProfiles();
  ShowFigures();
}

void LiveWindow::DrawProfiles() {
  DrawingSurface* const surfaces[2] = {AlongProfile, AcrossProfile};
  for (int s = 0; s < 2; ++s) {
    DrawingSurface& profile = *surfaces[s];
    profile.Clear();
    DrawProfileAxes(profile);
    double values[kGridX + 1];
    for (size_t p = 0; p < pinned_.size(); ++p) {
      const PinnedProfiles& pin = pinned_[p];
      DrawProfileCurve(profile, s == 0 ? pin.along : pin.across, kPinnedGrey);
      profile.SetForeColor(kPinnedGrey);
      profile.Text({8, 24.0 + 8.0 * static_cast<double>(pinned_.size() - 1 - p)},
                   QStringLiteral("%1: %2").arg(QString::fromLatin1(kReadoutNames[pin.quantity]),
                                                ConditionsText(pin.conditions)));
      profile.SetForeColor(kTextColor);
    }
    if (shown_) {
      if (s == 0)
        orvane::AlongProfile(*display_, values);
      else
        orvane::AcrossProfile(*display_, values);
      DrawProfileCurve(profile, values, greyed_ ? kPinnedGrey : kRed);
    }
    profile.Line({300, 0}, {300, 120});  // the centre line over the curves
  }
}

void LiveWindow::ShowFigures() {
  const FieldGridOf<double>& grid = *display_;
  const bool hvl = Quantity->currentIndex() == kLiveHvl;
  const char* unit = hvl ? " mm Al" : " %";
  const char* pattern = hvl ? "##0.000" : "##0.0";
  const double cathode = grid[kCathodeEdge][1], anode = grid[kAnodeEdge][1];
  Figures->setText(
      QStringLiteral(
          "Beam-axis HVL: %1 mm Al\n%2 at x = -15 cm: %3%4,  at x = +15 cm: %5%4\nratio (+15)/(-15): %6")
          .arg(Text(FormatPattern(shown_->axisHvlCm * kMmPerCm, "0.000")),
               QString::fromLatin1(kReadoutNames[Quantity->currentIndex()]),
               Text(FormatPattern(DisplayValue(cathode), pattern)), QString::fromLatin1(unit),
               Text(FormatPattern(DisplayValue(anode), pattern)),
               Text(FormatPattern(anode / cathode, "0.000"))));
}

// x and y of the pointer in mm from the beam centre (anode side and the upper half positive), and
// the value of the cell drawn under it.
void LiveWindow::MapMouseMove(float x, float y) {
  if (!shown_ || x < 0 || x >= kImageRight + 2 || y <= -kImageHalf || y >= kImageHalf) {
    Readout->clear();
    return;
  }
  const int column = FieldColumnAt(x);
  const int row = FieldRowAt(y);
  const bool hvl = Quantity->currentIndex() == kLiveHvl;
  Readout->setText(
      QStringLiteral("x = %1 mm,  y = %2 mm,  %3 = %4%5")
          .arg(Text(FormatPattern(x / 2.0 - 150.0, "###0")), Text(FormatPattern(-y / 2.0, "###0")),
               QString::fromLatin1(kReadoutNames[Quantity->currentIndex()]),
               Text(FormatPattern(DisplayValue((*display_)[column][row]), hvl ? "##0.000" : "##0.0")),
               hvl ? QStringLiteral(" mm") : QStringLiteral(" %")));
}

void LiveWindow::PinClick() {
  if (!shown_) return;
  PinnedProfiles pin;
  pin.conditions = shown_->conditions;
  pin.quantity = Quantity->currentIndex();
  orvane::AlongProfile(*display_, pin.along);
  orvane::AcrossProfile(*display_, pin.across);
  pinned_.push_back(pin);
  DrawProfiles();
}

void LiveWindow::UnpinClick() {
  pinned_.clear();
  DrawProfiles();
}

void LiveWindow::ToForm2Click() {
  if (!form2_) return;
  const LiveConditions c = Conditions();
  form2_->SetText(kVoltageBox, FormatShortest(c.kv));
  form2_->SetText(kAngleBox, FormatShortest(c.angleDegrees));
  form2_->SetText(kInherentBox, FormatShortest(c.inherentMm));
  form2_->SetText(kAddedAlBox, FormatShortest(c.addedAlMm));
  form2_->SetText(kAddedCuBox, FormatShortest(c.addedCuMm));
}

}  // namespace orvane
