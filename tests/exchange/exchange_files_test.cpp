// The five exchange files: exact layout, round trips, and broken input named in the message.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "attenuation_table.h"
#include "beam_axis_summary.h"
#include "beam_spectrum.h"
#include "field_result.h"
#include "file_error.h"
#include "number_text.h"
#include "run_parameters.h"
#include "text_file.h"

namespace orvane {
namespace {

// Each test gets its own fresh temporary folder, removed with everything in it afterwards. Path
// places a bare file name inside it.
class ExchangeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-exchange-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Write(const char* name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the callable and returns the FileError message, or "no error" when it returns normally.
  // Any other exception passes through and fails the test.
  template <typename F>
  std::string ErrorOf(F&& read) const {
    try {
      read();
    } catch (const FileError& e) {
      return e.what();
    }
    return "no error";
  }
  std::filesystem::path dir_;
};

BinArray<double> SampleRelative() {
  BinArray<double> r{};
  // Bins 2..199 get 0.004·i (bin 50 → 0.2), bin 120 gets 1, and bin 200 gets 0 because 200 % 200
  // is 0. Bins 0, 1 and those above 200 stay 0.
  for (int i = 2; i <= 200; ++i) r[i] = (i == 120) ? 1.0 : 0.004 * (i % 200);
  r[7] = 0.0000035;  // too small for five decimals
  return r;
}

// "Result.dat" with every value 1 but the first cell of the first block.
void ResultWithCell(float value) {
  // The result is built on the heap and its text discarded; only a FileError from formatting
  // matters to the callers.
  auto result = std::make_unique<FieldResult>();
  for (auto& grid : result->grid)
    for (auto& column : grid) column.fill(1.0f);
  for (float& reference : result->reference) reference = 1.0f;
  result->grid[0][1][1] = value;
  FormatFieldResult(*result);
}

// "MUs-OV.dat" with every coefficient 1 but the aluminium of row 1.
void TableWithAluminium(double value) {
  AttenuationTableOf<double> table;
  // Every column gets 1, so only row 1's aluminium can make formatting fail.
  for (auto* column : {&table.muTarget, &table.muAl, &table.muCu, &table.muEnAir}) column->fill(1.0);
  table.muAl[1] = value;
  FormatAttenuationTable(table);
}

TEST_F(ExchangeFiles, BeamSpectrumLayoutAndEngineRead) {
  const std::string text = FormatBeamSpectrum(SampleRelative(), 12345.6, 0.060813, 1234.5, 3.2);
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "0000.5, 0.00000\r");
  for (int i = 2; i <= 120; ++i) std::getline(lines, line);
  EXPECT_EQ(line, "0060.0, 1.00000\r");
  for (int i = 121; i <= 300; ++i) std::getline(lines, line);
  EXPECT_EQ(line, "0150.0, 0.00000\r");
  std::getline(lines, line);
  EXPECT_EQ(line, "1.2346E+04\r");
  std::getline(lines, line);
  EXPECT_EQ(line, "6.0813E-02\r");

  // Reading back shows the rounding: bin 7's 3.5e-6 became 0.00000, and the peak 12345.6 became
  // 1.2346E+04, i.e. 12346.
  Write("B_SPCTL.dat", text);
  const BeamSpectrum s = ReadBeamSpectrum(Path("B_SPCTL.dat"));
  EXPECT_EQ(s.relative[7], 0.0f);
  EXPECT_EQ(s.relative[120], 1.0f);
  EXPECT_EQ(s.relative[50], 0.2f);
  EXPECT_EQ(s.peak, 12346.0f);
  EXPECT_EQ(s.photonFluenceSum, 0.060813f);
  EXPECT_EQ(s.energyFluenceSum, 1234.5f);
  EXPECT_EQ(s.airKermaSum, 3.2f);
}

TEST_F(ExchangeFiles, RunParametersRoundTrip) {
  const RunParametersOf<double> p{100.0, 16.0, 0.25, 0.1, 0.0};
  WriteRunParameters(Path("B2F.dat"), p);
  // Voltage and angle get one decimal, the two aluminium filters three, and copper four, each
  // ending in CR LF.
  EXPECT_EQ(Read("B2F.dat"), "100.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0000\r\n");
  const RunParameters engine = ReadRunParameters(Path("B2F.dat"));
  EXPECT_EQ(engine.tubeVoltage, 100.0f);
  EXPECT_EQ(engine.inherentFilter, 0.25f);
  // The same file reads as floats for the engine and as doubles through the free-form reader.
  const RunParametersOf<double> front = ReadRunParametersFree(Path("B2F.dat"));
  EXPECT_EQ(front.targetAngle, 16.0);
  EXPECT_EQ(front.addedAl, 0.1);
}

TEST_F(ExchangeFiles, BeamAxisSummaryRepeatsTheSpectrum) {
  BinArray<float> relative{};
  relative[1] = 0.12345f;
  relative[300] = 1.0f;
  // The HVL is written ten times larger with three decimals (0.29512 → 2.951). The peak gets four
  // digits (12345.6 → 0.1235E+05), so 12350 comes back.
  const std::string text = FormatBeamAxisSummary(relative, 12345.6f, 0.29512f);
  EXPECT_EQ(text.substr(0, 18), "   0.5   0.12345\r\n");
  EXPECT_NE(text.find(" 150.0   1.00000\r\n 0.1235E+05\r\n 2.951\r\n"), std::string::npos);
  Write("Beam_Axis.dat", text);
  const BeamAxisSummary back = ReadBeamAxisSummary(Path("Beam_Axis.dat"));
  EXPECT_DOUBLE_EQ(back.relative[1], 0.12345);
  EXPECT_DOUBLE_EQ(back.peak, 12350.0);
  EXPECT_DOUBLE_EQ(back.axisHvlMm, 2.951);
}

TEST_F(ExchangeFiles, FieldResultLayoutAndRoundTrip) {
  auto result = std::make_unique<FieldResult>();
  result->reference[0] = 12345.6f;
  result->reference[1] = 2.5f;  // every reference is positive, as the engine writes it
  result->reference[2] = 4.0f;
  result->reference[3] = 0.2951f;
  for (auto& column : result->grid[3]) column.fill(1.0f);  // a half-value layer is positive
  result->grid[1][1][1] = 0.98766f;
  result->grid[2][151][76] = 1.5f;
  const std::string text = FormatFieldResult(*result);
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    const bool reference = (count - 1) % 77 == 0;
    ASSERT_EQ(line.size(), reference ? 12u : 151u * 11 + 1) << "line " << count;
    if (count == 1) {
      EXPECT_EQ(line, "0.12346E+05\r");
    } else if (count == 232) {
      EXPECT_EQ(line, "0.29510E+00\r");
    }
  }
  EXPECT_EQ(count, 308);
  EXPECT_EQ(text.substr(13 + 76 * (151 * 11 + 2) + 13, 11), " 0.9877E+00");

  Write("Result.dat", text);
  const auto back = std::make_unique<FieldResultOf<double>>(ReadFieldResult(Path("Result.dat")));
  EXPECT_DOUBLE_EQ(back->grid[1][1][1], 0.9877);
  EXPECT_DOUBLE_EQ(back->grid[2][151][76], 1.5);
  // A cell never set is written and read back as zero.
  EXPECT_DOUBLE_EQ(back->grid[0][76][1], 0.0);
}

TEST_F(ExchangeFiles, EveryGridValueHasTheDigitsOfTheExponentPattern) {
  // Worked cases first (rounding up into the next decade, exact halves that round to the even digit,
  // the ends of the usual range 1e-10..1e4, the smallest floats, negative zero), then positive floats
  // from every binade, every other one from the binades of the usual range; each grid field must read
  // as FormatExponent writes the value.
  std::vector<float> values = {0.0f,     -0.0f,          1.0f,          0.99995f,  0.099995f,     9.9995f,
                               1e-45f,   1.1754944e-38f, 3.4028235e38f, 0.1f,      0.5f,          1.23456f,
                               12.3456f, 1.00005f,       0.000123449f,  1.0625f,   1.1875f,       9999.5f,
                               9999.49f, 1e4f,           1e-10f,        9.99e-11f, 0.00048828125f};
  std::mt19937 random(12345);
  // Fills one value for each of the 151 × 76 cells of block 0, in the order rows are written.
  while (values.size() < static_cast<size_t>(kGridX * kGridY)) {
    // The mask clears the sign bit and keeps the exponent field below 255. Values are therefore
    // non-negative and not infinite or NaN; isfinite still guards the push.
    uint32_t bits = static_cast<uint32_t>(random()) & 0x7F7FFFFFu;
    // On even positions the exponent field is set to 93..140, i.e. 2^-34..2^13 with the bias of
    // 127; bits % 48 uses the masked bits before they are replaced.
    if (values.size() % 2 == 0) bits = (bits & 0x807FFFFFu) | (93u + bits % 48u) << 23;  // 2^-34..2^13
    const float value = std::bit_cast<float>(bits);
    if (std::isfinite(value)) values.push_back(value);
  }
  auto result = std::make_unique<FieldResult>();
  size_t n = 0;
  for (int iy = 1; iy <= kGridY; ++iy)
    for (int ix = 1; ix <= kGridX; ++ix) result->grid[0][ix][iy] = values[n++];
  const std::string text = FormatFieldResult(*result);
  n = 0;
  for (int iy = 1; iy <= kGridY; ++iy)
    for (int ix = 1; ix <= kGridX; ++ix, ++n) {
      // 13 bytes of reference line, then kGridX·11 + 2 bytes for each full row, then 11 bytes per
      // field.
      const size_t at = 13 + (iy - 1) * (kGridX * 11 + 2) + (ix - 1) * 11;
      ASSERT_EQ(text.substr(at, 11), FormatExponent(values[n], 11, 4)) << "value " << values[n];
    }
}

TEST_F(ExchangeFiles, StagedFilesAreWholeAndAnUncommittedOneChangesNothing) {
  Write("Result.dat", "old");
  {
    // Two writers of one file stage side by side: each commit publishes its own whole content.
    StagedFile first(Path("Result.dat"), "first run");
    StagedFile second(Path("Result.dat"), "second run");
    // Each commit publishes exactly its own staged text, whatever other staged copies of the same
    // target exist.
    first.Commit();
    EXPECT_EQ(Read("Result.dat"), "first run");
    second.Commit();
    EXPECT_EQ(Read("Result.dat"), "second run");
    // An uncommitted StagedFile destroyed at the end of the scope must leave the target and remove
    // its temporary.
    StagedFile abandoned(Path("Result.dat"), "never committed");
  }
  EXPECT_EQ(Read("Result.dat"), "second run");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary is left behind";

  // A folder under the name is refused, named, and leaves no temporary.
  std::filesystem::create_directories(Path("Beam_Axis.dat/inside"));
  try {
    WriteFileAtomically(Path("Beam_Axis.dat"), "new");
    FAIL() << "replacing a folder succeeded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Beam_Axis.dat: is a folder, not a file"), std::string::npos)
        << e.what();
  }
  entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
  // The two entries are Result.dat and the refused folder.
  EXPECT_EQ(entries, 2);
}

TEST_F(ExchangeFiles, BrokenInputNamesFileLineAndField) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    std::function<void(const std::string&)> read;
    const char* expected;
  };
  std::string table;
  // Each row is 60 bytes: the energy in columns 1-6, then four 13-column fields (7-19, 20-32,
  // 33-45, 46-58) and CR LF.
  for (int i = 1; i <= 300; ++i) table += "   0.5  0.10000E+01  0.10000E+01  0.10000E+01  0.10000E+01\r\n";
  std::string badTable = table;
  badTable.replace(60 * 4 + 21, 3, "x.1");  // line 5, aluminium field
  std::string badEnergy = table;
  badEnergy[60 * 2 + 3] = 'x';  // line 3, the energy in columns 1-6
  std::string hugeValue = table;
  // 1e60 exceeds the largest float, about 3.4e38, so the fixed reader refuses a field that parses
  // as a number.
  hugeValue.replace(60 * 7 + 45, 13, "  0.10000E+60");  // line 8, air field: too large for a float
  // Each spectrum line is 17 bytes, so cutting at 17·300 keeps all bins but drops the peak and
  // sums.
  std::string spectrum = FormatBeamSpectrum(SampleRelative(), 1, 1, 1, 1);
  const Case cases[] = {
      {"missing table", "MUs-OV.dat", "", nullptr, "MUs-OV.dat: cannot open file"},
      {"short table", "MUs-OV.dat", table.substr(0, 60 * 299),
       [](const std::string& p) { ReadAttenuationTableFixed(p); }, "MUs-OV.dat, line 300: expected 300 rows"},
      {"bad field", "MUs-OV.dat", badTable, [](const std::string& p) { ReadAttenuationTableFixed(p); },
       "MUs-OV.dat, line 5: expected a number in columns 20-32"},
      {"bad energy", "MUs-OV.dat", badEnergy, [](const std::string& p) { ReadAttenuationTableFixed(p); },
       "MUs-OV.dat, line 3: expected the energy (a number) in columns 1-6, found '   x.5'"},
      {"value beyond single precision", "MUs-OV.dat", hugeValue,
       [](const std::string& p) { ReadAttenuationTableFixed(p); },
       "MUs-OV.dat, line 8: expected a number in columns 46-58, found '  0.10000E+60'"},
      {"short table, free-form", "MUs-OV.dat", table.substr(0, 60 * 299),
       [](const std::string& p) { ReadAttenuationTableFree(p); }, "MUs-OV.dat, line 300: the file ends"},
      {"spectrum without sums", "B_SPCTL.dat", spectrum.substr(0, 17 * 300),
       [](const std::string& p) { ReadBeamSpectrum(p); },
       "B_SPCTL.dat, line 301: the file ends where the peak"},
      {"short parameters", "B2F.dat", "100.0\r\n16.0\r\n", [](const std::string& p) { ReadRunParameters(p); },
       "B2F.dat, line 3: the file ends where the inherent filtration"},
      {"bad parameter", "B2F.dat", "100.0\r\nabc\r\n", [](const std::string& p) { ReadRunParametersFree(p); },
       "B2F.dat, line 2: expected the target angle (degrees), found 'abc'"},
      {"short result", "Result.dat", "0.1E+01\r\n 0.1E+01 0.1E+01\r\n",
       [](const std::string& p) { ReadFieldResult(p); },
       "Result.dat, line 2: expected 151 grid values of the photon fluence block, found only 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path(c.file));
    if (!c.text.empty()) Write(c.file, c.text);
    // A case without a reader uses the fixed table reader; "missing table" has no text, so the
    // removed file stays absent.
    const auto read = c.read ? c.read : [](const std::string& p) { ReadAttenuationTableFixed(p); };
    const std::string message = ErrorOf([&] { read(Path(c.file)); });
    EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
  }
}

TEST_F(ExchangeFiles, WritersRefuseValuesThatDoNotFitTheirField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double largest = std::numeric_limits<double>::max();
  const float largestFloat = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    std::function<void()> format;
    const char* expected;  // nullptr: written
  };
  // An 11-character text like '-0.1064E+01' leaves no blank to separate it from the field before.
  // Near-largest doubles and 1e39 round to texts that do not read back within single precision.
  const Case cases[] = {
      {"negative grid value runs into the one before", [] { ResultWithCell(-1.064f); },
       "Result.dat, line 2: cannot write the value -1.064: its text '-0.1064E+01' fills its 11 columns"},
      {"not-a-number grid value", [] { ResultWithCell(std::numeric_limits<float>::quiet_NaN()); },
       "Result.dat, line 2: cannot write the value nan: it is not a finite number"},
      {"largest single-precision grid value", [&] { ResultWithCell(largestFloat); }, nullptr},
      {"table coefficient near the largest double", [&] { TableWithAluminium(largest); },
       "MUs-OV.dat, line 1: cannot write the value 1.79769313486232E+308: its text ' 0.17977E+309' does not "
       "read "
       "back"},
      {"table coefficient beyond single precision", [] { TableWithAluminium(1e39); },
       "MUs-OV.dat, line 1: cannot write the value 1E+39: its text '  0.10000E+40' does not read back"},
      {"spectrum sum beyond single precision", [] { FormatBeamSpectrum(SampleRelative(), 1, 1e300, 1, 1); },
       "B_SPCTL.dat, line 302: cannot write the value 1E+300: its text '1.0000E+300' does not read back"},
      {"spectrum value wider than its columns",
       [] {
         BinArray<double> relative = SampleRelative();
         relative[5] = -0.5;
         FormatBeamSpectrum(relative, 1, 1, 1, 1);
       },
       "B_SPCTL.dat, line 5: cannot write the value -0.5: its text '-0.50000' is wider than its 7 columns"},
      {"not-a-number parameter",
       [&] {
         FormatRunParameters({100, 16, nan, 0.1, 0});
       },
       "B2F.dat, line 3: cannot write the value nan: it is not a finite number"},
      {"parameter near the largest double",
       [&] {
         FormatRunParameters({100, 16, 0.25, largest, 0});
       },
       "B2F.dat, line 4: cannot write the value 1.79769313486232E+308"},
      {"beam-axis HVL wider than its columns", [] { FormatBeamAxisSummary(BinArray<float>{}, 1.0f, 12.5f); },
       "Beam_Axis.dat, line 302: cannot write the value 125: its text '125.000' is wider than its 6 columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = ErrorOf(c.format);
    // A null expectation means the value must be written without an error.
    if (c.expected)
      EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
    else
      EXPECT_EQ(message, "no error");
  }
}

// When the second of two files cannot be replaced, the first gets its old content back.
// Two files staged side by side in either order: the one whose time is renewed is not the older one, as
// the engine needs for "Result.dat" against "Beam_Axis.dat" written on two threads.
TEST_F(ExchangeFiles, ARenewedStagedFileIsNotOlderThanOneStagedAfterIt) {
  StagedFile result(Path("Result.dat"), "result");
  // The pause ensures that "axis", staged later, carries a newer time than "result" did before
  // RenewTime.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  StagedFile axis(Path("Beam_Axis.dat"), "axis");
  result.RenewTime();
  // The axis is passed first, so the result's renewed time must still not be older after
  // committing both.
  CommitTogether({&axis, &result});
  EXPECT_GE(std::filesystem::last_write_time(Path("Result.dat")),
            std::filesystem::last_write_time(Path("Beam_Axis.dat")));
}

TEST_F(ExchangeFiles, FilesCommittedTogetherAreAllReplacedOrNone) {
  Write("Beam_Axis.dat", "old axis");
  {
    StagedFile axis(Path("Beam_Axis.dat"), "new axis"), result(Path("Result.dat"), "new result");
    std::filesystem::create_directories(Path("Result.dat/inside"));  // put there since: not replaced
    EXPECT_NE(ErrorOf([&] {
                CommitTogether({&axis, &result});
              }).find("Result.dat: is a folder, not a file"),
              std::string::npos);
  }
  // The result target became a folder after staging, so the failed commit must put the axis's old
  // content back.
  EXPECT_EQ(Read("Beam_Axis.dat"), "old axis");
  std::filesystem::remove_all(Path("Result.dat"));
  {
    // A first file that did not exist before is removed again.
    StagedFile table(Path("B2F.dat"), "new"), result(Path("Result.dat"), "new result");
    std::filesystem::create_directories(Path("Result.dat/inside"));
    EXPECT_NE(ErrorOf([&] { CommitTogether({&table, &result}); }), "no error");
  }
  EXPECT_FALSE(std::filesystem::exists(Path("B2F.dat")));
  std::filesystem::remove_all(Path("Result.dat"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
  // Only Beam_Axis.dat may remain: no temporaries and no kept copies of old contents.
  EXPECT_EQ(entries, 1) << "no temporary or kept old content is left behind";

  StagedFile axis(Path("Beam_Axis.dat"), "new axis"), result(Path("Result.dat"), "new result");
  CommitTogether({&axis, &result});
  EXPECT_EQ(Read("Beam_Axis.dat") + Read("Result.dat"), "new axisnew result");
  entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2);
}

// A killed writer's temporaries are cleared by the next writer of that file, and only those.
TEST_F(ExchangeFiles, StaleTemporariesOfAFileAreRemoved) {
  for (const char* name : {"Result.dat.tmp-a1B2c3", "Result.dat.tmp-zzzzzz", "Result.dat",
                           "B2F.dat.tmp-a1B2c3", "Result.dat.tmp-long-name"})
    Write(name, "x");
  // Only Result.dat.tmp- followed by six characters is removed; another file's temporary and a
  // longer suffix stay.
  RemoveStaleTemporaries(Path("Result.dat"));
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"Result.dat", "B2F.dat.tmp-a1B2c3", "Result.dat.tmp-long-name"}));
}

// A writer killed before its commit (a calibration saved while the program is killed) leaves its
// temporary: the next writer of the file removes it once its writer has ended, never one still at work.
TEST_F(ExchangeFiles, ATemporaryOutlivesItsWriterOnlyUntilTheNextWriter) {
  const std::string path = Path("Tube_Output.dat");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  // The child stages a temporary, reports through the pipe that it exists, then waits until killed
  // without committing.
  if (writer == 0) {
    StagedFile staged(path, "output = 50 uGy/mAs\r\n");
    [[maybe_unused]] const ssize_t n = write(ready[1], "x", 1);
    pause();  // killed here, its temporary never committed
    _exit(0);
  }
  char x;
  // Blocking on the pipe's byte guarantees the temporary exists before it is counted.
  ASSERT_EQ(read(ready[0], &x, 1), 1);
  close(ready[0]);
  close(ready[1]);
  const auto temporaries = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("Tube_Output.dat.tmp-", 0) == 0) names.insert(entry.path());
    return names;
  };
  ASSERT_EQ(temporaries().size(), 1u);
  // Even with an age limit of zero, the temporary of a writer still alive must stay.
  RemoveAbandonedTemporaries(path, std::chrono::seconds(0));
  EXPECT_EQ(temporaries().size(), 1u) << "the temporary of a writer at work was removed";
  kill(writer, SIGKILL);
  // Reaping the killed child ends its process before the next calls.
  waitpid(writer, nullptr, 0);
  Write("Tube_Output.dat.tmp-just1t", "a writer that has not yet locked its temporary");
  // With the default age limit both recent temporaries stay, including the unlocked one just
  // written.
  RemoveAbandonedTemporaries(path);
  EXPECT_EQ(temporaries().size(), 2u) << "a temporary changed a moment ago was removed";
  // An age of zero removes both once no writer holds them.
  RemoveAbandonedTemporaries(path, std::chrono::seconds(0));
  EXPECT_TRUE(temporaries().empty());
}

// A table or result file whose cut last line would lose digits, and a folder, are refused on reading.
TEST_F(ExchangeFiles, ACutLastLineOrAFolderIsRefused) {
  // The last field has no line end, so the reader cannot tell if digits were lost.
  Write("B2F.dat", "100.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0");
  EXPECT_EQ(ErrorOf([&] { ReadRunParameters(Path("B2F.dat")); }),
            "B2F.dat, line 5: the line has no line end: the file is cut short");
  Write("B2F.dat", "100.0\n16.0\n0.250\n0.100\n0.0000\n");  // LF alone ends a line as well
  EXPECT_EQ(ErrorOf([&] { ReadRunParameters(Path("B2F.dat")); }), "no error");
  std::filesystem::remove(Path("B2F.dat"));
  std::filesystem::create_directory(Path("B2F.dat"));
  EXPECT_EQ(ErrorOf([&] { ReadRunParametersFree(Path("B2F.dat")); }), "B2F.dat: is a folder, not a file");
}

// Every writer (the engine's results, the inputs, the exports) replaces only a file: a folder, FIFO,
// socket or device under the name is refused, named, and left as it is.
TEST_F(ExchangeFiles, WritersReplaceOnlyFiles) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here (a device needs root)
    fs::file_type type;
    const char* message;
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { return fs::create_directory(p); }, fs::file_type::directory,
       "Result.dat: is a folder, not a file; only a file is replaced"},
      {"FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }, fs::file_type::fifo,
       "Result.dat: is a FIFO (named pipe), not a file; only a file is replaced"},
      {"socket",
       [](const std::string& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // snprintf cuts the path to the size of sun_path and always ends it with a zero byte.
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
       },
       fs::file_type::socket, "Result.dat: is a socket, not a file; only a file is replaced"},
      {"device", [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       fs::file_type::character, "Result.dat: is a device, not a file; only a file is replaced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("Result.dat");
    fs::remove_all(path);
    // A case whose object cannot be made, such as a device without root rights, is reported and
    // skipped.
    if (!c.make(path)) {
      std::printf("skipped: cannot make a %s here\n", c.name);
      continue;
    }
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "new"); }), c.message);
    // symlink_status shows the object under the name is still of its original kind after the
    // refusal.
    EXPECT_EQ(fs::symlink_status(path).type(), c.type);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1) << "no temporary left";
    fs::remove_all(path);
  }
  // A plain file under the name is replaced.
  Write("Result.dat", "old");
  EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(Path("Result.dat"), "new"); }), "no error");
  EXPECT_EQ(Read("Result.dat"), "new");
}

}  // namespace
}  // namespace orvane
