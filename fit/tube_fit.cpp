#include "tube_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
  double p = std::clamp(start, low, high);
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    const double beside = p + step <= high ? p + step : p - step;
    const std::vector<std::vector<double>> m = modelAt({p, beside});
    double curvature = 0, gradient = 0;
    for (size_t i = 0; i < measured.size(); ++i) {
      const double slope = (m[1][i] - m[0][i]) / (beside - p);
      const double weight = 1.0 / (sigma[i] * sigma[i]);
      curvature += slope * slope * weight;
      gradient += slope * (measured[i] - m[0][i]) * weight;
    }
    if (!(curvature > 0) || !std::isfinite(curvature)) throw FitError(std::string(Text(flat)));
    const double next = std::clamp(p + gradient / curvature, low, high);
    fit = {p, 1.0 / std::sqrt(curvature), m[0], (p == low && gradient < 0) || (p == high && gradient > 0)};
    if (std::abs(next - p) < tolerance) break;
    p = next;
  }
  return fit;
}

// The engine's inputs for `c` without the rounding of "B2F.dat" (0.1 degree, 0.01 mm Al): a fit
// needs the model to follow its parameter smoothly. The beam-axis spectrum is the model's as typed.
EngineInputs ExactInputs(const ConditionTables& tables, const FieldConditions& c) {
  const PreparedConditions p = PrepareConditions(tables, c);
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
                                         const std::vector<double>& planeXCm, EmissionModel model) {
  std::vector<double> kerma(planeXCm.size() + 1);
  ForEachItem(static_cast<int>(kerma.size()), FieldThreads(0), nullptr, [&](int index) {
    const float x = index == 0 ? 0.0f : static_cast<float>(planeXCm[index - 1]);
    PointFault fault{};
    const std::optional<double> k = RelativeAirKermaAt(tables.engine, inputs, x, 0.0f, fault, model);
    if (!k)
      throw ModelError(Text({"焦点から 100 cm で x = {1} cm の点に、半価層のある光子が届きません",
                             "no photons with a half-value layer reach x = {1} cm at 100 cm from the focus"},
                            {FormatShortest(std::round(x * 1000) / 1000)}));
    kerma[index] = *k;
  });
  std::vector<double> relative(planeXCm.size());
  for (size_t i = 0; i < relative.size(); ++i) relative[i] = kerma[i + 1] / kerma[0];
  return relative;
}

std::vector<double> PlanePositions(const std::vector<double>& positionsCm, double distanceCm) {
  std::vector<double> x;
  for (double p : positionsCm) x.push_back(p * kReferenceDistanceCm / distanceCm);
  return x;
}

double FittedAngleLimit(double degrees) {
  return std::clamp(degrees, kAngleRangeDegrees.low, kAngleRangeDegrees.high);
}

OneParameterFit FitInherent(const ConditionTables& tables, const QaMeasurements& m,
                            const FieldConditions& nominal, double angleDegrees, double startMm) {
  std::vector<double> measured, sigma;
  for (const HvlMeasurement& h : m.hvls) {
    measured.push_back(h.hvlMm);
    sigma.push_back(h.hvlMm * h.uncertaintyPercent / 100);
  }
  const size_t n = m.hvls.size();
  const ModelAt model = [&](const std::vector<double>& inherent) {
    std::vector<std::vector<double>> values(inherent.size(), std::vector<double>(n));
    ForEachItem(static_cast<int>(inherent.size() * n), FieldThreads(0), nullptr, [&](int item) {
      const size_t p = item / n, i = item % n;
      const HvlMeasurement& h = m.hvls[i];
      values[p][i] = ModelHvlMm(
          tables, {h.kv, angleDegrees, inherent[p], h.addedAlMm, nominal.addedCuMm, nominal.model});
    });
    return values;
  };
  constexpr double kStepMm = 0.02, kToleranceMm = 1e-4;
  const OneParameterFit fit =
      GaussNewton(model, measured, sigma, startMm, 0.0, kMaxFittedInherentMm, kStepMm, kToleranceMm,
                  {"HVL がろ過によって変わりません", "the HVLs do not change with the filtration"});
  if (fit.atLimit) {
    const bool low = fit.value <= 0;
    throw FitError(Text(
        {"測った HVL1 は、固有ろ過 {1} mm Al のモデルより{2}なります（{3} kV で測定 {4} mm、モデル {5} mm）。"
         "測定値、付加ろ過、ターゲット角度を確かめてください",
         "the measured HVL1s are {2} than the model gives with {1} mm Al of inherent filtration "
         "(at {3} kV: measured {4} mm, model {5} mm); check the measurements, the added "
         "filtration and the target angle"},
        {FormatShortest(fit.value), low ? Text({"小さく", "lower"}) : Text({"大きく", "higher"}),
         FormatShortest(m.hvls[0].kv), FormatShortest(std::round(measured[0] * 1000) / 1000),
         FormatShortest(std::round(fit.model[0] * 1000) / 1000)}));
  }
  return fit;
}

OneParameterFit FitAngle(const ConditionTables& tables, const HeelProfile& heel,
                         const FieldConditions& nominal, double inherentMm, double startDegrees) {
  const std::vector<double> measured = NormalisedHeel(heel);
  std::vector<double> sigma, positions;
  for (size_t i = 0; i < measured.size(); ++i) {
    sigma.push_back(measured[i] * heel.uncertaintyPercent / 100);
    positions.push_back(heel.points[i].positionCm);
  }
  const ModelAt model = [&](const std::vector<double>& angles) {
    std::vector<std::vector<double>> values;
    for (double angle : angles)
      values.push_back(
          ModelHeel(tables, {heel.kv, angle, inherentMm, nominal.addedAlMm, nominal.addedCuMm, nominal.model},
                    heel.distanceCm, positions));
    return values;
  };
  constexpr double kStepDegrees = 0.05, kToleranceDegrees = 1e-3;
  return GaussNewton(model, measured, sigma, startDegrees, kAngleRangeDegrees.low, kAngleRangeDegrees.high,
                     kStepDegrees, kToleranceDegrees,
                     {"ヒール効果のプロファイルが角度によって変わりません（中心から離れた点がありません）",
                      "the heel profile does not change with the angle (no point away from the centre)"});
}

OutputFit FitOutput(const ConditionTables& tables, const QaMeasurements& m, const TubeFit& tube) {
  OutputFit fit;
  std::vector<double> factors, weights;
  double weightSum = 0, weighted = 0;
  for (const OutputMeasurement& o : m.outputs) {
    const FieldConditions c = tube.Tube(o.kv);
    const double factor =
        CalibrationFactor(CalibrationAt(c, o.outputUGyPerMas, o.distanceCm), tables.model, c.model);
    const double sigma = factor * o.uncertaintyPercent / 100;
    factors.push_back(factor);
    weightSum += 1 / (sigma * sigma);
    weighted += factor / (sigma * sigma);
  }
  fit.scale = weighted / weightSum;
  fit.scaleUncertainty = 1 / std::sqrt(weightSum);
  const auto [low, high] = std::minmax_element(factors.begin(), factors.end());
  fit.spreadPercent = (*high - *low) / fit.scale * 100;
  for (size_t i = 0; i < m.outputs.size(); ++i) {
    const OutputMeasurement& o = m.outputs[i];
    // The measurement over its own factor is the model's sum at its distance; times the fitted scale.
    const double model = o.outputUGyPerMas * fit.scale / factors[i];
    fit.rows.push_back({o.kv, o.distanceCm, o.outputUGyPerMas, model, o.outputUGyPerMas - model});
  }
  return fit;
}

}  // namespace

double ModelHvlMm(const ConditionTables& tables, const FieldConditions& c) {
  return BeamAxisHalfValueLayerCm(tables.engine, ExactInputs(tables, c).axis) * kMmPerCm;
}

std::vector<double> ModelHeel(const ConditionTables& tables, const FieldConditions& c, double distanceCm,
                              const std::vector<double>& positionsCm) {
  return HeelAtPlanePositions(tables, ExactInputs(tables, c), PlanePositions(positionsCm, distanceCm),
                              c.model);
}

FieldConditions TubeFit::Tube(double kv) const {
  return {kv, angleDegrees, inherentMm, nominal.addedAlMm, nominal.addedCuMm, nominal.model};
}

FieldConditions TubeFit::TubeForTheBoxes(double kv) const {
  FieldConditions tube = Tube(kv);
  tube.angleDegrees = std::round(tube.angleDegrees * 10) / 10;
  tube.inherentMm = std::round(tube.inherentMm * 100) / 100;
  return tube;
}

TubeFit FitTube(const ConditionTables& tables, const QaMeasurements& m, const FieldConditions& nominal) {
  TubeFit fit;
  fit.nominal = nominal;
  fit.angleDegrees = FittedAngleLimit(nominal.angleDegrees);
  fit.inherentMm = nominal.inherentMm;
  // The filtration at the typed angle, the angle at that filtration, and again until neither moves:
  // the HVL depends a little on the angle through the path in the target, the heel on the filtration.
  constexpr int kMaxRounds = 8;
  constexpr double kSettledMm = 1e-3, kSettledDegrees = 1e-3;
  const bool both = m.heel && !m.hvls.empty();
  for (int round = 0; round < (both ? kMaxRounds : 1); ++round) {
    const double inherentBefore = fit.inherentMm, angleBefore = fit.angleDegrees;
    if (!m.hvls.empty()) {
      const OneParameterFit inherent = FitInherent(tables, m, nominal, fit.angleDegrees, fit.inherentMm);
      fit.inherentMm = inherent.value;
      fit.inherentUncertaintyMm = inherent.uncertainty;
      fit.inherentFitted = true;
    }
    if (m.heel) {
      const OneParameterFit angle = FitAngle(tables, *m.heel, nominal, fit.inherentMm, fit.angleDegrees);
      fit.angleDegrees = angle.value;
      fit.angleUncertaintyDegrees = angle.uncertainty;
      fit.angleFitted = true;
      fit.angleAtLimit = angle.atLimit;
    }
    if (round > 0 && std::abs(fit.inherentMm - inherentBefore) < kSettledMm &&
        std::abs(fit.angleDegrees - angleBefore) < kSettledDegrees)
      break;
  }
  // Every residual against the tube as reported.
  std::vector<double> hvlModel(m.hvls.size());
  ForEachItem(static_cast<int>(m.hvls.size()), FieldThreads(0), nullptr, [&](int i) {
    const HvlMeasurement& h = m.hvls[i];
    hvlModel[i] = ModelHvlMm(
        tables, {h.kv, fit.angleDegrees, fit.inherentMm, h.addedAlMm, nominal.addedCuMm, nominal.model});
  });
  for (size_t i = 0; i < m.hvls.size(); ++i) {
    const HvlMeasurement& h = m.hvls[i];
    fit.hvls.push_back({h.kv, h.hvlMm, hvlModel[i], h.hvlMm - hvlModel[i],
                        h.hvlMm * h.uncertaintyPercent / 100, fit.inherentMm + h.addedAlMm});
  }
  if (m.heel) {
    const std::vector<double> measured = NormalisedHeel(*m.heel);
    std::vector<double> positions;
    for (const HeelPoint& p : m.heel->points) positions.push_back(p.positionCm);
    const std::vector<double> model = ModelHeel(tables, fit.Tube(m.heel->kv), m.heel->distanceCm, positions);
    for (size_t i = 0; i < measured.size(); ++i)
      fit.heel.push_back({positions[i], measured[i], model[i], measured[i] - model[i],
                          measured[i] * m.heel->uncertaintyPercent / 100});
  }
  if (!m.outputs.empty()) fit.output = FitOutput(tables, m, fit);
  return fit;
}

}  // namespace orvane
