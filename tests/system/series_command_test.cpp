// orvane-series as a process: its rows against what Orvane-Calc writes for the same conditions, the
// output from a measurement, and refusals that write nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "beam_axis_summary.h"
#include "command_run.h"
#include "damaged_calibrations.h"
#include "field_result.h"
#include "number_text.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

using test::Outcome;

class SeriesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvane-series-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", dir_ / "MUs-OV.dat");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Text(const std::string& name) const { return test::FileText(dir_ / name); }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  Outcome Shell(const std::string& command) const { return test::RunIn(dir_, command); }
  // Quoted program path; appended, not "'" + path: GCC 12 warns falsely (-Wrestrict) on that.
  static std::string Program(const char* path) {
    std::string quoted = "'";
    return quoted.append(path).append("'");
  }
  // In English unless `language` says otherwise.
  Outcome Series(const std::string& arguments, const char* language = "en") const {
    return Shell(std::string("ORVANE_LANGUAGE=") + language + " " + Program(ORVANE_SERIES) + " " + arguments);
  }

  fs::path dir_;
};

// The data rows of the CSV, each split at its commas.
std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("kv,", 0) == 0) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (line.back() == ',') fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}

enum Column { kKv, kHvl1, kHvl2, kHomogeneity, kMeanEnergy, kOutput, kAnodeOverCathode, kColumns };

TEST_F(SeriesCommand, RowsAreWhatTheEngineWritesForTheSameConditions) {
  // A fractional voltage: the model's spectrum ends at bin 161, the engine's emission at bin 160.
  ASSERT_EQ(Shell(Program(ORVANE_PREPARE) + " 80.5 12 2.5 0 0.1 && echo | " + Program(ORVANE_ENGINE)).status,
            0);
  const Outcome series = Series("--kv 60,80.5 --angle 12 --al 0 --cu 0.1 --output series.csv");
  ASSERT_EQ(series.status, 0) << series.err;
  const std::vector<std::vector<std::string>> rows = Rows(Text("series.csv"));
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<std::string>& row = rows[1];
  ASSERT_EQ(row.size(), size_t{kColumns});
  EXPECT_EQ(row[kKv], "80.5");
  const BeamAxisSummary axis = ReadBeamAxisSummary((dir_ / "Beam_Axis.dat").string());
  EXPECT_EQ(row[kHvl1], FormatPattern(axis.axisHvlMm, "0.000"));
  const FieldResultOf<double> field = ReadFieldResult((dir_ / "Result.dat").string());
  const double anode = field.grid[2][kGridX][1], cathode = field.grid[2][1][1];
  EXPECT_EQ(row[kAnodeOverCathode], FormatPattern(anode / cathode, "0.0000"));
  EXPECT_LT(anode, cathode);    // the heel effect: less air kerma toward the anode
  EXPECT_EQ(row[kOutput], "");  // no measurement, no Tube_Output.dat
  // The second half-value layer is thicker than the first in a filtered beam.
  EXPECT_GT(std::stod(row[kHvl2]), std::stod(row[kHvl1]));
  EXPECT_LT(std::stod(row[kHomogeneity]), 1.0);
  EXPECT_GT(std::stod(row[kMeanEnergy]), 30.0);
  EXPECT_LT(std::stod(row[kMeanEnergy]), 80.5);
}

// A voltage or angle brought into range is said on standard error, once for each end, as orvane-prepare
// says it; the rows are those of the range's ends.
TEST_F(SeriesCommand, ValuesBroughtIntoRangeAreSaid) {
  struct Case {
    const char* name;
    const char* arguments;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"one voltage at each end",
       "--kv 30,200",
       {"orvane-series: the tube voltage (--kv): 30 is outside the range; 40 is used.\n",
        "orvane-series: the tube voltage (--kv): 200 is outside the range; 148 is used.\n"}},
      {"a range beyond the top",
       "--kv 144:152:2",
       {"orvane-series: the tube voltage (--kv): 2 values (150 to 152) are outside the range; 148 is "
        "used.\n"}},
      {"angle",
       "--kv 80 --angle 25",
       {"orvane-series: the target angle (--angle): 25 is outside the range; 20 is used.\n"}},
      {"all within", "--kv 40,148 --angle 10", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Series(c.arguments);
    ASSERT_EQ(o.status, 0) << o.err;
    std::string said;
    for (const std::string& line : c.said) said += line;
    EXPECT_EQ(o.err, said);
  }
  const Outcome ja = Series("--kv 200", "ja");
  EXPECT_EQ(ja.err, "orvane-series: 管電圧（--kv） の 200 は範囲の外なので、148 を使いました。\n");
  EXPECT_EQ(Rows(ja.out).at(0).at(kKv), "148");
}

TEST_F(SeriesCommand, MeasuredOutputComesBackAndScalesWithDistance) {
  // 50 uGy/mAs measured at 50 cm is 12.5 uGy/mAs at 100 cm.
  const Outcome series = Series("--kv=60:80:10 --measured 80:50:50 --output -");
  ASSERT_EQ(series.status, 0) << series.err;
  const std::vector<std::vector<std::string>> rows = Rows(series.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][kKv], "60");
  EXPECT_EQ(rows[2][kKv], "80");
  EXPECT_EQ(rows[2][kOutput], "12.500");
  EXPECT_LT(std::stod(rows[0][kOutput]), 12.5);
  EXPECT_NE(series.out.find("# output at 100 cm from the focus, calibration: measured"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "-"));
}

TEST_F(SeriesCommand, FolderCalibrationIsUsedWithAWarningWhenUnusual) {
  const std::string calibration =
      "output = 40 uGy/mAs\r\ndistance = 100 cm\r\ntube_voltage = 100 kV\r\ntarget_angle = 16 deg\r\n"
      "inherent_filtration = 2.5 mm Al\r\nadded_aluminium = 1 mm Al\r\nadded_copper = 0 mm Cu\r\n"
      "date = 2026-12-01\r\nsource = measured\r\nnote = \r\n";
  Put("Tube_Output.dat", calibration);
  Outcome series = Series("--kv 100");
  ASSERT_EQ(series.status, 0) << series.err;
  EXPECT_EQ(Rows(series.out).at(0).at(kOutput), "40.000");
  EXPECT_EQ(series.err, "");
  Put("Tube_Output.dat", "\xEF\xBB\xBF" + calibration);  // a byte-order mark, as some editors write
  EXPECT_EQ(Rows(Series("--kv 100").out).at(0).at(kOutput), "40.000");

  // Sound but not what tubes give: used, with a warning.
  Put("Tube_Output.dat", "output = 2" + calibration.substr(calibration.find(" uGy/mAs")));
  series = Series("--kv 100");
  EXPECT_EQ(series.status, 0);
  EXPECT_EQ(Rows(series.out).at(0).at(kOutput), "2.000");
  EXPECT_NE(
      series.err.find("orvane-series: Tube_Output.dat: 2.0 µGy/mAs at 100 cm lies outside what X-ray tubes "
                      "give (about 5 to 250 µGy/mAs)"),
      std::string::npos)
      << series.err;
}

TEST_F(SeriesCommand, DamagedCalibrationIsNamedAndGivesNoOutput) {
  for (const test::DamagedCalibration& c : test::kDamagedCalibrations) {
    SCOPED_TRACE(c.name);
    Put("Tube_Output.dat", test::DamagedCalibrationText(c));
    const Outcome series = Series("--kv 80 --angle 12 --al 0 --cu 0.1");
    EXPECT_EQ(series.status, 0);
    EXPECT_EQ(series.err.find(std::string("orvane-series: ") + c.where), 0u) << series.err;
    EXPECT_NE(series.err.find("\nThe tube output calibration is not used"), std::string::npos) << series.err;
    EXPECT_NE(series.out.find(std::string("# output: calibration not used (") + c.where), std::string::npos)
        << series.out;
    EXPECT_EQ(Rows(series.out).at(0).at(kOutput), "");
  }
}

TEST_F(SeriesCommand, UnsoundMeasurementsAreRefusedAsEverywhere) {
  for (const test::UnsoundCalibration& c : test::kUnsoundCalibrations) {
    SCOPED_TRACE(c.name);
    const Outcome series =
        Series(std::string("--measured 80:") + c.output + ":" + c.distance + " --output new.csv");
    EXPECT_EQ(series.status, 1);
    EXPECT_NE(series.err.find(std::string("orvane-series: --measured: ")), std::string::npos) << series.err;
    EXPECT_NE(series.err.find(c.reason), std::string::npos) << series.err;
    EXPECT_FALSE(fs::exists(dir_ / "new.csv"));
  }
  const Outcome unusual = Series("--kv 80 --measured 80:300");
  EXPECT_EQ(unusual.status, 0);
  EXPECT_NE(unusual.err.find("orvane-series: --measured: 300.0 µGy/mAs at 100 cm lies outside"),
            std::string::npos)
      << unusual.err;
}

// Refused conditions end with status 1, mistakes on the command line with 2; neither writes.
TEST_F(SeriesCommand, RefusalsAndMistakesWriteNothing) {
  struct Case {
    const char* name;
    std::string arguments;
    const char* message;
    int status = 1;  // 2: a mistake on the command line
  };
  const Case cases[] = {
      {"unknown option", "--kvp 80", "unknown option --kvp", 2},
      {"stray argument", "80", "unexpected argument '80'", 2},
      {"value missing", "--output new.csv --angle", "--angle needs a value", 2},
      {"voltage not a number", "--kv 80,abc", "--kv: expected a voltage in kV, found 'abc'", 2},
      {"range backwards", "--kv 100:40:1", "FROM <= TO", 2},
      {"zero step", "--kv 40:100:0", "STEP more than 0", 2},
      {"negative filter", "--cu -0.1", "--cu: expected a thickness in mm, 0 or more"},
      {"measurement without output", "--measured 80", "--measured: expected KV:UGY_PER_MAS"},
      {"measurement outside the voltages", "--measured 30:20", "measured at 30 kV"},
      {"no photons left", "--kv 40 --cu 20", "No photons are left"},
      {"output is a folder", "--output sub", "sub: not a regular file"},
  };
  fs::create_directory(dir_ / "sub");
  Put("old.csv", "old\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* output : {"new.csv", "old.csv"}) {
      const std::string arguments = c.arguments.find("--output") == std::string::npos
                                        ? c.arguments + " --output " + output
                                        : c.arguments;
      const Outcome series = Series(arguments);
      EXPECT_EQ(series.status, c.status);
      EXPECT_NE(series.err.find(c.message), std::string::npos) << series.err;
      EXPECT_FALSE(fs::exists(dir_ / "new.csv"));
      EXPECT_EQ(Text("old.csv"), "old\n");
    }
  }
  // Each refusal names the option in the language asked for, never a form's box.
  struct Spoken {
    const char* name;
    const char* language;
    const char* arguments;
    int status;
    std::vector<const char*> says;
  };
  const Spoken spoken[] = {
      {"aluminium with a unit, en", "en", "--al 1.0mm", 2, {"--al", "'1.0mm'", "expected a thickness in mm"}},
      {"aluminium with a unit, ja",
       "ja",
       "--al 1.0mm",
       2,
       {"--al", "'1.0mm'", "0 以上の厚さ（mm）が要ります"}},
      {"range backwards, ja", "ja", "--kv 100:40:1", 2, {"--kv", "FROM <= TO"}},
      {"measurement outside the voltages, en",
       "en",
       "--measured 30:20",
       1,
       {"30 kV", "outside the voltages Orvane computes, 40 to 148 kV"}},
      {"measurement outside the voltages, ja",
       "ja",
       "--measured 30:20",
       1,
       {"30 kV", "Orvane が計算する 40〜148 kV の外"}},
      {"no photons left, ja", "ja", "--kv 40 --cu 20", 1, {"光子が残りません", "フィルタを薄くしてください"}},
      {"no photons left, en",
       "en",
       "--kv 40 --cu 20",
       1,
       {"No photons are left", "Make the filters thinner"}},
  };
  for (const Spoken& c : spoken) {
    SCOPED_TRACE(c.name);
    const Outcome series = Series(std::string(c.arguments) + " --output new.csv", c.language);
    EXPECT_EQ(series.status, c.status);
    for (const char* part : c.says)
      EXPECT_NE(series.err.find(part), std::string::npos) << part << "\n" << series.err;
    const std::string message = series.err.substr(0, series.err.find("\n\n"));  // without the usage
    for (const char* form : {"Text", "box", "form", "欄", "画面"})
      EXPECT_EQ(message.find(form), std::string::npos) << series.err;
    EXPECT_FALSE(fs::exists(dir_ / "new.csv"));
  }
  // The model's refusal says that nothing was written; the tool does not say it again.
  for (const char* language : {"en", "ja"}) {
    const Outcome noPhotons = Series("--kv 40 --cu 20 --output new.csv", language);
    const std::string nothing =
        language == std::string("en") ? "Nothing was written." : "何も書き込んでいません。";
    EXPECT_NE(noPhotons.err.find(nothing), std::string::npos) << noPhotons.err;
    EXPECT_EQ(noPhotons.err.find(nothing), noPhotons.err.rfind(nothing)) << noPhotons.err;
  }
  const Outcome help = Series("--help", "ja");
  EXPECT_EQ(help.out.rfind("使い方: orvane-series", 0), 0u) << help.out;
  const Outcome japanese = Series("--kvp 80 --output new.csv", "ja");
  EXPECT_EQ(japanese.status, 2);
  EXPECT_NE(japanese.err.find("知らないオプションです: --kvp"), std::string::npos) << japanese.err;
  fs::remove(dir_ / "MUs-OV.dat");
  const Outcome series = Series("--kv 80 --output new.csv");
  EXPECT_EQ(series.status, 1);
  EXPECT_NE(series.err.find("There is no MUs-OV.dat (the attenuation table) in this folder"),
            std::string::npos)
      << series.err;
  EXPECT_FALSE(fs::exists(dir_ / "new.csv"));
}

}  // namespace
}  // namespace orvane
