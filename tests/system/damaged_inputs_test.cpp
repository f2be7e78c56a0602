// Damaged exchange files: each is refused by every program that reads it, with a message naming the
// file, the line and what is wrong, and a refused engine run leaves the earlier results as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "attenuation_table.h"
#include "beam_axis_summary.h"
#include "engine_process_fixture.h"
#include "field_result.h"
#include "file_error.h"
#include "number_text.h"
#include "run_parameters.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Line `line` (1-based) of a CRLF text replaced by `replacement`.
std::string WithLine(const std::string& text, int line, const std::string& replacement) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + replacement + text.substr(text.find("\r\n", start));
}

// Every line ended by `tail` before its line end.
std::string WithEveryLineEndedBy(const std::string& text, const std::string& tail) {
  std::string out;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out += text.substr(start, end - start) + tail + "\r\n";
  return out;
}

// Line `line` (1-based) of a CRLF text, without its line end.
std::string LineOf(const std::string& text, int line) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// The 11-character value of grid column ix on a "Result.dat" row replaced by `value`.
std::string WithResultValue(const std::string& text, int line, int ix, const char* value) {
  std::string row = LineOf(text, line);
  row.replace(11 * (ix - 1), 11, value);
  return WithLine(text, line, row);
}

std::string CutBy(const std::string& text, size_t characters) {
  return text.substr(0, text.size() - characters);
}

// A table whose aluminium stops 50 keV in the first 0.01 cm and lets 100 keV through: with the
// two-line spectrum below, the 50 % point is extrapolated far behind the start (a negative HVL).
std::string TableWithANegativeHalfValueLayer(const std::string& table) {
  std::string text = table;
  for (const auto& [bin, muAl] : {std::pair{100, 5000.0}, std::pair{200, 0.001}}) {
    const size_t row = (bin - 1) * 60;
    text.replace(
        row + attenuation_format::kFirstCoefficientColumn - 1 + attenuation_format::kCoefficientWidth,
        attenuation_format::kCoefficientWidth, FormatExponent(muAl, 13, 5));
  }
  return text;
}

using Damage = std::string (*)(const std::string& good);

struct Case {
  const char* name;
  const char* file;
  Damage damage;                // nullptr: the file is replaced by a folder
  const char* engineMessage;    // nullptr: the engine does not refuse it (or does not read it)
  const char* frontEndMessage;  // nullptr: the front end does not read it
};

const Case kCases[] = {
    {"spectrum cut inside its last number", "B_SPCTL.dat", [](const std::string& t) { return CutBy(t, 3); },
     "B_SPCTL.dat, line 304: the line has no line end", nullptr},
    {"beam-axis summary cut inside its HVL", "Beam_Axis.dat",
     [](const std::string& t) { return CutBy(t, 5); }, nullptr,
     "Beam_Axis.dat, line 302: the line has no line end"},
    {"result cut before its last line end", "Result.dat", [](const std::string& t) { return CutBy(t, 2); },
     nullptr, "Result.dat, line 308: the line has no line end"},
    {"table with a sixth number on every row", "MUs-OV.dat",
     [](const std::string& t) { return WithEveryLineEndedBy(t, "  0.10000E+01"); },
     "MUs-OV.dat, line 1: expected nothing after column 58",
     "MUs-OV.dat, line 1: expected only five numbers"},
    {"table with two numbers run together", "MUs-OV.dat",
     [](const std::string& t) {
       return WithLine(t, 7, t.substr(6 * 60, 6) + "1.2345678E+02" + t.substr(6 * 60 + 19, 39));
     },
     "MUs-OV.dat, line 7: expected five numbers", "MUs-OV.dat, line 7: expected five numbers"},
    {"parameters with a second value on line 1", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 1, "100.0 5"); },
     "B2F.dat, line 1: expected only the tube voltage (kV), found more: '5'",
     "B2F.dat, line 1: expected only the tube voltage (kV), found more: '5'"},
    {"beam-axis summary with an extra value on a row", "Beam_Axis.dat",
     [](const std::string& t) { return WithLine(t, 3, "   1.5   0.00000  0.5"); }, nullptr,
     "Beam_Axis.dat, line 3: expected only two numbers"},
    {"spectrum value with text past its field", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 100, "0050.0, 0.12345E+01"); },
     "B_SPCTL.dat, line 100: expected nothing after column 15, found 'E+01'", nullptr},
    {"negative axis sum", "B_SPCTL.dat", [](const std::string& t) { return WithLine(t, 302, "-2.5000E+00"); },
     "B_SPCTL.dat, line 302: a beam-axis sum is -2.5;", nullptr},
    {"negative spectrum value", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 150, "0075.0,-0.50000"); },
     "B_SPCTL.dat, line 150: the spectrum value '-0.50000' is negative", nullptr},
    {"spectrum with a line after its sums", "B_SPCTL.dat",
     [](const std::string& t) { return t + "1.0000E+00\r\n"; },
     "B_SPCTL.dat, line 305: expected the file to end after line 304", nullptr},
    {"result row of 150 values, then one of 152", "Result.dat",
     [](const std::string& t) {
       const std::string row = LineOf(t, 2);
       return WithLine(WithLine(t, 2, row.substr(0, 150 * 11)), 3, LineOf(t, 3) + row.substr(150 * 11));
     },
     nullptr, "Result.dat, line 2: expected 151 grid values of the photon fluence block, found only 150"},
    {"result with a value after the last block", "Result.dat",
     [](const std::string& t) { return WithLine(t, 308, LineOf(t, 308) + " 0.1000E+01"); }, nullptr,
     "Result.dat, line 308: expected only 151 grid values of the half-value layer block, found more"},
    {"result with a line after the last block", "Result.dat",
     [](const std::string& t) { return t + "end of run\r\n"; }, nullptr,
     "Result.dat, line 309: expected the file to end after line 308, found 'end of run'"},
    {"negative photon fluence", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 2, 7, " -0.100E+00"); }, nullptr,
     "Result.dat, line 2: value 7 of the row, -0.1, is negative"},
    {"negative energy fluence", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 79, 151, " -0.100E+00"); }, nullptr,
     "Result.dat, line 79: value 151 of the row, -0.1, is negative"},
    {"negative air kerma", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 231, 1, " -0.100E+00"); }, nullptr,
     "Result.dat, line 231: value 1 of the row, -0.1, is negative"},
    {"half-value layer of zero", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 233, 76, " 0.0000E+00"); }, nullptr,
     "Result.dat, line 233: value 76 of the row, 0, is not positive"},
    {"beam-axis half-value layer of zero", "Beam_Axis.dat",
     [](const std::string& t) { return WithLine(t, 302, " 0.000"); }, nullptr,
     "Beam_Axis.dat, line 302: the beam-axis half-value layer is 0 mm"},
    {"beam-axis summary with a negative spectrum value", "Beam_Axis.dat",
     [](const std::string& t) { return WithLine(t, 100, "  50.0  -0.5000"); }, nullptr,
     "Beam_Axis.dat, line 100: the spectrum value -0.5 is negative"},
    {"beam-axis summary with a line after its HVL", "Beam_Axis.dat",
     [](const std::string& t) { return t + " 1.000\r\n"; }, nullptr,
     "Beam_Axis.dat, line 303: expected the file to end after line 302"},
    {"parameters with a line after the copper", "B2F.dat",
     [](const std::string& t) { return t + "0.0000\r\n"; },
     "B2F.dat, line 6: expected the file to end after line 5", "B2F.dat, line 6: expected the file to end"},
    {"parameters with a voltage above the model", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 1, "151.0"); },
     "B2F.dat, line 1: a tube voltage of 151 kV is outside the model",
     "B2F.dat, line 1: a tube voltage of 151 kV is outside the model"},
    {"parameters with an angle below the model", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 2, "08.0"); },
     "B2F.dat, line 2: a target angle of 8 degrees is outside the model",
     "B2F.dat, line 2: a target angle of 8 degrees is outside the model"},
    {"axis sum beyond single precision", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 304, "5.2000E+39"); },
     "B_SPCTL.dat, line 304: expected the air-kerma sum, found '5.2000E+39'", nullptr},
    {"parameters with a negative filter", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 4, "-0.100"); },
     "B2F.dat, line 4: a filter thickness of -0.1 cm is negative",
     "B2F.dat, line 4: a filter thickness of -0.1 cm is negative"},
    {"parameters with a byte-order mark", "B2F.dat", [](const std::string& t) { return "\xEF\xBB\xBF" + t; },
     "B2F.dat, line 1: expected the tube voltage", "B2F.dat, line 1: expected the tube voltage"},
    {"table giving a negative half-value layer", "MUs-OV.dat", TableWithANegativeHalfValueLayer,
     "the beam-axis half-value layer is -", nullptr},
    {"table is a folder", "MUs-OV.dat", nullptr, "MUs-OV.dat: is a folder, not a file",
     "MUs-OV.dat: is a folder, not a file"},
    {"parameters are a folder", "B2F.dat", nullptr, "B2F.dat: is a folder, not a file",
     "B2F.dat: is a folder, not a file"},
    {"beam-axis summary is a folder", "Beam_Axis.dat", nullptr, nullptr,
     "Beam_Axis.dat: is a folder, not a file"},
};

// The front end's reader of `file`, run for its refusal.
void ReadAsTheFrontEnd(const std::string& file, const std::string& path) {
  if (file == kAttenuationTableFile) ReadAttenuationTableFree(path);
  if (file == kRunParametersFile) ReadRunParametersFree(path);
  if (file == kBeamAxisSummaryFile) ReadBeamAxisSummary(path);
  if (file == kFieldResultFile) ReadFieldResult(path);
}

class DamagedInputs : public test::EngineProcess {
 protected:
  // Two spectrum lines (50 and 100 keV), earlier results as the front end last loaded them.
  void PutGoodFolder() const {
    PutSingleLineInputs();
    BinArray<double> relative{};
    relative[100] = 1.0;
    relative[200] = 0.5;
    Put("B_SPCTL.dat", FormatBeamSpectrum(relative, 2.5, 3.75, 250.0, 4.0));
    BinArray<float> axis{};
    axis[100] = 1.0f;
    Put(kBeamAxisSummaryFile, FormatBeamAxisSummary(axis, 2.5f, 0.3f));
    auto result = std::make_unique<FieldResult>();
    for (auto& grid : result->grid)
      for (auto& column : grid) column.fill(1.0f);
    for (float& reference : result->reference) reference = 1.0f;
    Put(kFieldResultFile, FormatFieldResult(*result));
  }
};

TEST_F(DamagedInputs, AreRefusedByBothProgramsAndChangeNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PutGoodFolder();
    const std::string axisBefore = Text(kBeamAxisSummaryFile), resultBefore = Text(kFieldResultFile);
    const fs::path damaged = dir_ / c.file;
    if (c.damage) {
      Put(c.file, c.damage(Text(c.file)));
    } else {
      fs::remove(damaged);
      fs::create_directory(damaged);
    }

    if (c.engineMessage) {
      const test::RunOutcome run = Run("\n");
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_NE(run.err.find(c.engineMessage), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find("The calculation has finished"), std::string::npos);
    }
    if (std::string(c.file) != kBeamAxisSummaryFile) {
      EXPECT_EQ(Text(kBeamAxisSummaryFile), axisBefore);
    }
    if (std::string(c.file) != kFieldResultFile) {
      EXPECT_EQ(Text(kFieldResultFile), resultBefore);
    }

    if (c.frontEndMessage) {
      try {
        ReadAsTheFrontEnd(c.file, damaged.string());
        ADD_FAILURE() << "the front end read the damaged file";
      } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.frontEndMessage), std::string::npos) << e.what();
      }
    }
    fs::remove_all(damaged);
  }
}

// Without damage the same folder runs: the table above fails only by its damage.
TEST_F(DamagedInputs, TheUndamagedFolderRuns) {
  PutGoodFolder();
  const test::RunOutcome run = Run("\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  for (const char* file : {kAttenuationTableFile, kRunParametersFile, kBeamAxisSummaryFile, kFieldResultFile})
    EXPECT_NO_THROW(ReadAsTheFrontEnd(file, (dir_ / file).string())) << file;
}

}  // namespace
}  // namespace orvane
