/*
 * Checks how the QA measurements file is written and read back. FormatQaMeasurements writes "key =
 * value" lines ending in CRLF, ParseQaMeasurements reads the output of SplitLines, and
 * ReadQaMeasurements and WriteQaMeasurements work with files in a working folder. Example() and
 * kExampleText hold the same measurements, one as a record and one as text, so most tests start
 * from one and compare with the other. A refusal is checked as a FileError whose message names the
 * file and the line. MeasurementsProblem returns an empty string for an acceptable record.
 */
#include "qa_measurements.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "english_messages.h"
#include "file_error.h"
#include "model_choice.h"
#include "model_test_support.h"
#include "run_parameters.h"
#include "text_file.h"

namespace orvane {
namespace {

// The order of the fields in each brace list follows kExampleText. For example, {100, 3.9, 1.5,
// 2.5} is 100 kV, 3.9 mm Al, 1.5 mm Al added and 2.5 %. The heel is 80 kV at 100 cm, 2 %, not
// normalised.
QaMeasurements Example() {
  QaMeasurements m;
  m.date = "2026-12-12";
  m.instrument = "multimeter 1234";
  m.note = "room 3";
  m.hvls = {{80, 3.1, 0, 3}, {100, 3.9, 1.5, 2.5}};
  m.outputs = {{80, 81.98, 75, 5}};
  m.heel = HeelProfile{80, 100, 2, false, {{-10, 1.2}, {0, 1.1}, {12.5, 0.8}}};
  return m;
}

// Ten lines, each ending in CRLF: date, instrument and note, then each hvl, the output, the heel
// and then its points.
constexpr const char* kExampleText =
    "date = 2026-12-12\r\n"
    "instrument = multimeter 1234\r\n"
    "note = room 3\r\n"
    "hvl = 80 kV, 3.1 mm Al, 0 mm Al added, 3 %\r\n"
    "hvl = 100 kV, 3.9 mm Al, 1.5 mm Al added, 2.5 %\r\n"
    "output = 80 kV, 81.98 uGy/mAs, 75 cm, 5 %\r\n"
    "heel = 80 kV, 100 cm, 2 %, not normalised\r\n"
    "heel_point = -10 cm, 1.2\r\n"
    "heel_point = 0 cm, 1.1\r\n"
    "heel_point = 12.5 cm, 0.8\r\n";

TEST(QaMeasurements, WritesItsLayoutAndReadsItBack) {
  // Formatting, parsing and formatting again must give the same text, so every field survives the
  // round trip. The last checks cover the false flag and a non-zero added filtration.
  EXPECT_EQ(FormatQaMeasurements(Example()), kExampleText);
  const QaMeasurements back = ParseQaMeasurements(SplitLines(kExampleText), kQaMeasurementsFile);
  EXPECT_EQ(FormatQaMeasurements(back), kExampleText);
  ASSERT_TRUE(back.heel);
  EXPECT_FALSE(back.heel->normalised);
  EXPECT_DOUBLE_EQ(back.hvls[1].addedAlMm, 1.5);
}

TEST(QaMeasurements, WithoutAnyMeasurementOrHeel) {
  QaMeasurements m;
  m.date = "2026-12-12";
  const std::string text = FormatQaMeasurements(m);
  // Instrument and note are written even when empty. No hvl, output or heel line appears, and
  // reading the text back gives no heel.
  EXPECT_EQ(text, "date = 2026-12-12\r\ninstrument = \r\nnote = \r\n");
  EXPECT_FALSE(ParseQaMeasurements(SplitLines(text), kQaMeasurementsFile).heel);
}

TEST(QaMeasurements, NormalisesAProfileByItsCentre) {
  HeelProfile h{80, 100, 2, false, {{-10, 1.2}, {-2, 1.1}, {2, 0.9}, {10, 0.8}}};
  const std::vector<double> n = NormalisedHeel(h);  // centre between -2 and 2 cm: 1.0
  EXPECT_DOUBLE_EQ(n[0], 1.2);
  EXPECT_DOUBLE_EQ(n[3], 0.8);
  // Once the profile is flagged as normalised, its points are used as given, so a changed first
  // point of 1.3 comes back unchanged.
  h.normalised = true;
  h.points[0].relativeKerma = 1.3;
  EXPECT_DOUBLE_EQ(NormalisedHeel(h)[0], 1.3);
}

// A damaged file is refused naming the file, the line and what is wrong.
TEST(QaMeasurements, RefusesADamagedFileNamingItsLine) {
  test::EnglishMessages english;
  struct Case {
    const char* name;
    std::string replace, with;  // in kExampleText
    std::string expected;
  };
  const Case cases[] = {
      {"unit missing", "3.1 mm Al,", "3.1,", "line 4: expected \"KV kV, HVL mm Al"},
      {"field missing", ", 2.5 %\r\n", "\r\n", "line 5: expected"},
      {"voltage outside", "output = 80 kV", "output = 160 kV",
       "line 6: the voltage 160 kV lies outside 40..148 kV"},
      {"uncertainty zero", "75 cm, 5 %", "75 cm, 0 %", "line 6: the uncertainty 0 %"},
      {"heel flag", "not normalised", "relative", "line 7: expected"},
      {"point outside field", "12.5 cm", "15.5 cm", "line 10: the position 15.5 cm lies outside the field"},
      {"point twice", "12.5 cm", "0 cm", "line 7: the position 0 cm is given twice"},
      {"negative kerma", "1.2\r\n", "-1.2\r\n", "line 8: the relative air kerma must be more than 0"},
      {"unknown key", "note = room 3", "remark = room 3", "line 3: unknown key 'remark'"},
      {"date twice", "note = room 3", "date = 2026-12-13", "line 3: date is given twice (first on line 1)"},
      {"point without heel", "heel = 80 kV, 100 cm, 2 %, not normalised\r\n", "",
       "line 7: heel_point comes before"},
      {"not key value", "note = room 3", "note room 3", "line 3: expected \"key = value\""},
      {"no note", "note = room 3\r\n", "", "line 10: the file ends without note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = kExampleText;
    // Each replace text must occur in kExampleText. Otherwise find returns npos and
    // std::string::replace throws std::out_of_range.
    text.replace(text.find(c.replace), c.replace.size(), c.with);
    try {
      ParseQaMeasurements(SplitLines(text), kQaMeasurementsFile);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      // find rather than a prefix test: the file name, ", " and the expected text may appear
      // anywhere in the message.
      EXPECT_NE(std::string(e.what()).find(std::string(kQaMeasurementsFile) + ", " + c.expected),
                std::string::npos)
          << e.what();
    }
  }
}

// A file saved as "UTF-8 with BOM" reads as the same file without it, whichever reader reads it.
TEST(QaMeasurements, AByteOrderMarkIsSkippedByEveryReader) {
  test::ScopedWorkingFolder folder;
  // Appended, not bom + text: GCC 12 warns falsely (-Wrestrict) on that.
  const auto withBom = [](const char* text) { return std::string("\xEF\xBB\xBF").append(text); };
  test::WriteText(kQaMeasurementsFile, withBom(kExampleText));
  const std::optional<QaMeasurements> read = ReadQaMeasurements(kQaMeasurementsFile);
  ASSERT_TRUE(read);
  EXPECT_EQ(FormatQaMeasurements(*read), kExampleText);
  test::WriteText(kModelChoiceFile, withBom("model = nist\r\n"));
  EXPECT_EQ(ReadModelChoice(), EmissionModel::kNist);
  // Each line holds one number, and the first, 090.0, is the tube voltage. Both readers must give
  // 90 even though a BOM comes before it.
  test::WriteText("B2F.dat", withBom("090.0\r\n12.0\r\n0.300\r\n0.050\r\n0.0200\r\n"));
  EXPECT_FLOAT_EQ(ReadRunParameters("B2F.dat").tubeVoltage, 90.0f);      // the engine's reader
  EXPECT_DOUBLE_EQ(ReadRunParametersFree("B2F.dat").tubeVoltage, 90.0);  // the forms'
}

TEST(QaMeasurements, AProfileThatDoesNotCrossTheCentreIsRefusedUnlessNormalised) {
  test::EnglishMessages english;
  QaMeasurements m = Example();
  // Without the normalised flag the profile is divided by its value at the centre. Points only at
  // 2..8 cm cannot give that value, so they are refused. Once flagged as normalised, they are
  // accepted.
  m.heel->points = {{2, 1.0}, {5, 0.95}, {8, 0.9}};
  EXPECT_NE(MeasurementsProblem(m).find("must reach across the centre"), std::string::npos);
  m.heel->normalised = true;
  EXPECT_EQ(MeasurementsProblem(m), "");
}

// HVLs, outputs and heel points count together; in a file the line that goes beyond the limit is named.
TEST(QaMeasurements, MoreMeasurementsThanAFitTakesAreRefused) {
  test::EnglishMessages english;
  QaMeasurements m = Example();  // 2 HVLs, 1 output, 3 heel points
  // The loop stops when hvls + 4 equals kMaxMeasurements, where 4 is the one output plus three
  // heel points, so the total sits exactly at the limit. i % 100 keeps the voltages at 40..139 kV,
  // inside the accepted 40..148 kV.
  for (int i = 0; m.hvls.size() + 4 < static_cast<size_t>(kMaxMeasurements); ++i)
    m.hvls.push_back({40.0 + i % 100, 3, 0, 3});
  EXPECT_EQ(MeasurementsProblem(m), "");
  const std::string text = FormatQaMeasurements(m);
  EXPECT_EQ(ParseQaMeasurements(SplitLines(text), kQaMeasurementsFile).hvls.size(), m.hvls.size());

  // One more heel point puts the total one over the limit.
  m.heel->points.push_back({5, 0.9});
  const std::string limit = "more than " + std::to_string(kMaxMeasurements) + " measurements";
  EXPECT_NE(MeasurementsProblem(m).find(limit), std::string::npos) << MeasurementsProblem(m);
  try {
    ParseQaMeasurements(SplitLines(text + "heel_point = 5 cm, 0.9\r\n"), kQaMeasurementsFile);
    ADD_FAILURE() << "read";
  } catch (const FileError& e) {
    // The extra heel_point line follows the text's last line, so its number is the line count plus
    // one.
    const std::string line = std::to_string(SplitLines(text).size() + 1);
    EXPECT_NE(std::string(e.what()).find("QA_Measurements.dat, line " + line + ": " + limit),
              std::string::npos)
        << e.what();
  }
}

TEST(QaMeasurements, ARefusedMeasurementLeavesTheFileAsItWas) {
  test::EnglishMessages english;
  test::ScopedWorkingFolder folder;
  WriteQaMeasurements(kQaMeasurementsFile, Example());
  QaMeasurements bad = Example();
  bad.hvls.push_back({90, 0, 0, 3});
  try {
    // A third HVL of 0 is refused before anything is written, so the file keeps the earlier text
    // byte for byte.
    WriteQaMeasurements(kQaMeasurementsFile, bad);
    ADD_FAILURE() << "written";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("HVL 3: the HVL1 must be more than 0"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(test::FileText(kQaMeasurementsFile), kExampleText);
  // A missing file gives an empty optional rather than throwing.
  EXPECT_FALSE(ReadQaMeasurements("missing.dat"));
  EXPECT_EQ(FormatQaMeasurements(*ReadQaMeasurements(kQaMeasurementsFile)), kExampleText);
}

}  // namespace
}  // namespace orvane
