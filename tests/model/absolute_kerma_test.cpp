// Air kerma in absolute units: the scale a calibrated folder gives a run, and the incident air kerma
// of an exposure with its boxes and its unit.
#include "absolute_kerma.h"

#include <gtest/gtest.h>

#include <memory>

#include "english_messages.h"
#include "language.h"
#include "model_test_support.h"

namespace orvane {
namespace {

using test::EnglishMessages;

// Each case's expected value is output × mAs at 100 cm, scaled by (100 / distance)²: at 90 cm, 50
// × 10 = 500 µGy becomes about 617.3 µGy; at 50 cm, 8 × 2.5 = 20 becomes 80.
TEST(IncidentKerma, InverseSquareFrom100CmTimesMas) {
  struct Case {
    const char* name;
    double output, mAs, fsdCm, uGy;
  };
  const Case cases[] = {
      {"at 100 cm: output times mAs", 50, 10, 100, 500},
      {"at 90 cm: (100/90)^2", 50, 10, 90, 500 * 100.0 * 100.0 / (90.0 * 90.0)},
      {"at 50 cm: four times", 8, 2.5, 50, 80},
      {"at 200 cm: a quarter", 40, 1, 200, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance is relative, one part in 10⁹ of the expected kerma, so small and large doses
    // are held to the same precision.
    EXPECT_NEAR(IncidentKermaUGy(c.output, Exposure{c.mAs, c.fsdCm}), c.uGy, 1e-9 * c.uGy);
  }
}

TEST(IncidentKerma, DoseTextSwitchesFromMicroToMilliGrayAtOneMilliGray) {
  struct Case {
    const char* name;
    double uGy;
    const char* text;
  };
  // The unit is chosen after rounding, so 999.96 µGy, which would show as 1000.0 µGy, is written
  // as 1.00 mGy, while 999.94 stays 999.9 µGy.
  const Case cases[] = {
      {"a few µGy", 61.73, "61.7 µGy"},
      {"just under 1 mGy", 999.94, "999.9 µGy"},
      {"rounds up to 1 mGy", 999.96, "1.00 mGy"},
      {"1 mGy", 1000, "1.00 mGy"},
      {"mGy", 1234.5, "1.23 mGy"},
      {"tens of mGy", 61728.4, "61.73 mGy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DoseText(c.uGy), c.text);
  }
}

TEST(IncidentKerma, BadBoxesAreRefusedWithTheBoxAndTheReason) {
  // Held for the whole test so that every refusal text below is compared in English.
  const EnglishMessages english;
  struct Case {
    const char* name;
    const char* mAs;
    const char* fsd;
    const char* problem;  // empty: read
  };
  // A distance of 5 cm is refused by the 10 to 1000 cm range, and 1e999 cannot be held as a
  // double, so it is reported as not a number rather than as out of range.
  const Case cases[] = {
      {"plain", "10", "90", ""},
      {"full-width digits and blanks", "１０ ", " ９０．５", ""},
      {"empty mAs", "", "90", "mAs is empty"},
      {"blank distance", "10", "  ", "focus-surface distance is empty"},
      {"not a number", "10mAs", "90", "mAs is not a number: '10mAs'"},
      {"zero mAs", "0", "90", "mAs must be a finite number more than 0 and at most 10000 mAs (it is 0)"},
      {"1e300 mAs", "1e300", "90",
       "mAs must be a finite number more than 0 and at most 10000 mAs (it is 1E+300)"},
      {"negative distance", "10", "-90", "focus-surface distance must be from 10 to 1000 cm (it is -90)"},
      {"closer than a calibration", "10", "5", "focus-surface distance must be from 10 to 1000 cm (it is 5)"},
      {"1e-300 cm", "10", "1e-300", "focus-surface distance must be from 10 to 1000 cm (it is 1E-300)"},
      {"too large to hold", "1e999", "90", "mAs is not a number: '1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    const std::optional<Exposure> e = ReadExposure(c.mAs, c.fsd, problem);
    EXPECT_EQ(problem, c.problem);
    // An Exposure comes back exactly when no problem text was set, so neither can be relied on
    // without the other.
    EXPECT_EQ(e.has_value(), problem.empty());
  }
  std::string problem;
  // Full-width digits, a full-width point and surrounding blanks are read as ordinary numbers: 10
  // mAs and 90.5 cm.
  const std::optional<Exposure> e = ReadExposure("１０ ", " ９０．５", problem);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->mAs, 10);
  EXPECT_EQ(e->fsdCm, 90.5);
}

// Rounding can carry into the next decade: 9.996 becomes "10.0" and 99.96 becomes "100", both
// still four characters at most.
TEST(AbsoluteScale, NumbersKeepThreeSignificantFiguresInFourCharacters) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{5.967, "5.97"}, {9.996, "10.0"}, {10.24, "10.2"}, {99.96, "100"}, {148.2, "148"}};
  for (const Case& c : cases) EXPECT_EQ(ScaleNumberText(c.value), c.text) << c.value;
}

class AbsoluteKermaScale : public ::testing::Test {
 protected:
  // Each test starts from the synthetic attenuation table, so it does not depend on a real
  // MUs-OV.dat.
  void SetUp() override { test::FillSyntheticTable(*tables_); }
  test::ScopedWorkingFolder folder_;
  std::unique_ptr<Module1> tables_ = std::make_unique<Module1>();
  const EnglishMessages english_;
};

TEST_F(AbsoluteKermaScale, NoneWithoutACalibrationOrWithADamagedOne) {
  const FieldConditions defaults;
  KermaScale scale = KermaScaleFor(defaults, tables_->Table);
  EXPECT_FALSE(scale.output);
  EXPECT_EQ(scale.reason, "this working folder has no tube output calibration (Tube_Output.dat)");
  // A calibration file holding only an output line counts as damaged: still no output, and the
  // reason names Tube_Output.dat.
  test::WriteText(kTubeCalibrationFile, "output = 50 uGy/mAs\r\n");
  scale = KermaScaleFor(defaults, tables_->Table);
  EXPECT_FALSE(scale.output);
  EXPECT_NE(scale.reason.find("Tube_Output.dat"), std::string::npos) << scale.reason;
}

TEST_F(AbsoluteKermaScale, MeasuredOutputComesBackAtItsConditionsInMmOrCm) {
  TubeCalibration c;
  c.outputUGyPerMas = 50;
  c.distanceCm = 100;
  c.kv = 100;
  c.angleDegrees = 16;
  c.inherentMm = 2.5;
  c.addedAlMm = 1;
  c.addedCuMm = 0;
  c.typical = true;
  WriteTubeCalibration(kTubeCalibrationFile, c);
  const FieldConditions inMm;  // 100 kV, 16 deg, 2.5 + 1.0 mm Al, no Cu
  // The same filters given in centimetres (0.25 cm = 2.5 mm, 0.1 cm = 1 mm Al) must give back the
  // same saved output.
  const RunParametersOf<double> inCm{100, 16, 0.25, 0.1, 0};
  for (const KermaScale& scale : {KermaScaleFor(inMm, tables_->Table), KermaScaleFor(inCm, tables_->Table)}) {
    ASSERT_TRUE(scale.output) << scale.reason;
    EXPECT_NEAR(scale.output->beamAxisUGyPerMas, 50, 1e-9);
    EXPECT_TRUE(scale.output->Typical());
    // A relative kerma of 0.8 at the calibration's conditions times 50 µGy/mAs gives 40 µGy/mAs.
    EXPECT_NEAR(AbsoluteKerma(*scale.output, 0.8), 40, 1e-9);
  }
}

}  // namespace
}  // namespace orvane
