// Rows of measurements pasted or read from a CSV: which first row is a header, and that no row of
// measurements is ever dropped without a word.
#include "measurement_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "english_messages.h"
#include "file_error.h"

namespace orvane {
namespace {

using Rows = std::vector<std::vector<double>>;

// A first row is skipped as a header only when none of its cells reads as a number. So "x
// (cm)\t100 kV" is skipped, while ",1.02" has a number, is not a header, and is refused.
TEST(MeasurementTable, FirstRowIsAHeaderOnlyWhenNoCellIsANumber) {
  test::EnglishMessages english;
  struct Case {
    const char* name;
    const char* text;
    Rows rows;            // when read
    const char* refusal;  // else the start of the message
  };
  // Full-width digits and minus signs are read, but a later row joined by a full-width comma does
  // not split into two numbers. Such a row, a second header or an unreadable cell refuses the
  // whole file and names its line.
  const Case cases[] = {
      {"header",
       "position_cm,relative_air_kerma\n-5,1.02\n0,1\n5,0.97\n",
       {{-5, 1.02}, {0, 1}, {5, 0.97}},
       ""},
      {"no header", "-5,1.02\n0,1\n5,0.97\n", {{-5, 1.02}, {0, 1}, {5, 0.97}}, ""},
      {"header with a unit in a cell", "x (cm)\t100 kV\n0\t1\n", {{0, 1}}, ""},
      {"comment and blank lines first", "# heel, room 3\n\nx,k\n0,1\n", {{0, 1}}, ""},
      {"full-width minus and digits", "－５,１．０２\n0,1\n", {{-5, 1.02}, {0, 1}}, ""},
      {"full-width in a later row", "x,k\n0,1\n＋５，0.97\n", {}, "heel.csv, line 3: expected 2 numbers"},
      {"empty first cell", ",1.02\n0,1\n5,0.97\n", {}, "heel.csv, line 1: expected 2 numbers, found ',1.02'"},
      {"one cell unreadable", "-5,1.02x\n0,1\n", {}, "heel.csv, line 1: expected 2 numbers"},
      {"unreadable row after the header", "x,k\n-5;1.02\n", {}, "heel.csv, line 2: expected 2 numbers"},
      {"a second header", "x,k\n0,1\nx,k\n", {}, "heel.csv, line 3: expected 2 numbers"},
      {"control bytes shown",
       "0,1\n5,0.9\x1b[2J\n",
       {},
       "heel.csv, line 2: expected 2 numbers, found '5,0.9\\x1b[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty refusal marks a case that must parse. Comparing the whole Rows also proves that no
    // row was dropped or added.
    if (*c.refusal == '\0') {
      EXPECT_EQ(ParseMeasurementTable(c.text, "heel.csv", 2, 2), c.rows);
      continue;
    }
    try {
      ParseMeasurementTable(c.text, "heel.csv", 2, 2);
      // ADD_FAILURE records the failure and lets the loop go on to the remaining cases.
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      // rfind(prefix, 0) returns 0 only when the message starts with the refusal, so the file and
      // line are pinned. Where a case spells out the found row, the control byte must appear
      // written as "\x1b", not as the raw byte.
      EXPECT_EQ(std::string(e.what()).rfind(c.refusal, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace orvane
