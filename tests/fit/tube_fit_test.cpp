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
#include "number_text.h"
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
  // 4 HVLs less the filtration, 6 points off the centre less the angle; no scatter to widen anything.
  EXPECT_EQ(fit.Overall().degreesOfFreedom, 3 + 5);
  EXPECT_LT(fit.Overall().Reduced(), 1e-3);
  EXPECT_EQ(fit.hvlAgreement.BirgeRatio(), 1);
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
    EXPECT_FALSE(MeasurementsDisagree(fit)) << FitAgreementWords(fit);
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
  // Nothing left over to judge the fit by: said in words, and the CSV's value left empty.
  test::EnglishMessages english;
  EXPECT_EQ(fit.Overall().degreesOfFreedom, 0);
  EXPECT_NE(FitAgreementWords(fit).find("none, no degree of freedom"), std::string::npos);
  EXPECT_NE(FitCsv(fit, m).find("\nreduced_chi_square,,,\n"), std::string::npos) << FitCsv(fit, m);
}

// Without a heel the angle used is the typed one brought into the model's 10..20 degrees, and is
// reported as such.
TEST_P(TubeFitTest, ATypedAngleOutsideTheModelIsReportedAsTheAngleUsed) {
  test::EnglishMessages english;
  QaMeasurements m;
  m.hvls = {{80, 3.0, 0}};
  FieldConditions typed = TypedTube();
  typed.angleDegrees = 5;
  const TubeFit fit = FitTube(Tables(), m, typed);
  typed.angleDegrees = 10;
  EXPECT_EQ(fit.inherentMm, FitTube(Tables(), m, typed).inherentMm);
  EXPECT_EQ(fit.angleDegrees, 10);
  EXPECT_NE(FitInWords(fit).find("target angle 10° (typed 5°, brought into the model's 10..20°"),
            std::string::npos)
      << FitInWords(fit);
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

// An HVL no filtration within 0..30 mm Al can give is refused by its number and value.
TEST_P(TubeFitTest, AnHvlBeyondTheModelIsRefusedByName) {
  test::EnglishMessages english;
  struct Case {
    const char* name;
    std::vector<HvlMeasurement> hvls;
    const char* message;
  } const cases[] = {
      {"below the bare tube",
       {{100, 0.3, 0}},
       "HVL 1: 0.3 mm Al measured at 100 kV is lower than the model gives with any inherent filtration ("},
      {"next to a sound one, far below",
       {{80, 3.0, 0}, {80, 1e-300, 0}},
       "HVL 2: 1E-300 mm Al measured at 80 kV is lower than the model gives"},
      {"far above",
       {{80, 1e308, 0}},
       "HVL 1: 1E+308 mm Al measured at 80 kV is higher than the model gives with any inherent "
       "filtration up to 30 mm Al"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QaMeasurements m;
    m.hvls = c.hvls;
    try {
      FitTube(Tables(), m, TypedTube());
      ADD_FAILURE() << "fitted";
    } catch (const FitError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A profile that hardly depends on the angle gives an angle anywhere in 10..20 degrees: refused as a
// flat one is, rather than reported as "20 ± 1006°".
TEST_P(TubeFitTest, AHeelThatHardlyDependsOnTheAngleIsRefused) {
  test::EnglishMessages english;
  struct Case {
    const char* name;
    std::vector<HeelPoint> points;
    double uncertaintyPercent;
  } const cases[] = {
      {"within 0.001 cm of the centre", {{-0.001, 1.0}, {0, 1.0}, {0.001, 1.0}}, 2},
      {"near the centre, most uncertain", {{-0.5, 1.0}, {0, 1.0}, {0.5, 1.0}}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QaMeasurements m;
    m.heel = HeelProfile{80, 100, c.uncertaintyPercent, true, c.points};
    try {
      const TubeFit fit = FitTube(Tables(), m, TypedTube());
      ADD_FAILURE() << FitInWords(fit);
    } catch (const FitError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("the target angle cannot be fitted: its uncertainty ±"), std::string::npos)
          << message;
      EXPECT_NE(message.find("wider than the model's whole range, 10..20°; the heel profile hardly changes "
                             "with the angle"),
                std::string::npos)
          << message;
    }
  }
}

// HVLs falling as the voltage rises, which no tube gives: the chi-square says the measurements disagree
// with the model, and the filtration's uncertainty is widened by the Birge ratio, to what stated
// uncertainties that large would have given.
TEST_P(TubeFitTest, AMisfitReportsItsChiSquareAndWidensTheUncertainty) {
  test::EnglishMessages english;
  QaMeasurements m;
  m.hvls = {{60, 4.0, 0}, {80, 3.0, 0}, {100, 2.5, 0}, {120, 2.0, 0}};
  const TubeFit fit = FitTube(Tables(), m, TypedTube());
  EXPECT_EQ(fit.hvlAgreement.degreesOfFreedom, 3);
  EXPECT_GT(fit.hvlAgreement.Reduced(), 50);
  EXPECT_TRUE(MeasurementsDisagree(fit));
  EXPECT_NE(FitAgreementWords(fit).find("the HVL1s disagree with the model: a reduced chi-square of "),
            std::string::npos)
      << FitAgreementWords(fit);
  EXPECT_NE(FitReportText(fit, m).find(FitAgreementWords(fit)), std::string::npos);
  EXPECT_NE(FitCsv(fit, m).find("\nreduced_chi_square," + FormatShortest(fit.Overall().Reduced()) + ",,\n"),
            std::string::npos)
      << FitCsv(fit, m);

  QaMeasurements widened = m;
  for (HvlMeasurement& h : widened.hvls) h.uncertaintyPercent *= fit.hvlAgreement.BirgeRatio();
  const TubeFit same = FitTube(Tables(), widened, TypedTube());
  EXPECT_NEAR(same.hvlAgreement.Reduced(), 1, 1e-3);
  EXPECT_FALSE(MeasurementsDisagree(same));
  EXPECT_NEAR(same.inherentMm, fit.inherentMm, 1e-3);
  EXPECT_NEAR(same.inherentUncertaintyMm / fit.inherentUncertaintyMm, 1, 1e-2);
}

// A stop asked for ends the fit as interrupted, wherever it comes; never asked, the fit is the same.
TEST_P(TubeFitTest, AStopAskedForInterruptsTheFit) {
  const QaMeasurements m = Measured(true);
  for (int stopAt : {1, 3, 10}) {
    SCOPED_TRACE(stopAt);
    int asked = 0;
    EXPECT_THROW(FitTube(Tables(), m, TypedTube(), [&] { return ++asked == stopAt; }), FitInterrupted);
    EXPECT_EQ(asked, stopAt);
  }
  const TubeFit fit = FitTube(Tables(), m, TypedTube(), [] { return false; });
  EXPECT_EQ(fit.inherentMm, FitTube(Tables(), m, TypedTube()).inherentMm);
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
