#include "live_window.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <cmath>
#include <exception>

#include "absolute_kerma.h"
#include "beam_axis_summary.h"
#include "condition_texts.h"
#include "field_map.h"
#include "field_result.h"
#include "layout_font.h"
#include "model_choice.h"
#include "number_text.h"
#include "result_export.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

const QColor kRed(255, 0, 0);
const QColor kPinnedGrey(150, 150, 150);
constexpr int kCathodeEdge = 1;     // X = -15 cm
constexpr int kAnodeEdge = kGridX;  // X = +15 cm

// A quantity's name in the user's language.
QString QuantityName(int item) { return Ui::tr(kLiveQuantityNames[item]); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString ConditionsText(const LiveConditions& c) {
  return Text(FormatShortest(c.kv) + " kV, " + FormatShortest(c.angleDegrees) + " deg, " +
              FormatShortest(c.inherentMm) + " + " + FormatShortest(c.addedAlMm) + " mm Al, " +
              FormatShortest(c.addedCuMm) + " mm Cu, " + ModelLabel(c.model));
}

}  // namespace

LiveWindow::LiveWindow() : display_(std::make_unique<FieldGridOf<double>>()) {
  setObjectName(QStringLiteral("LiveWindow"));
  toolkit::SetWindowTitle(this, Ui::Ja("照射野内分布（ライブ）"));
  setWindowFlags(Qt::Window);
  BuildLayout();
  const LiveConditions defaults;
  const double values[5] = {defaults.kv, defaults.angleDegrees, defaults.inherentMm, defaults.addedAlMm,
                            defaults.addedCuMm};
  for (int n = 0; n < 5; ++n) {
    Box[n]->setValue(values[n]);
    FitSlider(n);
  }
  ConnectControls();
  DrawProfiles();
}

LiveWindow::~LiveWindow() = default;

void LiveWindow::ConnectControls() {
  for (int n = 0; n < 5; ++n) {
    connect(Slider[n], &QSlider::valueChanged, this, [this, n](int position) { SliderMoved(n, position); });
    connect(Box[n], &QDoubleSpinBox::valueChanged, this, [this, n](double value) { BoxChanged(n, value); });
    connect(Box[n], &LiveNumberBox::RefusalChanged, this, &LiveWindow::BoxRefusalChanged);
  }
  connect(Quantity, &QComboBox::currentIndexChanged, this, &LiveWindow::QuantityChanged);
  connect(MasBox, &QLineEdit::textChanged, this, &LiveWindow::ShowIncident);
  connect(FsdBox, &QLineEdit::textChanged, this, &LiveWindow::ShowIncident);
  connect(&thread_, &LiveFieldThread::FieldReady, this, &LiveWindow::ShowField, Qt::QueuedConnection);
  connect(&thread_, &LiveFieldThread::FieldRefused, this, &LiveWindow::ShowRefusal, Qt::QueuedConnection);
  connect(Map, &DrawingSurface::MouseMove, this, &LiveWindow::MapMouseMove);
  Map->installEventFilter(this);
  auto* close = new QAction(this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
  connect(Pin, &QPushButton::clicked, this, &LiveWindow::PinClick);
  connect(Unpin, &QPushButton::clicked, this, &LiveWindow::UnpinClick);
  connect(ToForm2, &QPushButton::clicked, this, &LiveWindow::ToForm2Click);
}

void LiveWindow::LoadTables() {
  auto tables = std::make_shared<LiveTables>();
  try {
    ReadConditionTables(*tables, kAttenuationTableFile);
  } catch (const std::exception& error) {
    Reason->setText(Ui::tr("減弱係数の表を読めませんでした: %1").arg(QString::fromUtf8(error.what())));
    return;
  }
  tables_ = std::move(tables);
  thread_.SetTables(tables_);
}

void LiveWindow::Open(ConditionBoxes& form2) {
  form2_ = &form2;
  if (!tables_) LoadTables();
  boxRefusal_.clear();
  openRefusal_.clear();
  try {
    const FieldConditions typed = ReadTypedConditions(form2);
    const double values[5] = {typed.kv, typed.angleDegrees, typed.inherentMm, typed.addedAlMm,
                              typed.addedCuMm};
    for (int n = 0; n < 5; ++n) {
      const QSignalBlocker blockBox(Box[n]);
      Box[n]->setValue(values[n]);
      FitSlider(n);
    }
  } catch (const std::exception& error) {
    openRefusal_ =
        Ui::tr("条件の画面の欄の値を取り込めませんでした: %1").arg(QString::fromUtf8(error.what()));
  }
  if (!isVisible()) {
    // The whole window on the screen it opens on, the map and profiles smaller where it must be.
    const QRect room = screen()->availableGeometry();
    resize(sizeHint().boundedTo(room.size() - QSize(16, 40)));  // room for the window's frame
  }
  show();
  raise();
  activateWindow();
  Request();
  ShowReason();
}

// The boxes with the working folder's model, read afresh for each field (a folder whose choice cannot be
// read keeps the model last used, which the field's caption names).
LiveConditions LiveWindow::Conditions() const {
  try {
    model_ = ReadModelChoice();
  } catch (const std::exception&) {
  }
  return {Box[0]->value(), Box[1]->value(), Box[2]->value(), Box[3]->value(), Box[4]->value(), model_};
}

void LiveWindow::ModelChanged() {
  if (isVisible()) Request();
}

// The slider moves in coarser steps than the box; the box takes its value and asks for the field.
void LiveWindow::SliderMoved(int control, int position) {
  Box[control]->setValue(position * LiveSliderStep(control));
}

// A thickness typed beyond the slider's range widens the range, so the slider still shows it.
void LiveWindow::FitSlider(int control) {
  const QSignalBlocker block(Slider[control]);
  const int position = static_cast<int>(std::lround(Box[control]->value() / LiveSliderStep(control)));
  if (position > Slider[control]->maximum()) Slider[control]->setMaximum(position);
  Slider[control]->setValue(position);
}

void LiveWindow::BoxChanged(int control, double) {
  FitSlider(control);
  const LiveConditions now = Conditions();
  const LiveConditions& last = lastRequested_;
  if (now.kv == last.kv && now.angleDegrees == last.angleDegrees && now.inherentMm == last.inherentMm &&
      now.addedAlMm == last.addedAlMm && now.addedCuMm == last.addedCuMm)
    return;  // Enter on a box that kept its value: nothing new to compute or to clear
  openRefusal_.clear();
  boxRefusal_.clear();
  Request();
  ShowReason();
}

void LiveWindow::BoxRefusalChanged(const QString& why) {
  boxRefusal_ = why;
  ShowReason();
}

// The newest of what was refused: a typed value, the form's boxes when opened, the model.
void LiveWindow::ShowReason() {
  Reason->setText(!boxRefusal_.isEmpty()    ? boxRefusal_
                  : !openRefusal_.isEmpty() ? openRefusal_
                                            : modelRefusal_);
}

void LiveWindow::Request() {
  Readout->clear();  // the value under the pointer belongs to the conditions it was read for
  if (!tables_) return;
  lastRequested_ = Conditions();
  thread_.Render(lastRequested_, ++requested_);
}

// Only a field newer than the one on screen is painted.
void LiveWindow::ShowField(std::shared_ptr<const LiveField> field) {
  if (!field || field->serial <= shownSerial_) return;
  shown_ = std::move(field);
  shownSerial_ = shown_->serial;
  greyed_ = false;
  modelRefusal_.clear();
  ShowReason();
  Readout->clear();
  UpdateScale();
  Repaint();
  emit MapShown(shownSerial_);
}

// The last good map stays, greyed, with the reason in one line; nothing interrupts the hand.
void LiveWindow::ShowRefusal(int serial, const LiveConditions& c, const QString& reason) {
  if (serial <= shownSerial_) return;
  shownSerial_ = serial;
  greyed_ = true;
  QString line = reason;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  modelRefusal_ = Ui::tr("%1 では計算できません: %2").arg(ConditionsText(c), line);
  ShowReason();
  Readout->clear();
  Repaint();
  ShowIncident();
  emit MapShown(serial);
}

// A value as the files hold it: the relative value with the digits of "Result.dat", the half-value
// layer in mm Al as that times the beam-axis HVL with the digits of "Beam_Axis.dat".
double LiveWindow::DisplayValue(double relative) const {
  const double asFile = *ParseNumber(
      FormatExponent(relative, field_result_format::kValueWidth, field_result_format::kValueDigits));
  if (Quantity->currentIndex() == kAbsoluteKermaItem && output_) return AbsoluteKerma(*output_, asFile);
  if (Quantity->currentIndex() == kHvlBlock && shown_) {
    const double axisMm = AxisHvlMm(shown_->axisHvlCm);
    return asFile *
           *ParseNumber(FormatFixed(axisMm, beam_axis_format::kHvlWidth, beam_axis_format::kHvlDecimals));
  }
  return 100.0 * asFile;  // per cent
}

QString LiveWindow::DisplayText(double relative) const {
  if (Quantity->currentIndex() == kAbsoluteKermaItem)
    return Text(FormatPattern(DisplayValue(relative), "##0.00")) + QStringLiteral(" \u00b5Gy/mAs");
  if (Quantity->currentIndex() == kHvlBlock)
    return Text(FormatPattern(DisplayValue(relative), "##0.000")) + QStringLiteral(" mm Al");
  return Text(FormatPattern(DisplayValue(relative), "##0.0")) + QStringLiteral(" %");
}

void LiveWindow::QuantityChanged() {
  Readout->clear();
  UpdateScale();
  Repaint();
}

bool LiveWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Map && event->type() == QEvent::Leave) Readout->clear();
  return QWidget::eventFilter(watched, event);
}

// The block of "Result.dat" shown: air kerma for both its entries.
int LiveWindow::Block() const {
  return Quantity->currentIndex() == kAbsoluteKermaItem ? kAirKermaBlock : Quantity->currentIndex();
}

// What 1.0 of the colour scale and the profiles stands for: the beam-axis output in µGy/mAs when
// that is shown, else the relative value 1.
double LiveWindow::Unit() const {
  return Quantity->currentIndex() == kAbsoluteKermaItem && output_ ? output_->beamAxisUGyPerMas : 1.0;
}

// The output of the shown conditions from the working folder's calibration, read again for every
// field (the calibration may change while the window is open); the fifth quantity is offered only
// with one, and the legend and the incident air kerma follow.
void LiveWindow::UpdateScale() {
  output_.reset();
  noOutput_.clear();
  if (shown_ && tables_) {
    KermaScale scale = KermaScaleFor(shown_->conditions, tables_->model);
    output_ = std::move(scale.output);
    noOutput_ = QString::fromStdString(scale.reason);
  }
  auto* items = static_cast<QStandardItemModel*>(Quantity->model());
  QStandardItem* absolute = items->item(kAbsoluteKermaItem);
  absolute->setEnabled(output_.has_value());
  absolute->setToolTip(noOutput_);
  if (!output_ && Quantity->currentIndex() == kAbsoluteKermaItem) {
    const QSignalBlocker block(Quantity);
    Quantity->setCurrentIndex(kAirKermaBlock);
  }
  const bool absoluteShown = Quantity->currentIndex() == kAbsoluteKermaItem;
  LabelFieldLegend(Legend, absoluteShown ? output_->beamAxisUGyPerMas : 0);
  LegendUnit->setText(!absoluteShown ? Ui::tr("%（半価層: 相対）")
                      : output_->Typical() ? Ui::tr("µGy/mAs（100 cm）\n代表値、実測では\nありません")
                                           : Ui::tr("µGy/mAs（100 cm）"));
  ShowIncident();
}

void LiveWindow::CalibrationChanged() {
  Readout->clear();
  UpdateScale();
  Repaint();
}

// Incident air kerma at the entrance surface: the shown field's relative air kerma at the beam
// centre and at x = ±15 cm times the output, brought from 100 cm to the focus-surface distance.
void LiveWindow::ShowIncident() {
  std::string problem;
  const std::optional<Exposure> exposure =
      ReadExposure(MasBox->text().toStdString(), FsdBox->text().toStdString(), problem);
  QString text;
  bool refused = true;
  if (!exposure)
    text = QString::fromStdString(problem);
  else if (greyed_ || !shown_)
    text.clear();  // the reason line says why there is no field
  else if (!output_)
    text = Ui::tr("入射空気カーマは出せません: %1").arg(noOutput_);
  else {
    const FieldGridOf<float>& kerma = shown_->result.grid[kAirKermaBlock];
    auto at = [&](int column) {
      const double asFile = *ParseNumber(FormatExponent(kerma[column][1], field_result_format::kValueWidth,
                                                        field_result_format::kValueDigits));
      return QString::fromStdString(DoseText(IncidentKermaUGy(AbsoluteKerma(*output_, asFile), *exposure)));
    };
    text =
        (output_->Typical()
             ? Ui::tr("入射空気カーマ: 中心 %1,  x = −15 cm %2,  x = +15 cm %3（代表値、実測ではありません）")
             : Ui::tr("入射空気カーマ: 中心 %1,  x = −15 cm %2,  x = +15 cm %3"))
            .arg(at(kCentreColumn), at(kCathodeEdge), at(kAnodeEdge));
    refused = false;
  }
  Incident->setText(text);
  Incident->setStyleSheet(refused ? QStringLiteral("color: rgb(192, 0, 0)") : QString());
}

// The captions, then the texts made here, in the new language; a refusal is asked for again, so that
// its reason is given in it too.
void LiveWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && Incident) {
    RetranslateCaptions(this);
    Readout->clear();
    UpdateScale();
    Repaint();
    if (greyed_) Request();
  }
  QWidget::changeEvent(event);
}

void LiveWindow::Repaint() {
  if (!shown_) return;
  // The relative values: an absolute scale has its 1.0 at the output, so the colours are the same.
  const FieldGridOf<float>& grid = shown_->result.grid[Block()];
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
    const double unit = Unit();
    DrawProfileAxes(profile, true, unit == 1.0 ? 0 : unit);
    double values[kGridX + 1];
    for (size_t p = 0; p < pinned_.size(); ++p) {
      const PinnedProfiles& pin = pinned_[p];
      // An absolute profile on an absolute scale keeps its height; any other its relative one.
      const bool bothAbsolute = pin.quantity == kAbsoluteKermaItem && unit != 1.0;
      const double scale = bothAbsolute ? pin.unit / unit : 1.0;
      for (int k = 0; k <= kGridX; ++k) values[k] = (s == 0 ? pin.along[k] : pin.across[k]) * scale;
      DrawProfileCurve(profile, values, kPinnedGrey);
      profile.SetForeColor(kPinnedGrey);
      profile.Text({8, 24.0 + 8.0 * static_cast<double>(pinned_.size() - 1 - p)},
                   QStringLiteral("%1: %2").arg(QuantityName(pin.quantity), ConditionsText(pin.conditions)));
      profile.SetForeColor(kTextColor);
    }
    if (shown_) {
      if (s == 0)
        orvane::AlongProfile(*display_, values);
      else
        orvane::AcrossProfile(*display_, values);
      DrawProfileCurve(profile, values, greyed_ ? kPinnedGrey : kRed);
    }
    DrawProfileCentreLine(profile);
  }
}

void LiveWindow::ShowFigures() {
  const FieldGridOf<double>& grid = *display_;
  const double cathode = grid[kCathodeEdge][1], anode = grid[kAnodeEdge][1];
  const double axisMm = AxisHvlMm(shown_->axisHvlCm);
  Figures->setText(
      Ui::tr(
          "ビーム軸の半価層: %1 mm Al\nx = -15 cm の%2: %3、x = +15 cm: %4\n比 (+15)/(-15): %5　モデル: %6")
          .arg(Text(FormatFixed(axisMm, 0, beam_axis_format::kHvlDecimals)),
               QuantityName(Quantity->currentIndex()), DisplayText(cathode), DisplayText(anode),
               Text(FormatPattern(anode / cathode, "0.000")), Text(ModelLabel(shown_->conditions.model))));
}

// The cell drawn under the pointer: its place in mm from the beam centre (anode side and the upper
// half positive) and its value, both of the same cell, so x and y stay within 150 mm.
void LiveWindow::MapMouseMove(float x, float y) {
  if (!shown_ || !OnFieldImage(x, y)) {
    Readout->clear();
    return;
  }
  const int column = FieldColumnAt(x);
  const int row = FieldRowAt(y);
  const int yMm = y < 0 ? RowYMm(row) : -RowYMm(row);
  Readout->setText(QStringLiteral("x = %1 mm,  y = %2 mm,  %3 = %4")
                       .arg(QString::number(ColumnXMm(column)), QString::number(yMm),
                            QuantityName(Quantity->currentIndex()), DisplayText((*display_)[column][row])));
}

void LiveWindow::PinClick() {
  if (!shown_) return;
  PinnedProfiles pin;
  pin.conditions = shown_->conditions;
  pin.quantity = Quantity->currentIndex();
  pin.unit = Unit();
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
