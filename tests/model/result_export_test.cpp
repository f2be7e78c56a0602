// The exports' text without Qt: the field CSV read back equals "Result.dat" value for value, the
// profile and spectra CSV, the heel-effect figures, and the loading refusals both front ends share.
#include "result_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "beam_axis_summary.h"
#include "field_csv_check.h"
#include "field_result.h"
#include "file_error.h"
#include "loaded_run.h"
#include "model_test_support.h"
#include "orvane_version.h"
#include "run_parameters.h"

namespace orvane {
namespace {

// Values spread over four decades so that every one of the four digits and the exponent matter.
float CellValue(int block, int ix, int iy) {
  const int digits = 1000 + (ix * 7919 + iy * 104729 + block * 31) % 9000;
  const float decade[] = {0.01f, 0.1f, 1.0f, 10.0f};
  return digits * 1e-4f * decade[(ix + iy + block) % 4];
}

// "B2F.dat" for 100 kV, 16 degrees, 2.5, 1.0 and 0.35 mm, a beam-axis summary with HVL 2.951 mm and a
// "Result.dat" from CellValue (written last, so it is the newest file).
void WriteRun() {
  WriteRunParameters(kRunParametersFile, {100.0, 16.0, 0.25, 0.1, 0.035});
  BinArray<float> relative{};
  for (int bin = 1; bin <= kBins; ++bin) relative[bin] = (bin % 100) / 100.0f;
  WriteBeamAxisSummary(kBeamAxisSummaryFile, relative, 12345.6f, 0.2951f);
  auto result = std::make_unique<FieldResult>();
  for (int block = 0; block < 4; ++block)
    for (int ix = 1; ix <= kGridX; ++ix)
      for (int iy = 1; iy <= kGridY; ++iy) result->grid[block][ix][iy] = CellValue(block, ix, iy);
  for (float& reference : result->reference) reference = 1.0f;  // positive, as the engine writes them
  WriteFieldResult(kFieldResultFile, *result);
}

std::unique_ptr<LoadedRun> Read() {
  auto run = std::make_unique<LoadedRun>();
  ReadRun(*run);
  return run;
}

TEST(ResultExport, FieldCsvHoldsEveryValueOfResultDatWithTheMirroredHalf) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  const auto run = Read();
  const std::string csv = FieldCsv(*run);
  EXPECT_EQ(test::CompareFieldCsv(csv, test::FileText(kFieldResultFile), 2.951, -150, 150), "");
  // Conditions and beam-axis HVL as comment lines above the one header row, thicknesses in mm.
  EXPECT_EQ(csv.rfind(std::string("# Orvane ") + kVersion + " field: ", 0), 0u);
  EXPECT_NE(csv.find("\n# conditions: 100 kV, 16 deg, inherent 2.5 mm Al, added 1 mm Al, 0.35 mm Cu\n"),
            std::string::npos);
  EXPECT_NE(csv.find("\n# beam-axis HVL: 2.951 mm Al\n"), std::string::npos);
  EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST(ResultExport, HvlInMillimetresIsTheExactProductOfTheTwoFiles) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  auto run = Read();
  run->result.grid[3][1][76] = 0.9876;  // x = -150 mm, y = 150 mm: the first data row
  const std::string csv = ProfileCsv(*run) + FieldCsv(*run);
  EXPECT_NE(csv.find("\n-150,-150,"), std::string::npos);
  EXPECT_NE(csv.find(",2.9144076,0.9876\n"), std::string::npos);  // 0.9876 x 2.951, nothing rounded
}

TEST(ResultExport, CalibratedFolderAddsAirKermaPerMasAtEveryPoint) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  const auto run = Read();
  const RunOutput output{12.5, "measured 2026-12-12: 40 µGy/mAs at 100 cm", {}};
  for (const std::string& csv : {FieldCsv(*run, &output), ProfileCsv(*run, &output)}) {
    EXPECT_NE(
        csv.find("\n# output on the beam axis: 12.5 µGy/mAs at 100 cm; calibration: measured 2026-12-12"),
        std::string::npos);
    std::istringstream in(csv);
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
      if (line[0] == '#') continue;
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
      ASSERT_EQ(f.size(), 8u) << line;
      if (rows++ == 0) {
        EXPECT_EQ(f[7], "air_kerma_uGy_per_mAs");
        continue;
      }
      const double relative = std::stod(f[4]), absolute = std::stod(f[7]);
      EXPECT_NEAR(absolute, 12.5 * relative, 1e-8 * absolute) << line;
    }
    EXPECT_GT(rows, kGridX);
  }
  // Without a calibration the columns stay as they are.
  EXPECT_EQ(FieldCsv(*run).find("air_kerma_uGy_per_mAs"), std::string::npos);
}

TEST(ResultExport, ProfileCsvIsTheAxisRowOfTheField) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  const auto run = Read();
  EXPECT_EQ(test::CompareFieldCsv(ProfileCsv(*run), test::FileText(kFieldResultFile), 2.951, 0, 0), "");
}

TEST(ResultExport, SpectraCsvHasTheAxisAndOneColumnPerPointSpectrum) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  const auto run = Read();
  std::vector<PointSpectrum> points(2);
  points[0].xMm = 50;
  points[0].yMm = 20;
  points[1].xMm = -12.5;
  points[1].yMm = 0;
  for (PointSpectrum& p : points) p.conditions = run->conditions;  // computed with the run's conditions
  for (int bin = 1; bin <= kBins; ++bin) {
    points[0].relative[bin] = bin / 1000.0;
    points[1].relative[bin] = 1.0 / 3.0;
  }
  std::string header;
  const auto rows = test::CsvRows(SpectraCsv(*run, points), &header);
  EXPECT_EQ(header, "energy_keV,beam_axis_rel,point_x50mm_y20mm_rel,point_x-12.5mm_y0mm_rel");
  ASSERT_EQ(rows.size(), size_t{kBins});
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0.5", "0.01", "0.001", "0.3333333333333333"}));
  EXPECT_EQ(rows[199], (std::vector<std::string>{"100", "0", "0.2", "0.3333333333333333"}));  // bin 200
  EXPECT_EQ(rows[298][1], "0.99");                                                            // bin 299
}

// A point spectrum computed under other conditions than the run's says so in its column and its own
// '#' line; one whose conditions differ only below what "B2F.dat" holds is the run's.
TEST(ResultExport, SpectraCsvNamesEachPointSpectrumsOwnConditions) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  const auto run = Read();
  std::vector<PointSpectrum> points(2);
  points[0].xMm = 50;
  points[0].yMm = 20;
  points[0].conditions = run->conditions;
  points[0].conditions.tubeVoltage = 60;
  points[0].conditions.addedCu = 0.05;  // cm
  points[1].conditions = run->conditions;
  points[1].conditions.tubeVoltage += 0.01;  // rounds to the run's in the file
  const std::string csv = SpectraCsv(*run, points);
  EXPECT_NE(
      csv.find("# point_x50mm_y20mm_60kV_16deg_inh2.5mm_Al1mm_Cu0.5mm_rel: computed with 60 kV, 16 deg, "
               "inherent 2.5 mm Al, added 1 mm Al, 0.5 mm Cu, not the run's conditions\n"),
      std::string::npos)
      << csv.substr(0, 600);
  std::string header;
  test::CsvRows(csv, &header);
  EXPECT_EQ(header,
            "energy_keV,beam_axis_rel,point_x50mm_y20mm_60kV_16deg_inh2.5mm_Al1mm_Cu0.5mm_rel,"
            "point_x0mm_y0mm_rel");
}

TEST(ResultExport, HeelFiguresAlongTheAxisAndTheFieldsExtremes) {
  test::ScopedWorkingFolder folder;
  WriteRun();
  auto run = Read();
  for (int ix = 1; ix <= kGridX; ++ix)
    for (int iy = 1; iy <= kGridY; ++iy) {
      run->result.grid[2][ix][iy] = 1.0 - 0.001 * (ix - 76);  // air kerma falls toward the anode
      run->result.grid[3][ix][iy] = 1.0;
    }
  run->result.grid[3][151][40] = 1.5;  // HVL largest at x = 150 mm, y = 78 mm
  run->result.grid[3][3][76] = 0.5;    // smallest at x = -146 mm, y = 150 mm
  const HeelFigures f = ComputeHeelFigures(*run);
  EXPECT_DOUBLE_EQ(f.airKerma[0], 1.075);  // x = -15 cm is column 1
  EXPECT_DOUBLE_EQ(f.airKerma[3], 1.0);    // the beam centre
  EXPECT_DOUBLE_EQ(f.airKerma[6], 0.925);  // x = 15 cm is column 151
  EXPECT_DOUBLE_EQ(f.hvlMm[2], 2.951);
  EXPECT_EQ(f.airKermaMax.xMm, -150);
  EXPECT_EQ(f.airKermaMax.yMm, 0);
  EXPECT_EQ(f.airKermaMin.xMm, 150);
  EXPECT_DOUBLE_EQ(f.hvlMax.value, 1.5 * 2.951);
  EXPECT_EQ(f.hvlMax.xMm, 150);
  EXPECT_EQ(f.hvlMax.yMm, 78);
  EXPECT_EQ(f.hvlMin.xMm, -146);
  EXPECT_EQ(f.hvlMin.yMm, 150);
}

TEST(ResultExport, ProposedNamesTellQuantityAndConditions) {
  EXPECT_STREQ(QuantitySlug(Quantity::AirKerma), "air-kerma");
  EXPECT_STREQ(QuantitySlug(Quantity::EnergyFluence), "energy-fluence");
  EXPECT_STREQ(QuantitySlug(Quantity::Hvl), "hvl");
  EXPECT_EQ(ConditionsSlug({100.0, 16.0, 0.25, 0.1, 0}), "100kV_16deg");
  EXPECT_EQ(ConditionsSlug({62.5, 12.5, 0.25, 0.1, 0}), "62.5kV_12.5deg");
}

// What loading refuses, export refuses with the same text: both call ReadRun.
TEST(ReadRun, RefusesMissingUnfinishedAndDamagedResults) {
  struct Case {
    const char* name;
    void (*spoil)();
    const char* expected;
  };
  const Case cases[] = {
      {"no result yet", [] { std::filesystem::remove(kFieldResultFile); }, "Result.dat: cannot open file"},
      {"engine still running",
       [] {
         const auto later = std::filesystem::last_write_time(kFieldResultFile) + std::chrono::seconds(5);
         std::filesystem::last_write_time(kBeamAxisSummaryFile, later);
       },
       "Result.dat is older than Beam_Axis.dat"},
      {"result cut short",
       [] {
         const std::string text = test::FileText(kFieldResultFile);
         test::WriteText(kFieldResultFile, text.substr(0, text.size() / 2));
       },
       "Result.dat"},
      {"beam axis damaged", [] { test::WriteText(kBeamAxisSummaryFile, "   0.5   0.1x\r\n"); },
       "Beam_Axis.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    WriteRun();
    c.spoil();
    LoadedRun run;
    try {
      ReadRun(run);
      ADD_FAILURE() << "not refused";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace orvane
