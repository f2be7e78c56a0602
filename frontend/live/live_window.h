#pragma once
// "照射野内分布（ライブ）": the whole field following the five conditions as they are changed.
// Sliders with number boxes for the conditions, a choice of the quantity, the false-colour map with
// Form1's colour scale, two profiles, the value under the pointer and a few figures. The field is
// computed on LiveFieldThread with the engine's own code; this window only paints what it is handed.
// It reads "MUs-OV.dat" when opened and writes no file.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "drawing_surface.h"
#include "live_field_thread.h"
#include "live_number_box.h"
#include "spectrum_model.h"
#include "translation.h"
#include "tube_output.h"

namespace orvane {

// Slider position n of control `control` stands for n times this step (kV, degrees or mm).
double LiveSliderStep(int control);

// The quantity list's fifth entry after the four blocks of "Result.dat": air kerma in µGy/mAs at
// 100 cm, offered while the working folder's calibration gives the shown conditions an output.
inline constexpr int kAbsoluteKermaItem = 4;
// The quantity list's entries, in its order: the four blocks, then the absolute air kerma.
inline constexpr const char* kLiveQuantityNames[] = {Ui::Ja("光子フルエンス"), Ui::Ja("エネルギーフルエンス"),
                                                     Ui::Ja("空気カーマ"), Ui::Ja("アルミ半価層"),
                                                     Ui::Ja("空気カーマ (µGy/mAs)")};

class LiveWindow : public QWidget {
  Q_OBJECT

 public:
  LiveWindow();
  ~LiveWindow() override;

  // Shows the window with the conditions now in `form2`, read by the rule "Ｘ線スペクトル" reads them
  // by, and starts their field. When the form would refuse a box, the window keeps the conditions it
  // has (its defaults at first) and says why in its reason line. "条件を Form2 へ" writes back into
  // `form2`, which must outlive this.
  void Open(ConditionBoxes& form2);

  LiveConditions Conditions() const;
  // Computes the field again when shown: the working folder's model has changed.
  void ModelChanged();
  mutable EmissionModel model_ = EmissionModel::kTucker;  // the folder's choice when last read
  // The number of the newest request and of the field (or refusal) now on screen.
  int RequestedSerial() const { return requested_; }
  int ShownSerial() const { return shownSerial_; }
  // The last field computed for these conditions or earlier ones (greyed while refused).
  std::shared_ptr<const LiveField> ShownField() const { return shown_; }

  // Controls, in the order voltage, angle, inherent, added Al, added Cu.
  std::array<QSlider*, 5> Slider{};
  std::array<LiveNumberBox*, 5> Box{};
  QComboBox* Quantity = nullptr;
  toolkit::DrawingSurface* Map = nullptr;     // user frame as Form1's image
  toolkit::DrawingSurface* Legend = nullptr;  // as Form1's legend
  toolkit::DrawingSurface* AlongProfile = nullptr;
  toolkit::DrawingSurface* AcrossProfile = nullptr;
  QLabel* Readout = nullptr;
  QLabel* Figures = nullptr;
  QLabel* Reason = nullptr;  // why the conditions, or a typed value, were refused; empty otherwise
  QPushButton* Pin = nullptr;
  QPushButton* Unpin = nullptr;
  QPushButton* ToForm2 = nullptr;
  QLabel* LegendUnit = nullptr;  // under the legend: per cent, or the absolute scale's unit
  // Incident air kerma at the entrance surface for an exposure: the boxes, and the figures at the beam
  // centre and x = ±15 cm, or why there are none (a bad box, no calibration).
  QLineEdit* MasBox = nullptr;
  QLineEdit* FsdBox = nullptr;
  QLabel* Incident = nullptr;
  // After the calibration was saved or cleared: the scale, the map's figures and the incident air
  // kerma follow at once.
  void CalibrationChanged();
  // The output of the shown conditions: µGy/mAs at 100 cm at the beam centre, when calibrated.
  const std::optional<RunOutput>& ShownOutput() const { return output_; }

 signals:
  // A field or a refusal has been painted for request `serial`.
  void MapShown(int serial);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct PinnedProfiles {
    LiveConditions conditions;
    int quantity = 0;
    double unit = 1;  // what 1.0 on the profile's scale stood for
    double along[kGridX + 1];
    double across[kGridX + 1];
  };

  void BuildLayout();
  void ConnectControls();
  void SliderMoved(int control, int position);
  void BoxChanged(int control, double value);
  void FitSlider(int control);
  void Request();
  void ShowField(std::shared_ptr<const LiveField> field);
  void ShowRefusal(int serial, const LiveConditions& c, const QString& reason);
  void BoxRefusalChanged(const QString& why);
  void ShowReason();
  void QuantityChanged();
  void Repaint();
  void DrawProfiles();
  void ShowFigures();
  void MapMouseMove(float x, float y);
  void PinClick();
  void UnpinClick();
  void ToForm2Click();
  void LoadTables();
  int Block() const;
  double Unit() const;
  void UpdateScale();
  void ShowIncident();
  double DisplayValue(double relative) const;
  QString DisplayText(double relative) const;

  LiveFieldThread thread_;
  ConditionBoxes* form2_ = nullptr;
  std::shared_ptr<const LiveTables> tables_;
  std::shared_ptr<const LiveField> shown_;
  std::unique_ptr<FieldGridOf<double>> display_;
  std::vector<PinnedProfiles> pinned_;
  int requested_ = 0;
  LiveConditions lastRequested_;
  int shownSerial_ = 0;
  bool greyed_ = false;
  QString modelRefusal_;  // the shown request's refusal by the model
  QString openRefusal_;   // the conditions form's refusal of a box when opened, until a condition changes
  QString boxRefusal_;    // a typed value refused by its box
  std::optional<RunOutput> output_;
  QString noOutput_;  // why there is no output
};

}  // namespace orvane
