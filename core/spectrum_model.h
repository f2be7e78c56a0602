#pragma once
// The front end's X-ray spectrum model on the beam axis or at one field point, in double precision.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "default_conditions.h"
#include "emission_model.h"
#include "language.h"
#include "module1.h"
#include "run_parameters.h"

namespace orvane {

using physics::EmissionModel;

// The model's attenuation table, read from "MUs-OV.dat" as the front end reads it.
using ModelTable = AttenuationTableOf<double>;

// The five conditions and the emission model as numbers; thicknesses in mm, as typed. The defaults
// are the conditions form's when it loads.
struct FieldConditions {
  double kv = kDefaultKv;                        // tube voltage
  double angleDegrees = kDefaultAngleDegrees;    // target angle
  double inherentMm = kDefaultInherentMm;        // inherent filtration, Al equivalent
  double addedAlMm = kDefaultAddedAlMm;          // added aluminium
  double addedCuMm = kDefaultAddedCuMm;          // added copper
  EmissionModel model = EmissionModel::kTucker;  // the target's emission model
};

// The conditions in cm as "B2F.dat" holds them and the engine reads them: the one conversion from mm.
RunParametersOf<double> RunParametersFor(const FieldConditions& c);
// A run's conditions (thicknesses in cm, as "B2F.dat" holds them) in mm as a box shows them, with `model`.
FieldConditions ConditionsOfRun(const RunParametersOf<double>& run,
                                EmissionModel model = EmissionModel::kTucker);

// The five condition boxes of Form2, as texts: box 1..5 is Text1..Text5
// (1 tube voltage kV, 5 target angle degrees, 2 inherent filtration mm Al, 3 added Al mm, 4 added Cu mm).
class ConditionBoxes {
 public:
  virtual ~ConditionBoxes() = default;
  virtual std::string Text(int box) const = 0;
  virtual void SetText(int box, const std::string& text) = 0;
  // What box `box` is called where its text was typed, for messages: by default the conditions form's
  // caption and box; a command-line tool names its argument instead.
  virtual std::string Name(int box) const;
};

// The names of the five conditions in both languages, one program's words: index = box number 1..5.
using ConditionNames = std::array<Bilingual, 6>;

// Box numbers of the five conditions.
inline constexpr int kVoltageBox = 1;   // Text1, kV
inline constexpr int kInherentBox = 2;  // Text2, mm Al equivalent
inline constexpr int kAddedAlBox = 3;   // Text3, mm
inline constexpr int kAddedCuBox = 4;   // Text4, mm
inline constexpr int kAngleBox = 5;     // Text5, degrees

// A spectrum the model refuses to write (no photons left, values that overflow); nothing was written.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // A refused spectrum whose message is `reason` and the sentence "Nothing was written.".
  static ModelError NothingWritten(const std::string& reason);
  // The message without that sentence, for a caller that writes no file.
  std::string Reason() const { return reason_.empty() ? what() : reason_; }

 private:
  ModelError(const std::string& message, const std::string& reason)
      : std::runtime_error(message), reason_(reason) {}
  std::string reason_;
};

// A refusal's reason for a caller that writes no file: a ModelError's Reason(), else its message.
std::string RefusalReason(const std::exception& refused);

// A condition box whose text is not a value the model can use; its message names the box and its text.
class ConditionError : public ModelError {
 public:
  using ModelError::ModelError;
};

constexpr BoxRange BoxRangeOf(int box) { return box == kVoltageBox ? kVoltageRangeKv : kAngleRangeDegrees; }

// The one rule for a typed condition, wherever it is typed. A thickness: the whole text, blanks around
// it aside and full-width forms read as ASCII, must be one finite number of mm, 0 or more; an empty
// text is 0 mm. Anything else throws ConditionError naming `boxName` and the text: what the box shows
// is what is used.
double ThicknessMm(const std::string& text, const std::string& boxName);
// The voltage (kVoltageBox) or angle (kAngleBox) of a text: its leading number, a number beyond the
// range (or none) taken as the range's nearer end.
double ClampedBoxNumber(const std::string& text, int box);

// The five conditions as "Ｘ線スペクトル" would use them, without touching the boxes. Throws
// ConditionError, with the form's message, when a filter box holds no thickness.
FieldConditions ReadTypedConditions(const ConditionBoxes& boxes,
                                    EmissionModel model = EmissionModel::kTucker);

// Conditions given as numbers as the model uses them: the voltage and angle brought into range as the
// boxes are (an infinity to the nearer end), a thickness that is not a finite number of mm, 0 or more,
// refused with the boxes' message naming it by `names` (by the conditions form's boxes without).
FieldConditions UsedConditions(const FieldConditions& c, const ConditionNames* names = nullptr);

// What a tool says when it brings typed values of one condition to the same end of its range: of one
// value "kv: 300 is outside the range; 148 is used.", of several how many and from which to which.
std::string BroughtIntoRangeText(const std::string& name, const std::vector<std::string>& typed,
                                 const std::string& used);
// The sentences of BroughtIntoRangeText for the voltages `kvs` and the angle that UsedConditions brings
// into range, each condition named by `names`: one for each end of a range beyond which a value lies,
// none when all lie within.
std::vector<std::string> BroughtIntoRange(const std::vector<double>& kvs, double angleDegrees,
                                          const ConditionNames& names);

// Geometry of a field point (X, Y cm in the plane 100 cm from the focus) for a target angle.
struct PointGeometry {
  double distanceRatio = 0;  // R: focus-to-point distance over 100 cm
  double inverseSquare = 0;  // Q: (100 cm)^2 over the squared focus-to-point distance
  double pathFactor = 0;     // G: path in tungsten per cm of electron depth
};
PointGeometry PointGeometryAt(double xCm, double yCm, double targetAngleDegrees);

// The last bin of the front end's spectrum by `model`: bins while i <= 2V for tucker, every bin V reaches
// for nist.
int ModelLastBin(double kv, EmissionModel model);

// What the model computes at one point: the spectrum leaving the target and the filtered photon
// spectrum (bins 1..300, 0 above the voltage's last bin), unnormalised, and the largest photon value.
struct ModelSpectrum {
  BinArray<double> emitted{};
  BinArray<double> photons{};
  double peak = 0;
  BinArray<double> lines{};  // the K lines' part of `emitted`
};

// The model's spectrum on the beam axis for conditions `c` as used (voltage within the model's
// 20..150 kV). Throws ModelError when the angle leaves no path out of the target, the spectrum has no
// photons left or does not fit in a double, or a beam-axis sum is too small for the engine to divide by.
ModelSpectrum BeamAxisSpectrum(const ModelTable& table, const FieldConditions& c);
// The same at (xCm, yCm) in the plane 100 cm from the focus, anode side positive; its sums are not checked.
ModelSpectrum SpectrumAtPoint(const ModelTable& table, const FieldConditions& c, double xCm, double yCm);

// The K lines' share of the beam-axis spectrum of conditions `c`, in per cent: of its photons, the K-alpha
// lines (58.0, 59.5 keV) and the K-beta lines (67.0, 69.0 keV), and of its air kerma. Throws as
// BeamAxisSpectrum.
inline constexpr double kKBetaFromKeV = 65.0;
struct LineShares {
  double kAlphaPhotons = 0, kBetaPhotons = 0, airKerma = 0;
};
LineShares BeamAxisLineShares(const ModelTable& table, const FieldConditions& c);

// The conditions form's boxes as a clicked point's spectrum reads them: the voltage's leading number,
// repaired in its box when outside the model's 20..150 kV, the angle's leading number as typed, the
// filter boxes as thicknesses (ConditionError naming the box).
FieldConditions ReadPointConditions(ConditionBoxes& boxes, EmissionModel model);

// SpectrumModel: the form's wrapper of the model. Reads the boxes by ReadPointConditions, PointX,
// PointY and SpectrumMode (1 = the beam axis, its sums checked) from `m` and fills EmittedSpectrum,
// PhotonSpectrum and SpectrumPeak; it writes no file. Returns the conditions used. Throws as the model
// does, with `m` as it was (only the voltage text may have been repaired).
FieldConditions SpectrumModel(Module1& m, ConditionBoxes& boxes,
                              EmissionModel model = EmissionModel::kTucker);

// The beam-axis file's content for a filtered photon spectrum (bins 1..300, 0 where nothing is
// computed): values relative to the peak and the three AxisTerms. Throws ModelError on overflow.
struct AxisSpectrumTerms {
  BinArray<double> relative{};
  double peak = 0;
  double photonFluence = 0, energyFluence = 0, airKerma = 0;
};
AxisSpectrumTerms AxisTermsOf(const BinArray<double>& photons, double peak, const BinArray<double>& muEnAir);

// The text of "B_SPCTL.dat" for a beam-axis spectrum of the model.
std::string BeamSpectrumText(const ModelSpectrum& axis, const ModelTable& table);

// Command1's range clamps: voltage 40..148, then angle 10..20, each test strict, texts rewritten.
void ClampConditions(ConditionBoxes& boxes);

// The conditions in `boxes` as "Ｘ線スペクトル" uses them: the filter boxes read as thicknesses (a refusal
// changes nothing), then the voltage and angle brought into range, their texts rewritten.
FieldConditions ReadConditionBoxes(ConditionBoxes& boxes, EmissionModel model);

// The engine's two inputs: "B_SPCTL.dat" from the beam-axis spectrum `axis` and "B2F.dat" from `c`
// (thicknesses in cm). Both are written aside first and then put in place together under the folder's
// inputs lock, so when either cannot be written neither file changes, and two writers at once leave
// one's pair. With `makeFolderChoice`, "Spectrum_Model.dat" is made `c.model` in the same step (all three
// or none). Throws RunInProgressError while a calculation runs, FileError or ModelError.
void WriteEngineInputs(const ModelSpectrum& axis, const ModelTable& table, const FieldConditions& c,
                       bool makeFolderChoice = false);

// "Ｘ線スペクトル" without the graph: refused while a calculation runs, the boxes read by
// ReadConditionBoxes, the beam-axis spectrum computed with `table` and both engine inputs written.
struct BeamAxisInputs {
  FieldConditions used;
  ModelSpectrum axis;
};
// With `makeFolderChoice`, `model` also becomes the folder's choice, written with the two inputs after
// every check.
BeamAxisInputs WriteBeamAxisInputs(const ModelTable& table, ConditionBoxes& boxes, EmissionModel model,
                                   bool makeFolderChoice = false);

// WriteBeamAxisInputs with the forms' table, then the spectrum kept in `m` (PointX = PointY = 0,
// SpectrumMode = 1) for the graph. Returns the conditions used.
FieldConditions ComputeBeamAxisSpectrum(Module1& m, ConditionBoxes& boxes,
                                        EmissionModel model = EmissionModel::kTucker);

}  // namespace orvane
