// The QA window's cells: the date of the measurements as every date a measurement is noted with.
#include "measurements_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "english_messages.h"

namespace orvane {
namespace {

TEST(MeasurementsEntry, TheDateIsACalendarDate) {
  test::EnglishMessages english;
  struct Case {
    const char* name;
    const char* date;
    const char* kept;  // nullptr: refused
  };
  const Case cases[] = {
      {"a date", "2026-12-12", "2026-12-12"},
      {"full-width digits and minus", "２０２６－１２－１２", "2026-12-12"},
      {"a word", "banana", nullptr},
      {"not in the calendar", "2026-02-30", nullptr},
      {"empty", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeasurementsEntry e;
    e.date = c.date;
    e.hvls = {{"80", "3.0", "", ""}};
    const MeasurementsCheck check = CheckEntry(e);
    if (c.kept) {
      ASSERT_TRUE(check.measurements) << check.problem;
      EXPECT_EQ(check.measurements->date, c.kept);
    } else {
      EXPECT_FALSE(check.measurements);
      EXPECT_EQ(check.table, 3);  // the window puts the cursor in the date box
      EXPECT_EQ(check.problem, "The date of the measurements \"" + std::string(c.date) +
                                   "\" must be written as 2026-12-12.");
    }
  }
}

}  // namespace
}  // namespace orvane
