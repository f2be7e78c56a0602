// Round trips: measurements made by each emission model itself at a known filtration and angle are
// fitted back with that model.
#include "tube_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "english_messages.h"
#include "fit_report.h"
#include "tube_output.h"

namespace orvane {
namespace {

// The tube the measurements come from, and the one typed before fitting.
constexpr FieldConditions kTrueTube{80, 13.0, 3.4, 0.0, 0.0};
constexpr FieldConditions kTypedTube{80, 16.0, 2.5, 0.0, 0.0};
const std::vector<double> kHvlKv{60, 80, 100, 120};
const std::vector<double> kHeelCm{-13.5, -9, -4.5, 0, 4.5, 9, 13.5};  // at 90 cm, 7 points
constexpr double kHeelDistanceCm = 90;

class TubeFitTest : public testing::TestWithParam<EmissionModel> {
 protected:
  static void SetUpTestSuite() {
    tables_ = std::make_unique<ConditionTables>();
    ReadConditionTables(*tables_, std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat");
  }
  static const ConditionTables& Tables() { return *tables_; }

  // `c` with the emission model under test.
  static FieldConditions Modelled(FieldConditions c) {
    c.model = GetParam();
    return c;
  }
  static FieldConditions TrueTube() { return Modelled(kTrueTube); }
  static FieldConditions TypedTube() { return Modelled(kTypedTube); }

  // What the true tube gives, each value times (1 + noise * its uncertainty) with `noise` drawn from
  // a standard normal distribution when `withNoise`.
  static QaMeasurements Measured(bool withNoise, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal;
    auto noisy = [&](double value, double percent) {
      return withNoise ? value * (1 + normal(random) * percent / 100) : value;
    };
    QaMeasurements m;
    m.date = "2026-12-12";
    for (double kv : kHvlKv) {
      FieldConditions c = TrueTube();
      c.kv = kv;
      m.hvls.push_back({kv, noisy(ModelHvlMm(Tables(), c), kDefaultHvlUncertaintyPercent), 0});
    }
    HeelProfile heel{80, kHeelDistanceCm, kDefaultHeelUncertaintyPercent, true, {}};
    const std::vector<double> kerma = ModelHeel(Tables(), TrueTube(), kHeelDistanceCm, kHeelCm);
    for (size_t i = 0; i < kHeelCm.size(); ++i)
      heel.points.push_back({kHeelCm[i], kHeelCm[i] == 0 ? 1.0 : noisy(kerma[i], heel.uncertaintyPercent)});
    m.heel = heel;
    return m;
  }

 private:
  static inline std::unique_ptr<ConditionTables> tables_;
};

TEST_P(TubeFitTest, FitsBackTheTubeThatMadeTheMeasurements) {
  const TubeFit fit = FitTube(Tables(), Measured(false), TypedTube());
  EXPECT_TRUE(fit.inherentFitted);
  EXPECT_TRUE(fit.angleFitted);
  EXPECT_FALSE(fit.angleAtLimit);
  EXPECT_NEAR(fit.inherentMm, kTrueTube.inherentMm, 0.01);
  EXPECT_NEAR(fit.angleDegrees, kTrueTube.angleDegrees, 0.02);
  // Stated uncertainties of a few per cent give a few tenths of a mm and of a degree.
  EXPECT_GT(fit.inherentUncertaintyMm, 0.02);
  EXPECT_LT(fit.inherentUncertaintyMm, 0.5);
  EXPECT_GT(fit.angleUncertaintyDegrees, 0.05);
  EXPECT_LT(fit.angleUncertaintyDegrees, 2);
  for (const HvlFitRow& r : fit.hvls) EXPECT_NEAR(r.residualMm, 0, 1e-3) << r.kv << " kV";
  for (const HeelFitRow& r : fit.heel) EXPECT_NEAR(r.residual, 0, 1e-4) << r.positionCm << " cm";
}

// Noise of the stated size: each fit lands within three of its standard deviations, for several draws.
TEST_P(TubeFitTest, FitsBackNoisyMeasurementsWithinTheirUncertainty) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const TubeFit fit = FitTube(Tables(), Measured(true, seed), TypedTube());
    EXPECT_LT(std::abs(fit.inherentMm - kTrueTube.inherentMm), 3 * fit.inherentUncertaintyMm)
        << fit.inherentMm;
    EXPECT_LT(std::abs(fit.angleDegrees - kTrueTube.angleDegrees), 3 * fit.angleUncertaintyDegrees)
        << fit.angleDegrees;
  }
}

TEST_P(TubeFitTest, ResidualsAreMeasuredMinusTheFittedModel) {
  const QaMeasurements m = Measured(true);
  const TubeFit fit = FitTube(Tables(), m, TypedTube());
  ASSERT_EQ(fit.hvls.size(), m.hvls.size());
  for (size_t i = 0; i < m.hvls.size(); ++i) {
    const double model = ModelHvlMm(Tables(), fit.Tube(m.hvls[i].kv));
    EXPECT_DOUBLE_EQ(fit.hvls[i].residualMm, m.hvls[i].hvlMm - model);
    EXPECT_DOUBLE_EQ(fit.hvls[i].totalFiltrationMm, fit.inherentMm);
  }
  const std::vector<double> heel = ModelHeel(Tables(), fit.Tube(80), kHeelDistanceCm, kHeelCm);
  for (size_t i = 0; i < kHeelCm.size(); ++i)
    EXPECT_DOUBLE_EQ(fit.heel[i].residual, m.heel->points[i].relativeKerma - heel[i]);
}

// One HVL is met exactly; without a heel the angle stays as typed, however the HVL would pull it.
TEST_P(TubeFitTest, OneHvlIsMetExactlyAndLeavesTheAngleAsTyped) {
  QaMeasurements m;
  m.hvls = {{100, 4.2, 1.0}};
  const TubeFit fit = FitTube(Tables(), m, TypedTube());
  EXPECT_FALSE(fit.angleFitted);
  EXPECT_EQ(fit.angleDegrees, kTypedTube.angleDegrees);
  EXPECT_EQ(fit.angleUncertaintyDegrees, 0);
  EXPECT_NEAR(fit.hvls[0].residualMm, 0, 1e-3);
  EXPECT_NEAR(fit.hvls[0].totalFiltrationMm, fit.inherentMm + 1.0, 1e-12);
}

TEST_P(TubeFitTest, AHeelAloneFitsTheAngleAtTheTypedFiltration) {
  QaMeasurements m = Measured(false);
  m.hvls.clear();
  FieldConditions typed = TypedTube();
  typed.inherentMm = kTrueTube.inherentMm;
  const TubeFit fit = FitTube(Tables(), m, typed);
  EXPECT_FALSE(fit.inherentFitted);
  EXPECT_EQ(fit.inherentMm, kTrueTube.inherentMm);
  EXPECT_NEAR(fit.angleDegrees, kTrueTube.angleDegrees, 0.02);
}

TEST_P(TubeFitTest, AnHvlBelowWhatTheBareTubeGivesIsRefused) {
  test::EnglishMessages english;
  QaMeasurements m;
  m.hvls = {{100, 0.3, 0}};
  try {
    FitTube(Tables(), m, TypedTube());
    ADD_FAILURE() << "fitted";
  } catch (const FitError& e) {
    EXPECT_NE(std::string(e.what()).find("lower than the model gives with 0 mm Al"), std::string::npos)
        << e.what();
  }
}

// Outputs made with one scale give it back, with no spread between them; their residuals are measured
// minus the fitted scale's output.
TEST_P(TubeFitTest, OutputsGiveTheirScaleAndSpread) {
  const ModelTable& table = Tables().model;
  QaMeasurements m;
  TubeCalibration reference{};
  reference.outputUGyPerMas = 50;
  reference.kv = 80;
  reference.angleDegrees = kTypedTube.angleDegrees;
  reference.inherentMm = kTypedTube.inherentMm;
  const double scale = CalibrationFactor(reference, table, GetParam());
  for (double kv : {60.0, 80.0, 120.0}) {
    TubeCalibration c = reference;
    c.kv = kv;
    c.outputUGyPerMas = 1.0;  // CalibrationFactor(c) is 1 over the model's sum at 100 cm
    const double sum = 1 / CalibrationFactor(c, table, GetParam());
    m.outputs.push_back({kv, AtDistance(scale * sum, 70), 70});
  }
  m.outputs[2].outputUGyPerMas *= 1.1;  // one measurement 10 % high
  const TubeFit fit = FitTube(Tables(), m, TypedTube());
  ASSERT_TRUE(fit.output);
  EXPECT_NEAR(fit.output->spreadPercent, 10, 0.5);
  // Each scale weighted by its 5 %: the high one's uncertainty is 1.1 times larger.
  EXPECT_NEAR(fit.output->scale / scale, (2 + 1.1 / 1.21) / (2 + 1 / 1.21), 1e-6);
  for (const OutputFitRow& r : fit.output->rows)
    EXPECT_DOUBLE_EQ(r.residualUGyPerMas, r.measuredUGyPerMas - r.modelUGyPerMas);
  EXPECT_NEAR(fit.output->rows[0].modelUGyPerMas / fit.output->rows[0].measuredUGyPerMas,
              fit.output->scale / scale, 1e-9);
  // The calibration the fit makes gives its scale back with the same model.
  const TubeCalibration made = FittedCalibration(fit, m, Tables().model);
  EXPECT_NEAR(CalibrationFactor(made, table, GetParam()) / fit.output->scale, 1, 1e-12);
}

// Measurements made by one model and fitted with the other give another tube: the fit computes every
// figure with the model it is given.
TEST_P(TubeFitTest, TheOtherModelFitsAnotherTube) {
  const EmissionModel other =
      GetParam() == EmissionModel::kNist ? EmissionModel::kTucker : EmissionModel::kNist;
  FieldConditions typed = TypedTube();
  typed.model = other;
  const TubeFit own = FitTube(Tables(), Measured(false), TypedTube());
  const TubeFit fit = FitTube(Tables(), Measured(false), typed);
  EXPECT_EQ(fit.Tube(80).model, other);
  EXPECT_GT(std::abs(fit.inherentMm - own.inherentMm), 0.05);
  EXPECT_GT(std::abs(fit.angleDegrees - own.angleDegrees), 0.05);
}

INSTANTIATE_TEST_SUITE_P(EachModel, TubeFitTest,
                         testing::Values(EmissionModel::kTucker, EmissionModel::kNist),
                         [](const testing::TestParamInfo<EmissionModel>& info) {
                           return std::string(physics::ModelName(info.param));
                         });

}  // namespace
}  // namespace orvane
