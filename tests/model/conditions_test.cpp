/*
 * Tests how the conditions form's typed texts become numbers and engine inputs. ClampConditions
 * rewrites only the voltage and angle texts into 40 to 148 kV and 10 to 20°. ReadTypedConditions
 * applies the same limits to the numbers it returns but leaves the boxes as typed, and it throws
 * ConditionError for a filter box that holds no thickness. ComputeBeamAxisSpectrum checks the
 * filter boxes before it clamps anything, then writes "B2F.dat" and "B_SPCTL.dat" together or not
 * at all. It refuses while a RunLock is held and when the beam-axis sums are too small.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "condition_texts.h"
#include "file_error.h"
#include "language.h"
#include "model_test_support.h"
#include "run_lock.h"
#include "spectrum_model.h"

namespace orvane {
namespace {

TEST(ClampConditions, StrictRangesRewriteTheTexts) {
  struct Case {
    const char* name;
    const char* voltage;
    const char* angle;
    const char* voltageShown;
    const char* angleShown;
  };
  // Limits are inclusive: 148 and 10 keep their text, while 148.01 becomes "148". A text with no
  // number, such as "kV" or an empty box, takes the lower limit. An in-range text is kept exactly,
  // blanks and unit included.
  const Case cases[] = {
      {"150 kV, 25 deg", "150", "25", "148", "20"},
      {"30 kV, 5 deg", "30", "5", "40", "10"},
      {"no digits, empty", "kV", "", "40", "10"},
      {"limits stay as typed", "148", "10", "148", "10"},
      {"other limits stay as typed", "40", "20", "40", "20"},
      {"in range keeps its text", " 80.5 kV", "16.0", " 80.5 kV", "16.0"},
      {"just above", "148.01", "20.01", "148", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The filter boxes hold "-3" and "x", which ReadTypedConditions would refuse. This shows that
    // clamping neither checks nor rewrites them.
    ConditionTexts boxes(c.voltage, c.angle, "2.5", "-3", "x");
    ClampConditions(boxes);
    EXPECT_EQ(boxes.Text(kVoltageBox), c.voltageShown);
    EXPECT_EQ(boxes.Text(kAngleBox), c.angleShown);
    EXPECT_EQ(boxes.Text(kAddedAlBox), "-3");  // filters are not tested
    EXPECT_EQ(boxes.Text(kAddedCuBox), "x");
  }
}

// The one reading of typed conditions that the conditions form and the live window share.
TEST(ReadTypedConditions, TheFormsRuleWithoutTouchingTheBoxes) {
  struct Case {
    const char* name;
    const char* voltage;
    const char* angle;
    const char* inherent;
    const char* addedAl;
    const char* addedCu;
    FieldConditions expected;
  };
  // Overflowing texts clamp to the upper end: "99999" kV gives 148 and "1e999"° gives 20. Empty or
  // blank filter boxes read as 0. The voltage takes its leading number ("80 kV" gives 80), while a
  // filter box holding a unit is refused, as the next test shows.
  const Case cases[] = {
      {"defaults", "100", "16", "2.5", "1.0", "0", {100, 16, 2.5, 1.0, 0}},
      {"too large to hold clamps to the end", "99999", "1e999", "0", "", " ", {148, 20, 0, 0, 0}},
      {"below and none clamp to the lower end", "kV", "5", "0", "0", "0", {40, 10, 0, 0, 0}},
      {"full-width digits",
       "１２０",
       "１２．５",
       "２．５",
       "１．０",
       "０．３５",
       {120, 12.5, 2.5, 1.0, 0.35}},
      {"leading number of the voltage", "80 kV", "16", "2.5", "1.0", "0", {80, 16, 2.5, 1.0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConditionTexts boxes(c.voltage, c.angle, c.inherent, c.addedAl, c.addedCu);
    const FieldConditions t = ReadTypedConditions(boxes);
    EXPECT_EQ(t.kv, c.expected.kv);
    EXPECT_EQ(t.angleDegrees, c.expected.angleDegrees);
    EXPECT_EQ(t.inherentMm, c.expected.inherentMm);
    EXPECT_EQ(t.addedAlMm, c.expected.addedAlMm);
    EXPECT_EQ(t.addedCuMm, c.expected.addedCuMm);
    EXPECT_EQ(boxes.Text(kVoltageBox), c.voltage);  // read, not rewritten
  }
}

// The defaults held as numbers are what the form's default texts read as.
TEST(ReadTypedConditions, TheDefaultTextsReadAsTheDefaultConditions) {
  // The default ConditionTexts must read as a default FieldConditions field by field, so the two
  // sets of defaults cannot drift apart.
  const FieldConditions read = ReadTypedConditions(ConditionTexts());
  const FieldConditions defaults;
  EXPECT_EQ(read.kv, defaults.kv);
  EXPECT_EQ(read.angleDegrees, defaults.angleDegrees);
  EXPECT_EQ(read.inherentMm, defaults.inherentMm);
  EXPECT_EQ(read.addedAlMm, defaults.addedAlMm);
  EXPECT_EQ(read.addedCuMm, defaults.addedCuMm);
}

TEST(ReadTypedConditions, AFilterTheFormRefusesIsRefusedWithTheFormsMessage) {
  struct Case {
    const char* name;
    const char* inherent;
    const char* addedAl;
    const char* addedCu;
    const char* message;
  };
  // Each message names the box by its label and box name, and quotes the text exactly as typed.
  const Case cases[] = {
      {"negative inherent", "-1", "1.0", "0", "Inherent (Al eq.) (Text2) holds \"-1\""},
      {"decimal comma in copper", "2.5", "1.0", "0,35", "Added Cu filter (Text4) holds \"0,35\""},
      {"decimal comma in aluminium", "2.5", "2,5", "0", "Added Al filter (Text3) holds \"2,5\""},
      {"unit typed with the number", "2.5", "1.0mm", "0", "Added Al filter (Text3) holds \"1.0mm\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConditionTexts boxes("100", "16", c.inherent, c.addedAl, c.addedCu);
    try {
      ReadTypedConditions(boxes);
      ADD_FAILURE() << "not refused";
    } catch (const ConditionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// The beam-axis spectrum and both engine inputs, as "Ｘ線スペクトル" makes them, on the synthetic table.
class ComputeBeamAxisSpectrumTest : public ::testing::Test {
 protected:
  ComputeBeamAxisSpectrumTest() { test::FillSyntheticTable(*m); }
  void PutEarlierInputs() {
    test::WriteText("B_SPCTL.dat", "earlier spectrum\r\n");
    test::WriteText("B2F.dat", "earlier conditions\r\n");
  }
  void ExpectEarlierInputs() {
    EXPECT_EQ(test::FileText("B_SPCTL.dat"), "earlier spectrum\r\n");
    EXPECT_EQ(test::FileText("B2F.dat"), "earlier conditions\r\n");
  }
  test::ScopedWorkingFolder folder;
  std::unique_ptr<Module1> m = std::make_unique<Module1>();  // large: kept off the stack
};

TEST_F(ComputeBeamAxisSpectrumTest, WhatIsTypedIsWhatIsWritten) {
  struct Case {
    const char* name;
    ConditionTexts boxes;  // voltage, angle, inherent, Al, Cu
    const char* file;
  };
  // "B2F.dat" holds five CRLF lines. The voltage has one decimal and is zero-padded to three
  // digits (80 gives "080.0"). The angle has one decimal. Inherent, Al and Cu are each a tenth of
  // the typed mm value: 2.5 gives "0.250", 1.0 gives "0.100" and 0.5 gives "0.0500".
  const Case cases[] = {
      {"defaults", {}, "100.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0000\r\n"},
      {"full-width digits and point",
       {"１００", "１６", "２．５", "１．０", "０．５"},
       "100.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0500\r\n"},
      {"blanks around, full-width blank, empty box",
       {" 80 ", "12.5", "\u30003\u3000", " 0.5\t", ""},
       "080.0\r\n12.5\r\n0.300\r\n0.050\r\n0.0000\r\n"},
      {"too large is the upper limit",
       {"1e999", "1e999", "2.5", "1.0", "0"},
       "148.0\r\n20.0\r\n0.250\r\n0.100\r\n0.0000\r\n"},
      {"four hundred nines is the upper limit",
       {std::string(400, '9'), std::string(400, '9'), "2.5", "1.0", "0"},
       "148.0\r\n20.0\r\n0.250\r\n0.100\r\n0.0000\r\n"},
      {"too large negative is the lower limit",
       {"-1e999", "-1e999", "2.5", "1.0", "0"},
       "040.0\r\n10.0\r\n0.250\r\n0.100\r\n0.0000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConditionTexts boxes = c.boxes;
    ComputeBeamAxisSpectrum(*m, boxes);
    EXPECT_EQ(test::FileText("B2F.dat"), c.file);
    // The spectrum file must equal BeamSpectrumText of the arrays left by the computation, so the
    // file and what is held in memory cannot differ.
    EXPECT_EQ(test::FileText("B_SPCTL.dat"),
              BeamSpectrumText({m->EmittedSpectrum, m->PhotonSpectrum, m->SpectrumPeak}, m->Table));
    EXPECT_EQ(m->SpectrumMode, 1);
  }
}

TEST_F(ComputeBeamAxisSpectrumTest, AFilterBoxThatHoldsNoThicknessIsRefusedAndNothingChanges) {
  // Voltage 200 and angle 5 are out of range. Finding them unchanged after a refusal shows the
  // filter boxes are checked before any clamping. The message must quote the typed text in 「」.
  SetLanguage(Language::Japanese);  // the boxes named as the conditions form shows them
  struct Case {
    const char* name;
    int box;
    const char* text;
    const char* boxName;
  };
  const Case cases[] = {
      {"comma", kInherentBox, "2,5", "固有ろ過"},
      {"unit", kAddedAlBox, "1.0mm", "アルミ付加フィルタ"},
      {"letters", kAddedCuBox, "abc", "銅付加フィルタ"},
      {"negative", kAddedCuBox, "-0.1", "銅付加フィルタ"},
      {"nan", kAddedAlBox, "nan", "アルミ付加フィルタ"},
      {"too large", kAddedCuBox, "1e999", "銅付加フィルタ"},
      {"two numbers", kInherentBox, "2 5", "固有ろ過"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutEarlierInputs();
    ConditionTexts boxes("200", "5", "2.5", "1.0", "0");
    boxes.SetText(c.box, c.text);
    // A marker value: if it is still 42 afterwards, no spectrum was computed.
    m->SpectrumPeak = 42;
    try {
      ComputeBeamAxisSpectrum(*m, boxes);
      ADD_FAILURE() << "not refused";
    } catch (const ConditionError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.boxName), std::string::npos) << message;
      EXPECT_NE(message.find("「" + std::string(c.text) + "」"), std::string::npos) << message;
    }
    ExpectEarlierInputs();
    EXPECT_EQ(boxes.Text(kVoltageBox), "200") << "refused before the clamps";
    EXPECT_EQ(boxes.Text(c.box), c.text);
    EXPECT_EQ(m->SpectrumPeak, 42);
  }
}

TEST_F(ComputeBeamAxisSpectrumTest, BothInputsOrNeither) {
  // Putting a folder in place of one input makes its write fail. The other file must keep its
  // earlier text. The folder must end with exactly two entries, the other file and the folder,
  // which shows no temporary file was left.
  for (const char* folderInstead : {"B2F.dat", "B_SPCTL.dat"}) {
    SCOPED_TRACE(folderInstead);
    test::ScopedWorkingFolder fresh;
    PutEarlierInputs();
    std::filesystem::remove(folderInstead);
    std::filesystem::create_directory(folderInstead);
    const std::string other = std::string(folderInstead) == "B2F.dat" ? "B_SPCTL.dat" : "B2F.dat";
    const std::string before = test::FileText(other);
    ConditionTexts boxes;
    try {
      ComputeBeamAxisSpectrum(*m, boxes);
      ADD_FAILURE() << "written";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(folderInstead), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::FileText(other), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2) << "no temporary left";
  }
}

// While a calculation runs, "Ｘ線スペクトル" refuses before a box or a file is touched.
TEST_F(ComputeBeamAxisSpectrumTest, RefusedWhileACalculationRuns) {
  PutEarlierInputs();
  // The lock is held for the rest of the test, so the call must throw RunInProgressError before
  // "200" is clamped or either input is rewritten.
  const RunLock running = RunLock::Acquire(".");
  ConditionTexts boxes("200", "16", "2.5", "1.0", "0");
  EXPECT_THROW(ComputeBeamAxisSpectrum(*m, boxes), RunInProgressError);
  EXPECT_EQ(boxes.Text(kVoltageBox), "200");
  ExpectEarlierInputs();
}

// Sums below what the engine can divide by are refused here, as "no photons", not by the engine.
TEST_F(ComputeBeamAxisSpectrumTest, BeamAxisSumsTooSmallForTheEngineAreRefused) {
  PutEarlierInputs();
  // 200 mm of added Cu at 40 kV leaves beam-axis sums too small. The call must throw ModelError
  // and leave both earlier inputs as they were.
  ConditionTexts boxes("40", "16", "2.5", "1.0", "200");
  try {
    ComputeBeamAxisSpectrum(*m, boxes);
    ADD_FAILURE() << "not refused";
  } catch (const ModelError& e) {
    EXPECT_NE(std::string(e.what()).find("No photons are left"), std::string::npos) << e.what();
  }
  ExpectEarlierInputs();
  m->SpectrumMode = 2;  // the same spectrum as a point's still has photons: only its sums are too small
  SpectrumModel(*m, boxes);
  EXPECT_GT(m->SpectrumPeak, 0.0);
}

}  // namespace
}  // namespace orvane
