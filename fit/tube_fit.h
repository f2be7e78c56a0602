#pragma once
// Fitting the model's tube to what the physicist measured: the effective inherent filtration from
// measured HVL1s, the effective target angle from a measured heel profile, the output scale from
// measured air kerma per mAs. Each parameter by weighted least squares (Gauss-Newton, one parameter at
// a time), its uncertainty from the measurements' stated uncertainties, enlarged by the Birge ratio
// sqrt(chi-square per degree of freedom) where the measurements scatter more than those uncertainties
// say, every residual measured minus model. The angle comes from the heel only: fitted to HVLs it would
// absorb the model's spectral errors.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "conditions_field.h"
#include "qa_measurements.h"

namespace orvane {

// A fit the measurements cannot give (no filtration within the model's reach, a flat heel profile, a
// parameter whose uncertainty is wider than the range it is sought in).
class FitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Asked on the thread that called FitTube between steps of the fit, a small fraction of a second apart:
// true stops the fit, which then throws FitInterrupted.
using StopRequested = std::function<bool()>;

// A fit stopped because StopRequested said so; not a refusal of the measurements.
class FitInterrupted : public std::runtime_error {
 public:
  FitInterrupted();
};

// How far one group of measurements agrees with the model fitted to it.
struct Agreement {
  double chiSquare = 0;      // sum of (residual / stated uncertainty)^2
  int degreesOfFreedom = 0;  // measurements that carry information, less the parameter fitted to them

  // Chi-square per degree of freedom; NaN without a degree of freedom.
  double Reduced() const;
  // The chi-square lies beyond what chance gives once in kDisagreementOdds fits with these degrees of
  // freedom: the measurements disagree with the model, not just scatter.
  bool Disagrees() const;
  // sqrt(chi-square per degree of freedom) where above 1, else 1: the factor the parameter's
  // uncertainty is multiplied by, so it reflects the scatter when the stated uncertainties understate it.
  double BirgeRatio() const;
};
Agreement operator+(const Agreement& a, const Agreement& b);

inline constexpr double kDisagreementOdds = 1000;
// The inherent filtration is sought within 0..kMaxFittedInherentMm mm Al.
inline constexpr double kMaxFittedInherentMm = 30.0;

// The HVL1 (mm Al, as the engine finds it on the beam axis) of the emission model of `c` for `c`.
// Throws ModelError or std::runtime_error when the model or the engine refuses the conditions.
double ModelHvlMm(const ConditionTables& tables, const FieldConditions& c);

// The model's relative air kerma along the anode-cathode axis (y = 0) at `positionsCm` on a plane
// `distanceCm` from the focus, normalised to the centre (each position is x * 100 / distance in the
// field). Throws as ModelHvlMm, and names the position where no photons arrive.
std::vector<double> ModelHeel(const ConditionTables& tables, const FieldConditions& c, double distanceCm,
                              const std::vector<double>& positionsCm);

struct HvlFitRow {
  double kv = 0;
  double measuredMm = 0, modelMm = 0, residualMm = 0;  // residual = measured - model
  double uncertaintyMm = 0;                            // the measurement's
  double totalFiltrationMm = 0;                        // fitted inherent + added, mm Al
};

struct HeelFitRow {
  double positionCm = 0;
  double measured = 0, model = 0, residual = 0;  // relative air kerma, normalised to the centre
  double uncertainty = 0;
};

struct OutputFitRow {
  double kv = 0, distanceCm = 0;
  double measuredUGyPerMas = 0, modelUGyPerMas = 0, residualUGyPerMas = 0;
};

struct OutputFit {
  double scale = 0;             // µGy/mAs at 100 cm per unit of the beam-axis air-kerma sum
  double scaleUncertainty = 0;  // from the measurements' uncertainties
  double spreadPercent = 0;     // largest minus smallest scale of a single output, % of the fitted scale
  std::vector<OutputFitRow> rows;
};

struct TubeFit {
  FieldConditions nominal;  // the typed tube and the emission model of every figure (voltage unused)

  double inherentMm = 0;  // fitted, or the typed one without HVLs
  double inherentUncertaintyMm = 0;
  bool inherentFitted = false;

  double angleDegrees = 0;  // fitted, or the typed one without a heel
  double angleUncertaintyDegrees = 0;
  bool angleFitted = false;
  bool angleAtLimit = false;  // the best angle lies at the end of the model's 10..20 degrees

  std::vector<HvlFitRow> hvls;
  std::vector<HeelFitRow> heel;
  std::optional<OutputFit> output;

  // Of the HVLs with the inherent filtration, the heel with the angle, the outputs with the scale; the
  // uncertainties above are already multiplied by each one's Birge ratio.
  Agreement hvlAgreement, heelAgreement, outputAgreement;
  Agreement Overall() const { return hvlAgreement + heelAgreement + outputAgreement; }

  // The fitted tube at `kv` with the typed added filtration.
  FieldConditions Tube(double kv) const;
  // The same as the conditions form's boxes receive it ("Use the fitted tube"): the angle to 0.1 degree
  // and the inherent filtration to 0.01 mm Al.
  FieldConditions TubeForTheBoxes(double kv) const;
};

// The tube assumed where nothing is fitted or typed: the conditions form's angle and inherent filtration,
// no added filter.
inline constexpr FieldConditions kDefaultFitTube{0, kDefaultAngleDegrees, kDefaultInherentMm, 0, 0};

// Fits the tube to `m` with the emission model of `nominal`. `nominal` also holds the typed angle and
// inherent filtration (kept when there is nothing to fit them to) and the added aluminium and copper in
// place for the heel and the outputs; each HVL measurement states its own added aluminium, with the
// copper of `nominal`. Throws FitError, ModelError or std::runtime_error saying why, FitInterrupted when
// `stop` asks; `m` must be sound (MeasurementsProblem). An HVL more than kBeyondModelSigmas of its
// standard deviations beyond what the model gives with no inherent filtration or with
// kMaxFittedInherentMm is refused by name.
inline constexpr double kBeyondModelSigmas = 3;
TubeFit FitTube(const ConditionTables& tables, const QaMeasurements& m, const FieldConditions& nominal,
                const StopRequested& stop = {});

}  // namespace orvane
