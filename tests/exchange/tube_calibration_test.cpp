// The tube calibration file: its exact text, a round trip, and damaged files named with their line.
#include "tube_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "english_messages.h"
#include "file_error.h"
#include "language.h"
#include "text_file.h"

namespace orvane {
namespace {

using test::EnglishMessages;

// Builds values that write out as kSampleText line for line. typical is left as constructed, which
// the text shows as source = measured.
TubeCalibration Sample() {
  TubeCalibration c;
  c.outputUGyPerMas = 81.977;
  c.distanceCm = 75;
  c.kv = 80;
  c.angleDegrees = 16;
  c.inherentMm = 2.5;
  c.addedAlMm = 0;
  c.addedCuMm = 0.1;
  c.date = "2026-12-12";
  c.note = "chamber 1234, room 3";
  return c;
}

// The exact text has one key per line ending in CR LF, in a fixed order, with numbers written
// short (75, 0, 0.1) and followed by their unit.
constexpr const char* kSampleText =
    "output = 81.977 uGy/mAs\r\n"
    "distance = 75 cm\r\n"
    "tube_voltage = 80 kV\r\n"
    "target_angle = 16 deg\r\n"
    "inherent_filtration = 2.5 mm Al\r\n"
    "added_aluminium = 0 mm Al\r\n"
    "added_copper = 0.1 mm Cu\r\n"
    "date = 2026-12-12\r\n"
    "source = measured\r\n"
    "note = chamber 1234, room 3\r\n";

TEST(TubeCalibrationFile, TextIsExactAndReadsBack) {
  EXPECT_EQ(FormatTubeCalibration(Sample()), kSampleText);
  TubeCalibration typical = Sample();
  typical.typical = true;
  typical.note = "";
  // Makes a round trip through SplitLines and the parser. "t" is the name messages would use, and
  // typical with an empty note checks the other source and an empty value.
  const TubeCalibration back = ParseTubeCalibration(SplitLines(FormatTubeCalibration(typical)), "t");
  // Doubles compare exactly, so the written text must read back to the very same value.
  EXPECT_EQ(back.outputUGyPerMas, 81.977);
  EXPECT_EQ(back.distanceCm, 75);
  EXPECT_EQ(back.kv, 80);
  EXPECT_EQ(back.angleDegrees, 16);
  EXPECT_EQ(back.inherentMm, 2.5);
  EXPECT_EQ(back.addedAlMm, 0);
  EXPECT_EQ(back.addedCuMm, 0.1);
  EXPECT_EQ(back.date, "2026-12-12");
  EXPECT_TRUE(back.typical);
  EXPECT_EQ(back.note, "");
}

TEST(TubeCalibrationFile, WriterRefusesWhatNoMeasurementIs) {
  const EnglishMessages english;
  struct Case {
    const char* name;
    // A capture-free lambda converts to this plain function pointer.
    void (*spoil)(TubeCalibration&);
    const char* message;
  };
  // Each case spoils one field of a good sample; messages quote the bad value, as in "(it is -5)"
  // and "(it is inf)".
  const Case cases[] = {
      {"zero output", [](TubeCalibration& c) { c.outputUGyPerMas = 0; },
       "output must be a finite number more than 0 µGy/mAs"},
      {"negative output", [](TubeCalibration& c) { c.outputUGyPerMas = -5; },
       "more than 0 µGy/mAs (it is -5)"},
      {"not a number", [](TubeCalibration& c) { c.outputUGyPerMas = std::nan(""); },
       "must be a finite number"},
      {"infinite output", [](TubeCalibration& c) { c.outputUGyPerMas = INFINITY; }, "(it is inf)"},
      {"no tube's output", [](TubeCalibration& c) { c.outputUGyPerMas = 1e30; }, "is no X-ray tube's output"},
      {"distance under 10 cm", [](TubeCalibration& c) { c.distanceCm = 9.9; },
       "distance must be from 10 to 1000 cm"},
      {"distance beyond a room", [](TubeCalibration& c) { c.distanceCm = 1e10; }, "from 10 to 1000 cm"},
      {"negative copper", [](TubeCalibration& c) { c.addedCuMm = -0.1; }, "added_copper must be 0 or more"},
      {"zero voltage", [](TubeCalibration& c) { c.kv = 0; }, "tube_voltage must be more than 0"},
      {"line break in note", [](TubeCalibration& c) { c.note = "a\r\nb"; }, "line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TubeCalibration t = Sample();
    c.spoil(t);
    // CalibrationProblem returns the message, which is empty for a good calibration, and the
    // writer refuses the same calibration with a FileError.
    EXPECT_NE(CalibrationProblem(t).find(c.message), std::string::npos) << CalibrationProblem(t);
    EXPECT_THROW(FormatTubeCalibration(t), FileError);
  }
  EXPECT_EQ(CalibrationProblem(Sample()), "");
}

TEST(TubeCalibrationFile, DamagedFileIsRefusedWithItsLine) {
  const EnglishMessages english;
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const std::string good = kSampleText;
  // Replaces only the first occurrence; each from string occurs once in the sample.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const Case cases[] = {
      {"unit missing", replaced("81.977 uGy/mAs", "81.977"),
       "Tube_Output.dat, line 1: expected a number and \"uGy/mAs\""},
      {"wrong unit", replaced("75 cm", "75 mm"), "line 2: expected a number and \"cm\""},
      {"not a number", replaced("80 kV", "eighty kV"), "line 3: expected a number"},
      {"decimal comma", replaced("81.977 uGy", "4,5 uGy"), "line 1: expected a number and \"uGy/mAs\""},
      {"negative output", replaced("81.977", "-81.977"),
       "line 1: output must be a finite number more than 0"},
      {"no tube's output", replaced("81.977", "1e30"),
       "line 1: 5.625E+29 µGy/mAs at 100 cm is no X-ray tube's output"},
      {"distance under 10 cm", replaced("75 cm", "5 cm"),
       "line 2: distance must be from 10 to 1000 cm (it is 5)"},
      {"no assignment", replaced("date = ", "date "), "line 8: expected \"key = value\""},
      {"unknown key", replaced("note =", "notes ="), "line 10: unknown key 'notes'"},
      {"key twice", good + "distance = 100 cm\r\n", "line 11: distance is given twice (first on line 2)"},
      {"bad source", replaced("measured", "guessed"), "line 9: expected \"measured\" or \"typical\""},
      {"key missing", replaced("added_copper = 0.1 mm Cu\r\n", ""),
       "line 10: the file ends without added_copper"},
      {"cut short", good.substr(0, good.size() - 2), "line 10: the line has no line end"},
      {"date with a control character", replaced("date = ", "date = \x1b[2J"),
       "line 8: the date holds a line break or a control character"},
      {"note with a tab", replaced("note = ", "note = \t"),
       "line 10: the note holds a line break or a control character"},
      {"note with a lone carriage return", replaced("note = ", "note = a\rb"),
       "line 10: the note holds a line break or a control character"},
  };
  // A new temporary folder holds a file with the calibration file's own name, so messages show
  // that name.
  std::string dir = (std::filesystem::temp_directory_path() / "orvane-calibration-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/" + kTubeCalibrationFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Binary mode writes the CR LF endings byte for byte, and trunc drops the previous case's
    // text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    try {
      ReadTubeCalibration(path);
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadTubeCalibration(path).has_value());  // no file: not calibrated, no error
  // A file the writer produced reads back with its output unchanged.
  WriteTubeCalibration(path, Sample());
  EXPECT_EQ(ReadTubeCalibration(path)->outputUGyPerMas, 81.977);
  // The extra leading bytes are skipped, so the output still reads back.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF" << good;  // as some editors save
  EXPECT_EQ(ReadTubeCalibration(path)->outputUGyPerMas, 81.977);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane
