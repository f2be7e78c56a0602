// The calibration dialog's boxes: every bad entry refused with the box it is in, a sound one giving its
// own measurement back at its conditions; the typical outputs read from their table.
#include "calibration_entry.h"

#include <gtest/gtest.h>

#include "condition_texts.h"
#include "english_messages.h"
#include "file_error.h"
#include "model_test_support.h"
#include "tube_output.h"
#include "typical_output.h"

namespace orvane {
namespace {

using test::EnglishMessages;

// 50 µGy/mAs at 50 cm with 80 kV, 12°, 2.5 mm Al, 0.1 mm Cu: 12.5 µGy/mAs at 100 cm.
CalibrationEntry Measurement() {
  // The condition texts are in the order used throughout these tests: voltage, angle, inherent,
  // added Al, added Cu. The output and distance boxes are typed in after the entry is made.
  CalibrationEntry e = NewEntry(ConditionTexts("80", "12", "2.5", "0", "0.1"), "2026-12-12");
  e[CalibrationBox::Output] = "50";
  e[CalibrationBox::Distance] = "50";
  return e;
}

class CalibrationEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { test::FillSyntheticTable(table_); }
  ModelTable table_{};
  EnglishMessages english_;
};

// Each case changes one box of the sound Measurement, so the refusal can only come from that box,
// or, for "no photons left", from all the conditions together. The message is matched as a
// substring.
TEST_F(CalibrationEntryTest, BadEntriesAreRefusedNamingTheirBox) {
  struct Case {
    const char* name;
    CalibrationBox box;
    const char* text;
    const char* message;
  };
  // A worked case: "1e30" µGy/mAs at 50 cm scales by (50/100)² = 0.25 to 2.5E+29 at 100 cm, and
  // the refusal quotes that 100 cm value. "1e999" overflows, so it is refused as not a number
  // rather than as too large.
  const Case cases[] = {
      {"empty output", CalibrationBox::Output, "", "\"Measured output (µGy/mAs)\" is empty"},
      {"blank output", CalibrationBox::Output, " \u3000", "is empty"},
      {"output not a number", CalibrationBox::Output, "50uGy", "holds \"50uGy\", which is not a number"},
      {"zero output", CalibrationBox::Output, "0",
       "\"Measured output (µGy/mAs)\" must be a finite number more than 0 µGy/mAs (it is 0)"},
      {"negative output", CalibrationBox::Output, "-3",
       "must be a finite number more than 0 µGy/mAs (it is -3)"},
      {"no tube's output", CalibrationBox::Output, "1e30",
       "2.5E+29 µGy/mAs at 100 cm is no X-ray tube's output"},
      {"output too large for a number", CalibrationBox::Output, "1e999", "not a number"},
      {"empty distance", CalibrationBox::Distance, "", "\"Distance (cm)\" is empty"},
      {"distance under 10 cm", CalibrationBox::Distance, "9.5",
       "\"Distance (cm)\" must be from 10 to 1000 cm (it is 9.5)"},
      {"voltage not a number", CalibrationBox::Kv, "80kV", "\"Tube voltage (kV)\" holds \"80kV\""},
      {"voltage beyond the model", CalibrationBox::Kv, "160", "160 kV, outside the voltages"},
      {"zero angle", CalibrationBox::Angle, "0", "\"Target angle (°)\" must be more than 0 (it is 0)"},
      {"angle beyond the model", CalibrationBox::Angle, "25", "angle of 25°"},
      {"negative inherent filtration", CalibrationBox::Inherent, "-1",
       "\"Inherent filtration (mm Al)\" holds \"-1\""},
      {"comma in the copper", CalibrationBox::AddedCu, "0,1", "\"Added Cu (mm)\" holds \"0,1\""},
      {"no photons left", CalibrationBox::AddedCu, "1000", "No photons are left"},
      {"date in another order", CalibrationBox::Date, "12/12/2026",
       "\"Date\" must hold a date written as 2026-12-12"},
      {"no such day", CalibrationBox::Date, "2026-02-30", "(it holds \"2026-02-30\")"},
      {"empty date", CalibrationBox::Date, "", "must hold a date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationEntry e = Measurement();
    e[c.box] = c.text;
    const EntryCheck check = CheckEntry(e, table_);
    EXPECT_FALSE(check.calibration.has_value());
    EXPECT_NE(check.problem.find(c.message), std::string::npos) << check.problem;
    // The no-photons refusal comes from the conditions taken together, so this test does not pin
    // down which box it names.
    if (std::string(c.name) != "no photons left") {
      EXPECT_EQ(check.box, c.box);
    }
    // For a bad entry, the result text is exactly the refusal, even with the form's default
    // conditions.
    EXPECT_EQ(EntryResultText(e, ConditionTexts(), table_), check.problem);
  }
}

TEST_F(CalibrationEntryTest, SoundEntryGivesItsMeasurementBackAtItsOwnConditions) {
  CalibrationEntry e = Measurement();
  // Full-width digits and surrounding blanks are read as their plain value, so "８０" gives kv 80
  // and " 2.5 " still gives 2.5.
  e[CalibrationBox::Kv] = "８０";  // as a Japanese input method types it
  e[CalibrationBox::Inherent] = " 2.5 ";
  e[CalibrationBox::Note] = "chamber 1234";
  const EntryCheck check = CheckEntry(e, table_);
  ASSERT_TRUE(check.calibration.has_value()) << check.problem;
  EXPECT_EQ(check.calibration->kv, 80);
  EXPECT_EQ(check.calibration->note, "chamber 1234");
  EXPECT_FALSE(check.calibration->typical);
  // The factor reported by the check must be the one CalibrationFactor computes from the accepted
  // calibration.
  EXPECT_DOUBLE_EQ(check.factor, CalibrationFactor(*check.calibration, table_));
  const ConditionTexts own("80", "12", "2.5", "0", "0.1");
  // At the entry's own conditions, the result is its measurement moved to 100 cm: 50 × (50/100)² =
  // 12.50, shown with two decimals.
  EXPECT_EQ(
      EntryResultText(e, own, table_),
      "Output for the conditions form's conditions (80 kV, 12°, 2.5 mm Al inherent, 0 mm Al, 0.1 mm Cu): "
      "12.50 µGy/mAs at 100 cm");
  // Out-of-range form conditions are brought into range as the form would, and said so.
  EXPECT_NE(EntryResultText(e, ConditionTexts("300", "12", "2.5", "0", "0.1"), table_).find("(148 kV,"),
            std::string::npos);
  // An unreadable box on the conditions form gives a "No output for" text; the entry itself is not
  // refused.
  EXPECT_NE(EntryResultText(e, ConditionTexts("80", "12", "x", "0", "0.1"), table_).find("No output for"),
            std::string::npos);
  // The typical flag changes only the wording; the value stays 12.50.
  e.typical = true;
  EXPECT_NE(EntryResultText(e, own, table_).find("12.50 µGy/mAs at 100 cm (typical, not measured)"),
            std::string::npos);
}

TEST_F(CalibrationEntryTest, EntryOfACalibrationReadsBackAsIt) {
  // Round trip: EntryOf turns a calibration back into box texts, and checking those texts must
  // give the same calibration, typical flag and note included, as compared through
  // FormatTubeCalibration.
  TubeCalibration c = *CheckEntry(Measurement(), table_).calibration;
  c.typical = true;
  c.note = "room 3";
  const EntryCheck again = CheckEntry(EntryOf(c), table_);
  ASSERT_TRUE(again.calibration.has_value()) << again.problem;
  EXPECT_EQ(FormatTubeCalibration(*again.calibration), FormatTubeCalibration(c));
}

TEST(TypicalOutputs, TableRowsOfTheDefaultModelOnly) {
  const EnglishMessages english;
  const std::vector<std::string> lines = {
      "# computed by the peer toolkit",
      "model\tanode_angle_deg\tkv\tfiltration\tkerma_uGy_per_mAs\thvl1_mm_al\tmean_energy_keV",
      "casim\t12\t40\t2.5Al\t18.8419\t1.3841\t28.097",
      "sim\t12\t40\t2.5Al\t17.0\t1.3\t28.0",
      "casim\t16\t148\t2.5Al+0.1Cu\t120.5\t6.1\t70.2",
  };
  const std::vector<TypicalOutput> rows = ParseTypicalOutputs(lines, "t.tsv");
  // Only the "casim" rows are kept, 2 of the 3 data rows. "2.5Al" reads as 0 mm Cu and
  // "2.5Al+0.1Cu" as 0.1 mm Cu.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].angleDegrees, 12);
  EXPECT_EQ(rows[0].kv, 40);
  EXPECT_EQ(rows[0].copperMm, 0);
  EXPECT_EQ(rows[0].outputUGyPerMas, 18.8419);
  EXPECT_EQ(rows[1].copperMm, 0.1);

  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* message;
  };
  // Line numbers in the messages count from 1 over the given lines, so a file that ends before its
  // header is reported at the line after its last one. The last case shows that rows of another
  // model are still range-checked.
  const Case broken[] = {
      {"no header", {"# only a comment"}, "t.tsv, line 2: the file ends without the table's header"},
      {"header of another table", {"model\tkv"}, "t.tsv, line 1: expected the table's header"},
      {"a value too few", {lines[1], "casim\t12\t40\t2.5Al\t18.8\t1.38"}, "t.tsv, line 2: expected 7"},
      {"unknown filtration", {lines[1], "casim\t12\t40\t3Al\t18.8\t1.38\t28"}, "t.tsv, line 2"},
      {"output not a number", {lines[1], "casim\t12\t40\t2.5Al\tx\t1.38\t28"}, "t.tsv, line 2"},
      {"angle Orvane does not compute",
       {lines[1], lines[2], "casim\t6\t80\t2.5Al\t50\t2.5\t40"},
       "t.tsv, line 3: the row is for 80 kV and 6°, outside the 40 to 148 kV and 10 to 20°"},
      {"voltage Orvane does not compute, of another model",
       {lines[1], "sim\t12\t30\t2.5Al\t10\t1\t20"},
       "t.tsv, line 2: the row is for 30 kV and 12°"},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.name);
    try {
      ParseTypicalOutputs(c.lines, "t.tsv");
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(TypicalOutputs, ShippedTableCoversBothAnglesAndFiltrationsFrom40To148Kv) {
  const std::vector<TypicalOutput> rows =
      ReadTypicalOutputs(std::string(ORVANE_SOURCE_DIR) + "/data/" + kTypicalOutputFile);
  EXPECT_EQ(rows.size(), 48u);
  int corners = 0;
  for (const TypicalOutput& r : rows) {
    EXPECT_TRUE(r.angleDegrees == 12 || r.angleDegrees == 16);
    EXPECT_GE(r.kv, 40);
    EXPECT_LE(r.kv, 148);
    corners += (r.kv == 40 || r.kv == 148) ? 1 : 0;
  }
  // Eight rows at 40 or 148 kV means two angles × two filtrations × two end voltages, each present
  // once.
  EXPECT_EQ(corners, 8);
}

TEST_F(CalibrationEntryTest, TypicalChoiceWritesACalibrationMarkedTypical) {
  test::ScopedWorkingFolder folder;
  // The output 40.5 and the copper 0.1 given here must reappear in the written file, each line
  // ended by CRLF.
  const TubeCalibration typical = TypicalCalibration({16, 80, 0.1, 40.5}, "2026-12-13");
  const EntryCheck check = CheckEntry(EntryOf(typical), table_);
  ASSERT_TRUE(check.calibration.has_value()) << check.problem;
  WriteTubeCalibration(kTubeCalibrationFile, *check.calibration);
  const std::string text = test::FileText(kTubeCalibrationFile);
  EXPECT_NE(text.find("output = 40.5 uGy/mAs\r\n"), std::string::npos);
  EXPECT_NE(text.find("added_copper = 0.1 mm Cu\r\n"), std::string::npos);
  EXPECT_NE(text.find("source = typical\r\n"), std::string::npos);
  // The calibration is written and then read back, and its label must keep the typical mark, so
  // the "source = typical" line survives the file.
  EXPECT_NE(CalibrationLabel(*ReadTubeCalibration(kTubeCalibrationFile)).find("typical, not measured"),
            std::string::npos);
}

TEST_F(CalibrationEntryTest, ASavedEntryGivesTheConditionsFormsReadoutItsOutput) {
  test::ScopedWorkingFolder folder;
  WriteTubeCalibration(kTubeCalibrationFile, *CheckEntry(Measurement(), table_).calibration);
  // The readout at exactly Measurement's conditions must use the saved calibration and give its
  // 12.50 µGy/mAs at 100 cm.
  EXPECT_NE(BeamAxisReadout({80, 12, 2.5, 0, 0.1}, table_)
                .find("output 12.50 µGy/mAs at 100 cm (calibrated by measurement)"),
            std::string::npos);
}

}  // namespace
}  // namespace orvane
