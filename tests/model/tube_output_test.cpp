// One measured output makes the model's beam-axis air-kerma sums absolute: the measurement comes back
// at its own conditions and distance, and every other condition scales with its sum.
#include "tube_output.h"

#include <gtest/gtest.h>

#include "damaged_calibrations.h"
#include "english_messages.h"
#include "file_error.h"
#include "language.h"
#include "model_test_support.h"
#include "number_text.h"

namespace orvane {
namespace {

using test::EnglishMessages;

// Only the output and the distance vary; the conditions stay at 80 kV, 12 deg, 2.5 mm Al inherent,
// 0 mm Al and 0.1 mm Cu added.
TubeCalibration Measured(double output, double distanceCm) {
  TubeCalibration c;
  c.outputUGyPerMas = output;
  c.distanceCm = distanceCm;
  c.kv = 80;
  c.angleDegrees = 12;
  c.inherentMm = 2.5;
  c.addedAlMm = 0;
  c.addedCuMm = 0.1;
  c.date = "2026-12-12";
  return c;
}

class TubeOutput : public ::testing::Test {
 protected:
  void SetUp() override { test::FillSyntheticTable(table_); }
  // The beam-axis air-kerma sum: the quantity the calibration factor turns into an absolute
  // output.
  double SumAt(const FieldConditions& c) const { return BeamAxisFigures(table_, c).airKermaSum; }
  ModelTable table_{};
};

TEST_F(TubeOutput, MeasurementComesBackAtItsOwnConditionsAndDistance) {
  struct Case {
    const char* name;
    double output, distanceCm, atReference;
  };
  // The output at 100 cm is output * (d / 100)^2: 100 at 50 cm gives 25, and 20 at 141.4 cm gives
  // 20 * 1.414^2; AtDistance must turn it back into the measured output.
  const Case cases[] = {
      {"at 100 cm", 39.17, 100, 39.17},
      {"at 50 cm: a quarter at 100 cm", 100.0, 50, 25.0},
      {"at 141.4 cm", 20.0, 141.4, 20.0 * 1.414 * 1.414},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TubeCalibration calibration = Measured(c.output, c.distanceCm);
    const double factor = CalibrationFactor(calibration, table_);
    const double atReference = factor * SumAt(CalibrationConditions(calibration));
    EXPECT_DOUBLE_EQ(atReference, c.atReference);
    EXPECT_DOUBLE_EQ(AtDistance(atReference, c.distanceCm), c.output);
  }
}

TEST_F(TubeOutput, OutputsScaleWithTheBeamAxisSums) {
  const double factor = CalibrationFactor(Measured(39.17, 100), table_);
  const double sum60 = SumAt({60, 16, 2.5, 1.0, 0});
  const double sum120 = SumAt({120, 12, 2.5, 0, 0.2});
  // The factor cancels in the ratio, so the outputs at any two conditions keep the ratio of their
  // sums.
  EXPECT_DOUBLE_EQ((factor * sum120) / (factor * sum60), sum120 / sum60);
  EXPECT_GT(sum120, sum60);
}

TEST_F(TubeOutput, MeanEnergyIsTheFluenceWeightedMean) {
  const FieldConditions c{100, 16, 2.5, 1.0, 0};
  const AxisFigures figures = BeamAxisFigures(table_, c);
  const ModelSpectrum axis = BeamAxisSpectrum(table_, c);
  double q = 0, eq = 0;
  // The mean is taken over every bin, 1 to kBins, and weighted by photons.
  for (int i = 1; i <= kBins; ++i) {
    q += axis.photons[i];
    eq += BinEnergyKeV(i) * axis.photons[i];
  }
  EXPECT_NEAR(figures.meanEnergyKeV, eq / q, 1e-9 * figures.meanEnergyKeV);
  EXPECT_GT(figures.meanEnergyKeV, 20);
  EXPECT_LT(figures.meanEnergyKeV, 100);
}

TEST_F(TubeOutput, UnusableMeasurementsAreRefusedWithTheReason) {
  const EnglishMessages english;
  struct Case {
    const char* name;
    void (*spoil)(TubeCalibration&);
    const char* message;
  };
  // Each case spoils one field of a measurement that is otherwise usable and expects its own
  // message.
  const Case cases[] = {
      {"zero output", [](TubeCalibration& c) { c.outputUGyPerMas = 0; }, "more than 0 µGy/mAs"},
      {"distance under 10 cm", [](TubeCalibration& c) { c.distanceCm = 8; }, "from 10 to 1000 cm"},
      {"voltage below the range", [](TubeCalibration& c) { c.kv = 30; }, "at 30 kV, outside the voltages"},
      {"voltage above the range", [](TubeCalibration& c) { c.kv = 150; }, "it would use 148 kV"},
      {"angle outside the range", [](TubeCalibration& c) { c.angleDegrees = 25; }, "angle of 25°"},
      {"no photons left",
       [](TubeCalibration& c) {
         // At 40 kV, 1000 mm of copper leaves no photons, so the factor's sum would be zero.
         c.kv = 40;
         c.addedCuMm = 1000;
       },
       "No photons are left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TubeCalibration t = Measured(39.17, 100);
    c.spoil(t);
    try {
      CalibrationFactor(t, table_);
      ADD_FAILURE() << "not refused";
    } catch (const ModelError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(TubeOutput, RunInACalibratedFolderGetsItsOutputAndADamagedFileIsRefused) {
  test::ScopedWorkingFolder folder;
  const RunParametersOf<double> run{80.0, 12.0, 0.25, 0.0, 0.01};  // the measurement's conditions, cm
  // With no calibration file in the folder, no output is given.
  EXPECT_FALSE(RunOutputOf(run, table_).has_value());
  WriteTubeCalibration(kTubeCalibrationFile, Measured(50.0, 50));
  const std::optional<RunOutput> output = RunOutputOf(run, table_);
  ASSERT_TRUE(output.has_value());
  // 50 uGy/mAs at 50 cm gives 50 * (50 / 100)^2 = 12.5 at 100 cm.
  EXPECT_DOUBLE_EQ(output->beamAxisUGyPerMas, 12.5);
  // A file holding only this line is damaged, and the read must throw FileError rather than return
  // nothing.
  test::WriteText(kTubeCalibrationFile, "output = 50 uGy/mAs\r\n");
  EXPECT_THROW(RunOutputOf(run, table_), FileError);
}

TEST_F(TubeOutput, ConditionsFormReadoutNamesTheOutputAndWhereItComesFrom) {
  const EnglishMessages english;
  test::ScopedWorkingFolder folder;
  const FieldConditions run = CalibrationConditions(Measured(50.0, 50));
  const std::string meanEnergy = FormatPattern(BeamAxisFigures(table_, run).meanEnergyKeV, "0.0");
  // Without a calibration file the readout shows the mean energy and states that the output is not
  // calibrated.
  EXPECT_EQ(BeamAxisReadout(run, table_), "mean energy " + meanEnergy + " keV   output: not calibrated");
  WriteTubeCalibration(kTubeCalibrationFile, Measured(50.0, 50));
  EXPECT_EQ(
      BeamAxisReadout(run, table_),
      "mean energy " + meanEnergy + " keV   output 12.50 µGy/mAs at 100 cm (calibrated by measurement)");
  TubeCalibration typical = Measured(50.0, 50);
  typical.typical = true;
  WriteTubeCalibration(kTubeCalibrationFile, typical);
  EXPECT_NE(BeamAxisReadout(run, table_).find("(typical, not measured)"), std::string::npos);
  // A damaged file: the status line names the file, the line and the reason, and shows no output.
  for (const test::DamagedCalibration& c : test::kDamagedCalibrations) {
    SCOPED_TRACE(c.name);
    test::WriteText(kTubeCalibrationFile, test::DamagedCalibrationText(c));
    // rfind(..., 0) == 0 checks that the readout starts with the expected prefix.
    EXPECT_EQ(
        BeamAxisReadout(run, table_).rfind("mean energy " + meanEnergy + " keV   no output: " + c.where, 0),
        0u)
        << BeamAxisReadout(run, table_);
  }
}

TEST(TubeOutputLabel, SaysWhetherMeasuredOrTypical) {
  const EnglishMessages english;
  TubeCalibration c = Measured(39.17, 100);
  EXPECT_EQ(
      CalibrationLabel(c),
      "measured 2026-12-12: 39.17 µGy/mAs at 100 cm, 80 kV, 12°, 2.5 mm Al inherent, 0 mm Al, 0.1 mm Cu");
  c.typical = true;
  c.note = "SpekPy 2.5.3";
  // A typical calibration is labelled as not measured, ahead of its output.
  EXPECT_EQ(CalibrationLabel(c).rfind("typical, not measured: 39.17 µGy/mAs", 0), 0u);
}

}  // namespace
}  // namespace orvane
