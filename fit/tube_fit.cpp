/*
 * Fits a tube's inherent filtration and target angle to quality-control measurements, then fits an
 * output scale. FitTube first refuses any HVL the model cannot reach. It then alternates two
 * one-parameter Gauss-Newton fits: the filtration against the HVLs at the current angle, and the
 * angle against the heel profile at the current filtration. When both kinds of measurement are
 * present, it repeats this until neither parameter moves or eight rounds pass. Residuals are then
 * recomputed against the final tube, and each uncertainty is widened by its chi-square agreement;
 * a parameter still too uncertain is refused before the outputs are fitted as a weighted mean
 * calibration factor. Model evaluations run in parallel batches, and the stop callback is asked
 * between batches and throws FitInterrupted.
 */
#include "tube_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "beam_quality.h"
#include "field_from_inputs.h"
#include "language.h"
#include "number_text.h"
#include "parallel_columns.h"
#include "tube_output.h"

namespace orvane {
namespace {

// Model values of every measurement at each of several values of one parameter: [value][measurement].
using ModelAt = std::function<std::vector<std::vector<double>>(const std::vector<double>& parameters)>;

// An empty stop callback never interrupts. Throwing unwinds the whole fit, so no partial TubeFit
// is ever returned.
void StopIfAsked(const StopRequested& stop) {
  if (stop && stop()) throw FitInterrupted();
}

// work(i) for every i in 0..count-1 on every core, in batches short enough (a few model evaluations on
// each core) that `stop` is asked well within a second.
void ForEachMeasurement(int count, const StopRequested& stop, const std::function<void(int)>& work) {
  // Without a stop callback, all the work is one batch. With one, each batch holds four items per
  // thread: with 8 threads and 100 items that gives batches of 32, 32, 32 and 4, and stop is asked
  // before each.
  const int threads = FieldThreads(0);
  const int batch = stop ? 4 * threads : count;
  for (int first = 0; first < count; first += batch) {
    StopIfAsked(stop);
    // std::min trims the last batch to what is left, and `first + i` maps the batch's own index
    // back to the overall index.
    ForEachItem(std::min(batch, count - first), threads, nullptr, [&](int i) { work(first + i); });
  }
}

// atLimit is set only when the value sits on a bound and the gradient still pulls past it, so a
// value that merely settles at a bound is not flagged.
struct OneParameterFit {
  double value = 0, uncertainty = 0;
  std::vector<double> model;  // at `value`
  bool atLimit = false;
};

// Weighted least squares in one parameter by Gauss-Newton, the derivative taken over `step`; the
// parameter is kept within [low, high]. The uncertainty is the one the measurements' standard
// deviations `sigma` give through the derivative at the result.
OneParameterFit GaussNewton(const ModelAt& modelAt, const std::vector<double>& measured,
                            const std::vector<double>& sigma, double start, double low, double high,
                            double step, double tolerance, const Bilingual& flat) {
  constexpr int kMaxIterations = 40;
  OneParameterFit fit;
  // The start is clamped so that the first model evaluation already lies inside the allowed range.
  double p = std::clamp(start, low, high);
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    // A forward difference is used unless it would step past high, in which case a backward one is
    // used. Dividing by `beside - p` keeps the slope's sign right either way.
    const double beside = p + step <= high ? p + step : p - step;
    // Both parameter values go to modelAt in one call, so the model can evaluate them together.
    const std::vector<std::vector<double>> m = modelAt({p, beside});
    double curvature = 0, gradient = 0;
    for (size_t i = 0; i < measured.size(); ++i) {
      // curvature sums slope² / sigma² and gradient sums slope × residual / sigma². For one
      // measurement with slope 2, sigma 0.1 and residual 0.2, they are 400 and 40, so the step is
      // 0.1 and the uncertainty 1/√400 = 0.05.
      const double slope = (m[1][i] - m[0][i]) / (beside - p);
      const double weight = 1.0 / (sigma[i] * sigma[i]);
      curvature += slope * slope * weight;
      gradient += slope * (measured[i] - m[0][i]) * weight;
    }
    // Zero curvature means no measurement moves with the parameter, so no step is defined. The
    // negated comparison also catches NaN.
    if (!(curvature > 0) || !std::isfinite(curvature)) throw FitError(std::string(Text(flat)));
    const double next = std::clamp(p + gradient / curvature, low, high);
    // The result is recorded at p, not at next, so its model values and uncertainty belong to the
    // value reported. If the iteration cap is reached, the last evaluated p is returned.
    fit = {p, 1.0 / std::sqrt(curvature), m[0], (p == low && gradient < 0) || (p == high && gradient > 0)};
    // At a bound with the gradient pushing outward, the clamp makes next equal p, so the loop
    // stops there rather than running to the cap.
    if (std::abs(next - p) < tolerance) break;
    p = next;
  }
  return fit;
}

// The engine's inputs for `c` without the rounding of "B2F.dat" (0.1 degree, 0.01 mm Al): a fit
// needs the model to follow its parameter smoothly. The beam-axis spectrum is the model's as typed.
EngineInputs ExactInputs(const ConditionTables& tables, const FieldConditions& c) {
  const PreparedConditions p = PrepareConditions(tables, c);
  // The prepared inputs are kept, including their beam-axis spectrum, but the five run parameters
  // are overwritten below with the unrounded values, narrowed to float.
  EngineInputs inputs = p.inputs;
  const RunParametersOf<double> cm = RunParametersFor(p.used);
  inputs.params.tubeVoltage = static_cast<float>(cm.tubeVoltage);
  inputs.params.targetAngle = static_cast<float>(cm.targetAngle);
  inputs.params.inherentFilter = static_cast<float>(cm.inherentFilter);
  inputs.params.addedAl = static_cast<float>(cm.addedAl);
  inputs.params.addedCu = static_cast<float>(cm.addedCu);
  return inputs;
}

// The model's relative air kerma at each position of the plane 100 cm from the focus, over its centre.
std::vector<double> HeelAtPlanePositions(const ConditionTables& tables, const EngineInputs& inputs,
                                         const std::vector<double>& planeXCm, EmissionModel model,
                                         const StopRequested& stop) {
  // Slot 0 holds the centre (x = 0) and slot i + 1 holds point i, so the normalising value is
  // computed in the same parallel pass as the points.
  std::vector<double> kerma(planeXCm.size() + 1);
  ForEachMeasurement(static_cast<int>(kerma.size()), stop, [&](int index) {
    const float x = index == 0 ? 0.0f : static_cast<float>(planeXCm[index - 1]);
    PointFault fault{};
    // Each point lies on the line y = 0 of the plane; an empty result means the model has nothing
    // there to normalise.
    const std::optional<double> k = RelativeAirKermaAt(tables.engine, inputs, x, 0.0f, fault, model);
    if (!k)
      throw ModelError(Text({"焦点から 100 cm で x = {1} cm の点に、半価層のある光子が届きません",
                             "no photons with a half-value layer reach x = {1} cm at 100 cm from the focus"},
                            {FormatShortest(std::round(x * 1000) / 1000)}));
    kerma[index] = *k;
  });
  std::vector<double> relative(planeXCm.size());
  // Dividing by the centre makes the model 1 at x = 0, like a profile from NormalisedHeel.
  for (size_t i = 0; i < relative.size(); ++i) relative[i] = kerma[i + 1] / kerma[0];
  return relative;
}

std::vector<double> PlanePositions(const std::vector<double>& positionsCm, double distanceCm) {
  std::vector<double> x;
  // Positions are scaled by similar triangles to the reference plane: with kReferenceDistanceCm of
  // 100, a point 10 cm from the centre at 50 cm maps to 20 cm.
  for (double p : positionsCm) x.push_back(p * kReferenceDistanceCm / distanceCm);
  return x;
}

double FittedAngleLimit(double degrees) {
  // The typed angle is brought inside the model's range so that FitAngle's start, and the HVL fits
  // that use the angle, stay valid.
  return std::clamp(degrees, kAngleRangeDegrees.low, kAngleRangeDegrees.high);
}

std::vector<double> HvlSigmas(const QaMeasurements& m) {
  std::vector<double> sigma;
  // Each sigma is in mm: 3.1 mm at 3 % gives 0.093 mm.
  for (const HvlMeasurement& h : m.hvls) sigma.push_back(h.hvlMm * h.uncertaintyPercent / 100);
  return sigma;
}

// The model's HVL1 of every measurement with each inherent filtration: [filtration][measurement].
std::vector<std::vector<double>> HvlsWithInherent(const ConditionTables& tables, const QaMeasurements& m,
                                                  const FieldConditions& nominal, double angleDegrees,
                                                  const std::vector<double>& inherentMm,
                                                  const StopRequested& stop) {
  const size_t n = m.hvls.size();
  std::vector<std::vector<double>> values(inherentMm.size(), std::vector<double>(n));
  ForEachMeasurement(static_cast<int>(inherentMm.size() * n), stop, [&](int item) {
    // The work index is flattened as filtration × n + measurement: with n = 3, item 7 is
    // filtration 2, measurement 1. With no HVLs, count is 0 and the work never runs.
    const size_t p = item / n, i = item % n;
    const HvlMeasurement& h = m.hvls[i];
    // Each model HVL uses the measurement's own kV and added Al, the given angle and trial
    // filtration, and the nominal added Cu and model.
    values[p][i] = ModelHvlMm(
        tables, {h.kv, angleDegrees, inherentMm[p], h.addedAlMm, nominal.addedCuMm, nominal.model});
  });
  return values;
}

std::string Thousandths(double v) { return FormatShortest(std::round(v * 1000) / 1000); }

// Refuses, by its number, the first HVL the model cannot give with any inherent filtration it is
// fitted over: a mistyped unit or value, which would otherwise leave nothing to fit.
void RefuseHvlsBeyondTheModel(const ConditionTables& tables, const QaMeasurements& m,
                              const FieldConditions& nominal, double angleDegrees,
                              const StopRequested& stop) {
  // The model is evaluated only at the two ends of the search range. Index 0 is taken as the
  // lowest HVL the model can give and index 1 as the highest.
  const std::vector<std::vector<double>> reach =
      HvlsWithInherent(tables, m, nominal, angleDegrees, {0.0, kMaxFittedInherentMm}, stop);
  for (size_t i = 0; i < m.hvls.size(); ++i) {
    const HvlMeasurement& h = m.hvls[i];
    // kBeyondModelSigmas standard deviations as a fraction of the value: no product overflows.
    const double allowance = kBeyondModelSigmas * h.uncertaintyPercent / 100;
    const bool low = h.hvlMm * (1 + allowance) < reach[0][i];
    // A measurement passes if, widened by its allowance either way, it can still meet the model's
    // range. A low one is reported before a high one is checked.
    if (!low && !(h.hvlMm * (1 - allowance) > reach[1][i])) continue;
    const std::string number = std::to_string(i + 1), measured = FormatShortest(h.hvlMm),
                      kv = FormatShortest(h.kv);
    if (low)
      throw FitError(
          Text({"HVL {1}: {3} kV で測った {2} mm Al は、どの固有ろ過のモデルよりも小さすぎます（固有ろ過 "
                "0 mm Al でも {4} mm Al）。測定値、単位、付加ろ過を確かめてください",
                "HVL {1}: {2} mm Al measured at {3} kV is lower than the model gives with any "
                "inherent filtration ({4} mm Al with none); check the value, its unit and the "
                "added filtration"},
               {number, measured, kv, Thousandths(reach[0][i])}));
    throw FitError(
        Text({"HVL {1}: {3} kV で測った {2} mm Al は、固有ろ過 {5} mm Al までのどのモデルよりも大きすぎます"
              "（固有ろ過 {5} mm Al でも {4} mm Al）。測定値、単位、付加ろ過を確かめてください",
              "HVL {1}: {2} mm Al measured at {3} kV is higher than the model gives with any "
              "inherent filtration up to {5} mm Al ({4} mm Al with {5}); check the value, its "
              "unit and the added filtration"},
             {number, measured, kv, Thousandths(reach[1][i]), FormatShortest(kMaxFittedInherentMm)}));
  }
}

OneParameterFit FitInherent(const ConditionTables& tables, const QaMeasurements& m,
                            const FieldConditions& nominal, double angleDegrees, double startMm,
                            const StopRequested& stop) {
  std::vector<double> measured;
  for (const HvlMeasurement& h : m.hvls) measured.push_back(h.hvlMm);
  const std::vector<double> sigma = HvlSigmas(m);
  // The lambda captures by reference and is used only within this call. Each call evaluates every
  // HVL for every candidate filtration in one parallel pass.
  const ModelAt model = [&](const std::vector<double>& inherent) {
    return HvlsWithInherent(tables, m, nominal, angleDegrees, inherent, stop);
  };
  // A 0.02 mm finite-difference step; convergence is declared when the step falls below 0.1 µm.
  constexpr double kStepMm = 0.02, kToleranceMm = 1e-4;
  const OneParameterFit fit =
      GaussNewton(model, measured, sigma, startMm, 0.0, kMaxFittedInherentMm, kStepMm, kToleranceMm,
                  {"HVL がろ過によって変わりません", "the HVLs do not change with the filtration"});
  if (fit.atLimit) {
    // Named: the measurement that pulls hardest beyond the limit, in its standard deviations.
    const bool low = fit.value <= 0;
    size_t worst = 0;
    // The worst measurement is the one with the largest residual in sigmas, counted in the
    // direction beyond the bound: negative at 0 and positive at the maximum, hence the sign flip.
    for (size_t i = 1; i < measured.size(); ++i)
      if ((measured[i] - fit.model[i]) / sigma[i] * (low ? -1 : 1) >
          (measured[worst] - fit.model[worst]) / sigma[worst] * (low ? -1 : 1))
        worst = i;
    throw FitError(Text(
        {"測った HVL1 は、固有ろ過 {1} mm Al のモデルより{2}なります（{3} kV で測定 {4} mm、モデル {5} mm）。"
         "測定値、付加ろ過、ターゲット角度を確かめてください",
         "the measured HVL1s are {2} than the model gives with {1} mm Al of inherent filtration "
         "(at {3} kV: measured {4} mm, model {5} mm); check the measurements, the added "
         "filtration and the target angle"},
        {FormatShortest(fit.value), low ? Text({"小さく", "lower"}) : Text({"大きく", "higher"}),
         FormatShortest(m.hvls[worst].kv), Thousandths(measured[worst]), Thousandths(fit.model[worst])}));
  }
  return fit;
}

OneParameterFit FitAngle(const ConditionTables& tables, const HeelProfile& heel,
                         const FieldConditions& nominal, double inherentMm, double startDegrees,
                         const StopRequested& stop) {
  // NormalisedHeel gives one value per point in the same order, so measured, sigma and positions
  // stay parallel to heel.points.
  const std::vector<double> measured = NormalisedHeel(heel);
  std::vector<double> sigma, positions;
  for (size_t i = 0; i < measured.size(); ++i) {
    // The sigma is a percentage of each normalised value, so points with a lower relative kerma
    // get a smaller absolute sigma.
    sigma.push_back(measured[i] * heel.uncertaintyPercent / 100);
    positions.push_back(heel.points[i].positionCm);
  }
  const std::vector<double> planeX = PlanePositions(positions, heel.distanceCm);
  const ModelAt model = [&](const std::vector<double>& angles) {
    std::vector<std::vector<double>> values;
    for (double angle : angles) {
      // Each trial angle builds full conditions at the heel's kV and the current filtration, and
      // goes through ExactInputs so the profile follows the angle smoothly.
      const FieldConditions c{heel.kv,           angle,        inherentMm, nominal.addedAlMm,
                              nominal.addedCuMm, nominal.model};
      values.push_back(HeelAtPlanePositions(tables, ExactInputs(tables, c), planeX, c.model, stop));
    }
    return values;
  };
  constexpr double kStepDegrees = 0.05, kToleranceDegrees = 1e-3;
  return GaussNewton(model, measured, sigma, startDegrees, kAngleRangeDegrees.low, kAngleRangeDegrees.high,
                     kStepDegrees, kToleranceDegrees,
                     {"ヒール効果のプロファイルが角度によって変わりません（中心から離れた点がありません）",
                      "the heel profile does not change with the angle (no point away from the centre)"});
}

// The chi-square of `residuals` in units of `sigma`, with one parameter fitted to `informative` of them.
Agreement AgreementOf(const std::vector<double>& residuals, const std::vector<double>& sigma,
                      size_t informative) {
  Agreement a;
  for (size_t i = 0; i < residuals.size(); ++i)
    a.chiSquare += (residuals[i] / sigma[i]) * (residuals[i] / sigma[i]);
  // One parameter is fitted, so the degrees of freedom are the informative count minus one,
  // floored at 0: three HVLs give 2.
  a.degreesOfFreedom = std::max(0, static_cast<int>(informative) - 1);
  return a;
}

// The centre of a profile is 1 by its normalisation: a point at 0 cm, or the centre interpolated from
// a profile not normalised, tells nothing about the angle.
size_t InformativeHeelPoints(const HeelProfile& heel) {
  const size_t atCentre = std::count_if(heel.points.begin(), heel.points.end(),
                                        [](const HeelPoint& p) { return p.positionCm == 0; });
  const size_t interpolatedCentre = !heel.normalised && atCentre == 0 ? 1 : 0;
  // For example, 5 points not normalised with none at 0 give 4, and 5 normalised points with one
  // at 0 also give 4. The std::min keeps the size_t subtraction from wrapping.
  return heel.points.size() - atCentre - std::min(interpolatedCentre, heel.points.size() - atCentre);
}

OutputFit FitOutput(const ConditionTables& tables, const QaMeasurements& m, const TubeFit& tube,
                    Agreement& agreement) {
  OutputFit fit;
  std::vector<double> factors, sigmas;
  double weightSum = 0, weighted = 0;
  for (const OutputMeasurement& o : m.outputs) {
    // Each output is turned into a calibration factor for the fitted tube at its own kV and
    // distance, with a sigma that is a percentage of that factor.
    const FieldConditions c = tube.Tube(o.kv);
    const double factor =
        CalibrationFactor(CalibrationAt(c, o.outputUGyPerMas, o.distanceCm), tables.model, c.model);
    const double sigma = factor * o.uncertaintyPercent / 100;
    factors.push_back(factor);
    sigmas.push_back(sigma);
    weightSum += 1 / (sigma * sigma);
    weighted += factor / (sigma * sigma);
  }
  // The scale is the inverse-variance weighted mean. Factors 1.00 and 1.10, each with sigma 0.05,
  // give 1.05. FitTube calls this only when outputs exist; an empty set would divide 0 by 0.
  fit.scale = weighted / weightSum;
  std::vector<double> residuals;
  for (double factor : factors) residuals.push_back(factor - fit.scale);
  agreement = AgreementOf(residuals, sigmas, factors.size());
  // The scale's standard error, 1/√weightSum, is widened by the Birge ratio when the factors
  // scatter more than their sigmas allow.
  fit.scaleUncertainty = agreement.BirgeRatio() / std::sqrt(weightSum);
  const auto [low, high] = std::minmax_element(factors.begin(), factors.end());
  // The spread is the factors' range over the scale, in percent: (1.10 − 1.00) / 1.05 gives 9.5 %.
  fit.spreadPercent = (*high - *low) / fit.scale * 100;
  for (size_t i = 0; i < m.outputs.size(); ++i) {
    const OutputMeasurement& o = m.outputs[i];
    // The measurement over its own factor is the model's sum at its distance; times the fitted scale.
    const double model = o.outputUGyPerMas * fit.scale / factors[i];
    fit.rows.push_back({o.kv, o.distanceCm, o.outputUGyPerMas, model, o.outputUGyPerMas - model});
  }
  return fit;
}

// Two significant digits: 1005.9 as "1000", 0.4712 as "0.47".
std::string TwoDigits(double v) {
  // Zero, negative and non-finite values have no logarithm here and are shown as they are.
  if (!(v > 0) || !std::isfinite(v)) return FormatShortest(v);
  // For 1005.9, floor(log10) is 3, so the exponent is 2 and the value is rounded to hundreds. For
  // 0.4712 it is −1, giving −2, and the value is rounded to hundredths.
  const int exponent = static_cast<int>(std::floor(std::log10(v))) - 1;
  const double unit = std::pow(10.0, std::abs(exponent));  // a whole number, exactly
  return FormatShortest(exponent >= 0 ? std::round(v / unit) * unit : std::round(v * unit) / unit);
}

// Why a parameter's uncertainty is so wide: its measurements disagree with the model, or they hardly
// depend on it.
std::string WhyTooWide(const Agreement& a, const Bilingual& disagree, const Bilingual& independent) {
  // The reduced chi-square is shown with two decimals below 10 and as a whole number above.
  if (a.Disagrees()) return Text(disagree, {FormatPattern(a.Reduced(), a.Reduced() < 10 ? "0.00" : "0")});
  return std::string(Text(independent));
}

// A parameter whose uncertainty is wider than the whole range it is sought in is no result.
void RefuseUntrusted(const TubeFit& fit) {
  const double angleRange = kAngleRangeDegrees.high - kAngleRangeDegrees.low;
  // The negated comparison also refuses a NaN uncertainty. A parameter that was not fitted is
  // never checked.
  if (fit.inherentFitted && !(fit.inherentUncertaintyMm <= kMaxFittedInherentMm))
    throw FitError(Text(
        {"固有ろ過はあてはめられません: 不確かさ ±{1} mm Al が、探す範囲 0〜{2} mm Al "
         "全体より広くなります。{3}",
         "the inherent filtration cannot be fitted: its uncertainty ±{1} mm Al is wider than the whole "
         "range it is sought in, 0..{2} mm Al; {3}"},
        {TwoDigits(fit.inherentUncertaintyMm), FormatShortest(kMaxFittedInherentMm),
         WhyTooWide(fit.hvlAgreement,
                    {"HVL がモデルと合いません（換算カイ二乗 χ²/ν = {1}）",
                     "the HVLs disagree with the model (reduced chi-square {1})"},
                    {"HVL がろ過によってほとんど変わりません（電圧や付加ろ過の違う HVL を加えてください）",
                     "the HVLs hardly change with the filtration (add HVLs at other voltages or added "
                     "filtrations)"})}));
  // The angle's limit is the width of the model's whole angle range.
  if (fit.angleFitted && !(fit.angleUncertaintyDegrees <= angleRange))
    throw FitError(Text(
        {"ターゲット角度はあてはめられません: 不確かさ ±{1}° が、モデルの範囲 {2}〜{3}° "
         "全体より広くなります。{4}",
         "the target angle cannot be fitted: its uncertainty ±{1}° is wider than the model's whole range, "
         "{2}..{3}°; {4}"},
        {TwoDigits(fit.angleUncertaintyDegrees), FormatShortest(kAngleRangeDegrees.low),
         FormatShortest(kAngleRangeDegrees.high),
         WhyTooWide(fit.heelAgreement,
                    {"ヒール効果のプロファイルがモデルと合いません（換算カイ二乗 χ²/ν = {1}）",
                     "the heel profile disagrees with the model (reduced chi-square {1})"},
                    {"ヒール効果のプロファイルが角度によってほとんど変わりません（中心から離れた点を測ってく"
                     "ださい）",
                     "the heel profile hardly changes with the angle (measure points farther from the "
                     "centre)"})}));
}

}  // namespace

double ModelHvlMm(const ConditionTables& tables, const FieldConditions& c) {
  // The half-value layer comes in cm from the beam-axis spectrum of the unrounded inputs and is
  // returned in mm.
  return BeamAxisHalfValueLayerCm(tables.engine, ExactInputs(tables, c).axis) * kMmPerCm;
}

std::vector<double> ModelHeel(const ConditionTables& tables, const FieldConditions& c, double distanceCm,
                              const std::vector<double>& positionsCm) {
  // Passing no stop callback means this public evaluation runs as one batch and cannot be
  // interrupted.
  return HeelAtPlanePositions(tables, ExactInputs(tables, c), PlanePositions(positionsCm, distanceCm),
                              c.model, {});
}

FieldConditions TubeFit::Tube(double kv) const {
  // The fitted angle and filtration are combined with the nominal added filters and model, at the
  // kV asked for.
  return {kv, angleDegrees, inherentMm, nominal.addedAlMm, nominal.addedCuMm, nominal.model};
}

FieldConditions TubeFit::TubeForTheBoxes(double kv) const {
  FieldConditions tube = Tube(kv);
  // The values are rounded to the steps the boxes hold, 0.1 degree and 0.01 mm Al: 12.345° becomes
  // 12.3° and 1.2345 mm becomes 1.23 mm.
  tube.angleDegrees = std::round(tube.angleDegrees * 10) / 10;
  tube.inherentMm = std::round(tube.inherentMm * 100) / 100;
  return tube;
}

TubeFit FitTube(const ConditionTables& tables, const QaMeasurements& m, const FieldConditions& nominal,
                const StopRequested& stop) {
  TubeFit fit;
  fit.nominal = nominal;
  fit.angleDegrees = FittedAngleLimit(nominal.angleDegrees);
  fit.inherentMm = nominal.inherentMm;
  // This check runs before any iteration, so a mistyped HVL is named by its number rather than
  // ending up as a fit pinned at a limit.
  if (!m.hvls.empty()) RefuseHvlsBeyondTheModel(tables, m, nominal, fit.angleDegrees, stop);
  // The filtration at the typed angle, the angle at that filtration, and again until neither moves:
  // the HVL depends a little on the angle through the path in the target, the heel on the filtration.
  constexpr int kMaxRounds = 8;
  constexpr double kSettledMm = 1e-3, kSettledDegrees = 1e-3;
  const bool both = m.heel && !m.hvls.empty();
  // A single round suffices when only one kind of measurement is present, because nothing feeds
  // back between the parameters.
  for (int round = 0; round < (both ? kMaxRounds : 1); ++round) {
    const double inherentBefore = fit.inherentMm, angleBefore = fit.angleDegrees;
    if (!m.hvls.empty()) {
      const OneParameterFit inherent =
          FitInherent(tables, m, nominal, fit.angleDegrees, fit.inherentMm, stop);
      fit.inherentMm = inherent.value;
      fit.inherentUncertaintyMm = inherent.uncertainty;
      fit.inherentFitted = true;
    }
    if (m.heel) {
      const OneParameterFit angle =
          FitAngle(tables, *m.heel, nominal, fit.inherentMm, fit.angleDegrees, stop);
      fit.angleDegrees = angle.value;
      fit.angleUncertaintyDegrees = angle.uncertainty;
      fit.angleFitted = true;
      fit.angleAtLimit = angle.atLimit;
    }
    // At least two rounds are required, so the filtration fitted at the typed angle is refitted at
    // the fitted angle before the parameters can count as settled.
    if (round > 0 && std::abs(fit.inherentMm - inherentBefore) < kSettledMm &&
        std::abs(fit.angleDegrees - angleBefore) < kSettledDegrees)
      break;
  }
  // Every residual against the tube as reported.
  const std::vector<double> hvlModel =
      HvlsWithInherent(tables, m, nominal, fit.angleDegrees, {fit.inherentMm}, stop)[0];
  std::vector<double> residuals;
  for (size_t i = 0; i < m.hvls.size(); ++i) {
    const HvlMeasurement& h = m.hvls[i];
    // The row's last field is the total aluminium in the beam: the fitted inherent filtration plus
    // the measurement's added Al.
    fit.hvls.push_back({h.kv, h.hvlMm, hvlModel[i], h.hvlMm - hvlModel[i],
                        h.hvlMm * h.uncertaintyPercent / 100, fit.inherentMm + h.addedAlMm});
    residuals.push_back(fit.hvls.back().residualMm);
  }
  fit.hvlAgreement = AgreementOf(residuals, HvlSigmas(m), m.hvls.size());
  // The Birge ratio widens the uncertainty only when the HVLs scatter beyond their sigmas;
  // otherwise it multiplies by 1.
  fit.inherentUncertaintyMm *= fit.hvlAgreement.BirgeRatio();
  if (m.heel) {
    const std::vector<double> measured = NormalisedHeel(*m.heel);
    std::vector<double> positions, sigma;
    for (const HeelPoint& p : m.heel->points) positions.push_back(p.positionCm);
    const FieldConditions tube = fit.Tube(m.heel->kv);
    const std::vector<double> model = HeelAtPlanePositions(
        tables, ExactInputs(tables, tube), PlanePositions(positions, m.heel->distanceCm), tube.model, stop);
    residuals.clear();
    for (size_t i = 0; i < measured.size(); ++i) {
      sigma.push_back(measured[i] * m.heel->uncertaintyPercent / 100);
      residuals.push_back(measured[i] - model[i]);
      fit.heel.push_back({positions[i], measured[i], model[i], residuals[i], sigma[i]});
    }
    // The points fixed at 1 by normalisation are left out of the degrees of freedom, but their
    // residuals still count in the chi-square.
    fit.heelAgreement = AgreementOf(residuals, sigma, InformativeHeelPoints(*m.heel));
    fit.angleUncertaintyDegrees *= fit.heelAgreement.BirgeRatio();
  }
  // The tube is refused before the outputs are fitted, so no output scale is ever computed for an
  // untrusted tube.
  RefuseUntrusted(fit);
  if (!m.outputs.empty()) fit.output = FitOutput(tables, m, fit, fit.outputAgreement);
  return fit;
}

FitInterrupted::FitInterrupted()
    : std::runtime_error(std::string(Text({"あてはめを中断しました", "the fit was interrupted"}))) {}

double Agreement::Reduced() const {
  // NaN without degrees of freedom lets callers tell "not measurable" apart from a value.
  return degreesOfFreedom > 0 ? chiSquare / degreesOfFreedom : std::numeric_limits<double>::quiet_NaN();
}

bool Agreement::Disagrees() const {
  if (degreesOfFreedom <= 0) return false;
  // The chi-square exceeded by chance with probability 1 / kDisagreementOdds, by Wilson and Hilferty's
  // cube-root approximation (1931), within a few per cent down to one degree of freedom; 3.0902 is the
  // standard normal deviate exceeded with that probability.
  constexpr double kNormalDeviate = 3.0902;
  static_assert(kDisagreementOdds == 1000, "kNormalDeviate belongs to odds of 1 in 1000");
  // The limit is v(1 − 2/(9v) + z√(2/(9v)))³. With one degree of freedom, spread is 0.222, the
  // bracket is 2.235 and the limit is about 11.16.
  const double v = degreesOfFreedom, spread = 2 / (9 * v);
  const double limit = v * std::pow(1 - spread + kNormalDeviate * std::sqrt(spread), 3);
  return chiSquare > limit;
}

double Agreement::BirgeRatio() const {
  const double reduced = Reduced();
  // A NaN reduced value fails the comparison, so the ratio is 1 and no uncertainty is widened.
  return reduced > 1 ? std::sqrt(reduced) : 1;
}

Agreement operator+(const Agreement& a, const Agreement& b) {
  // Chi-squares and degrees of freedom add, so agreements from separate sets combine into one
  // test.
  return {a.chiSquare + b.chiSquare, a.degreesOfFreedom + b.degreesOfFreedom};
}

}  // namespace orvane
