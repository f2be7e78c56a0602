/*
 * Tests that ReadAttenuationTable takes a 300-row table into the four coefficient arrays by bin,
 * leaving index 0, the peak and the photon spectrum at zero, and that a broken file throws a
 * FileError naming the file and the cause. RowTable builds table text whose values show their
 * column and row, and each case runs in its own temporary working folder.
 */
#include "module1.h"

#include <gtest/gtest.h>

#include <string>

#include "file_error.h"
#include "model_test_support.h"

namespace orvane {
namespace {

// `rows` rows "energy  tungsten  Al  Cu  air" (values 1000*column + row), one row to a line.
std::string RowTable(int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    // Column 0 is the energy, so a coefficient is 1000 × column + row + 0.5: row 150 of Al (column
    // 2) reads 2150.5.
    for (int column = 0; column < 5; ++column) text += "  " + std::to_string(1000 * column + row) + ".5";
    text += "\r\n";
  }
  return text;
}

TEST(ReadAttenuationTable, TakesFiveNumbersFromEachOfThe300Rows) {
  test::ScopedWorkingFolder folder;
  // Text after row 300 must not be read, or the read would fail.
  test::WriteText("MUs-OV.dat", RowTable(300) + "trailing words are never read\r\n");
  Module1 m;
  ReadAttenuationTable(m);
  EXPECT_EQ(m.Table.muTarget[1], 1001.5);
  EXPECT_EQ(m.Table.muAl[150], 2150.5);
  EXPECT_EQ(m.Table.muCu[299], 3299.5);
  EXPECT_EQ(m.Table.muEnAir[300], 4300.5);
  EXPECT_EQ(m.Table.muTarget[0], 0.0);  // index 0 is never used
  EXPECT_EQ(m.SpectrumPeak, 0.0);
  for (int i = 0; i <= kBins; ++i) ASSERT_EQ(m.PhotonSpectrum[i], 0.0) << "bin " << i;
}

TEST(ReadAttenuationTable, BrokenFileNamesItAndChangesNothing) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* expected;
  };
  const std::string shortTable = RowTable(299);
  std::string badField = RowTable(300);
  badField.replace(badField.find("2150.5"), 6, "1.0E-0x");
  std::string sixFields = RowTable(300);
  sixFields.insert(sixFields.find("\r\n"), "  5001.5");
  std::string cut = RowTable(300);
  // Drops only the final CRLF, so row 300 keeps its five numbers but loses its line end.
  cut.resize(cut.size() - 2);
  const Case cases[] = {
      {"missing file", nullptr, "MUs-OV.dat"},
      {"one row short", shortTable.c_str(), "line 300: the file ends"},
      {"empty file", "", "MUs-OV.dat"},
      {"stray text", badField.c_str(),
       "line 150: expected five numbers (the energy and four coefficients), found '1.0E-0x'"},
      {"a sixth number on a row", sixFields.c_str(), "line 1: expected only five numbers"},
      {"last row without its line end", cut.c_str(), "line 300: the line has no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedWorkingFolder folder;
    if (c.text != nullptr) test::WriteText("MUs-OV.dat", c.text);
    Module1 m;
    // Sentinel values: finding 7.0 and 9.0 after the throw shows that a failed read changed
    // nothing.
    m.Table.muTarget.fill(7.0);
    m.Table.muEnAir.fill(9.0);
    try {
      ReadAttenuationTable(m);
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("MUs-OV.dat"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    EXPECT_EQ(m.Table.muTarget[1], 7.0);
    EXPECT_EQ(m.Table.muEnAir[300], 9.0);
  }
}

}  // namespace
}  // namespace orvane
