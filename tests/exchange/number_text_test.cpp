/*
 * Checks the number texts the program writes and its readers of typed and file numbers. On the
 * writing side it covers exponent form with a 0. mantissa, fixed width, digit patterns and
 * shortest text. On the reading side it covers the leading number of an input box, a box holding
 * only one number, whole-field parsing, and values beyond the type's range. Each function is
 * called on literal input, with no shared state.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace orvane {
namespace {

struct FormatCase {
  const char* name;
  double value;
  const char* expected;
};

TEST(NumberText, ExponentForm) {
  struct Case {
    const char* name;
    double value;
    int width, digits;
    const char* expected;
  };
  // The text is 0., then the given number of digits, E, a sign and two exponent digits,
  // right-aligned in the width. For example, 12345.6 at four digits rounds to 0.1235E+05, ten
  // characters, so one blank leads. 0.99996 rounds up to 1.0000 and becomes 0.1000E+01.
  const Case cases[] = {
      {"w11 d4", 12345.6, 11, 4, " 0.1235E+05"},
      {"w11 d5 fills the field", 12345.6, 11, 5, "0.12346E+05"},
      {"zero", 0.0, 11, 4, " 0.0000E+00"},
      {"reference 0.2951", 0.2951, 11, 5, "0.29510E+00"},
      {"rounding carries into the exponent", 0.99996, 11, 4, " 0.1000E+01"},
      {"small", 3.5e-7, 11, 4, " 0.3500E-06"},
      {"table column w13", 1234.5, 13, 5, "  0.12345E+04"},
      {"negative keeps its sign", -0.5, 11, 4, "-0.5000E+00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatExponent(c.value, c.width, c.digits), c.expected);
  }
}

TEST(NumberText, FixedForm) {
  EXPECT_EQ(FormatFixed(0.12345, 8, 5), " 0.12345");
  EXPECT_EQ(FormatFixed(0.5, 6, 1), "   0.5");
  EXPECT_EQ(FormatFixed(150.0, 6, 1), " 150.0");
  EXPECT_EQ(FormatFixed(2.9512, 6, 3), " 2.951");
  // -0.00001 rounds to zero and is written without a minus sign.
  EXPECT_EQ(FormatFixed(-0.00001, 6, 3), " 0.000");
}

TEST(NumberText, Patterns) {
  struct Case {
    const char* name;
    double value;
    const char* pattern;
    const char* expected;
  };
  // A 0 in a pattern always writes a digit, and a # writes one only when needed. So 0.5 under
  // 0000.0 keeps its leading zeros, -0.2 under ###0 becomes 0 with no minus, and an E+00 pattern
  // puts one digit before the point.
  const Case cases[] = {
      {"energy", 0.5, "0000.0", "0000.5"},           {"energy top", 150.0, "0000.0", "0150.0"},
      {"relative", 0.0000035, "0.00000", "0.00000"}, {"relative one", 1.0, "0.00000", "1.00000"},
      {"sum", 1234.5, "0.0000E+00", "1.2345E+03"},   {"sum small", 0.060813, "0.0000E+00", "6.0813E-02"},
      {"sum zero", 0.0, "0.0000E+00", "0.0000E+00"}, {"voltage", 100.0, "000.0", "100.0"},
      {"voltage low", 80.0, "000.0", "080.0"},       {"angle", 16.0, "00.0", "16.0"},
      {"aluminium", 0.25, "0.000", "0.250"},         {"copper", 0.0, "0.0000", "0.0000"},
      {"copper 0.35 mm", 0.035, "0.0000", "0.0350"}, {"read-out whole", 5.0, "###0", "5"},
      {"read-out negative", -150.0, "###0", "-150"}, {"read-out no minus zero", -0.2, "###0", "0"},
      {"per cent", 96.34, "##0.0", "96.3"},          {"hvl mm", 2.55, "##0.000", "2.550"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected);
  }
}

TEST(NumberText, ShortestText) {
  // The cases formed by multiplying by 10 check the product as computed, not a typed literal.
  const FormatCase cases[] = {
      {"whole", 16.0, "16"},      {"voltage", 100.0, "100"},      {"mm from cm", 0.25 * 10, "2.5"},
      {"one", 0.1 * 10, "1"},     {"copper", 0.035 * 10, "0.35"}, {"zero", 0.0, "0"},
      {"negative", -1.5, "-1.5"}, {"tiny", 0.001, "0.001"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatShortest(c.value), c.expected);
  }
}

TEST(NumberText, LeadingNumberOfABox) {
  struct Case {
    const char* name;
    const char* text;
    double expected;
  };
  // Blanks anywhere are dropped, and full-width digits, point, sign, E and blank count as their
  // ASCII forms. Reading stops at a comma or any other character; no digits gives 0, overflow
  // gives HUGE_VAL of its sign, and underflow gives 0. So " 1 0 0 " reads as 100 and "3e" reads as
  // 3.
  const Case cases[] = {
      {"plain", "100", 100},
      {"blanks ignored", " 1 0 0 ", 100},
      {"comma ends it", "2,5", 2},
      {"no digits", "abc", 0},
      {"empty", "", 0},
      {"decimal", "2.5mm", 2.5},
      {"exponent", "1e2", 100},
      {"sign", "-3", -3},
      {"point only", ".", 0},
      {"leading point", ".5", 0.5},
      {"dangling exponent", "3e", 3},
      {"full-width digits", "１００", 100},
      {"full-width point", "０．５", 0.5},
      {"full-width sign and exponent", "－２．５Ｅ＋１", -25},
      {"full-width small e", "１ｅ２", 100},
      {"full-width blanks", "\u3000１\u30000\u3000", 10},
      {"full-width comma ends it", "２，５", 2},
      {"too large", "1e999", HUGE_VAL},
      {"too large, negative", "-1e999", -HUGE_VAL},
      {"four hundred nines",
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "999999999999999999999999999999999999999999999999999999999999999999999999",
       HUGE_VAL},
      {"too small is 0", "1e-999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLeadingNumber(c.text), c.expected);
  }
}

TEST(NumberText, WholeNumberOfABox) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<double> expected;
  };
  // Unlike the leading reader, this one allows blanks only around the number, and anything after
  // it, a NaN or an overflow gives no value.
  const Case cases[] = {
      {"plain", "2.5", 2.5},
      {"blanks around", "  1.0\t", 1.0},
      {"full-width", "\u3000０．５\u3000", 0.5},
      {"exponent", "5e-1", 0.5},
      {"comma", "2,5", std::nullopt},
      {"unit after it", "1.0mm", std::nullopt},
      {"blank inside", "1 0", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"nan", "nan", std::nullopt},
      {"empty", "", std::nullopt},
      {"too large", "1e999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadWholeNumber(c.text), c.expected);
  }
}

TEST(NumberText, WholeFieldParse) {
  // The whole field, with blanks around it allowed, must be one number, written as the exponent
  // writer produces it.
  EXPECT_EQ(ParseNumber("  0.12345E+05 "), 12345.0);
  EXPECT_FALSE(ParseNumber(""));
  EXPECT_FALSE(ParseNumber("1.2.3"));
  EXPECT_FALSE(ParseNumber("abc"));
  EXPECT_EQ(ParseNumberFloat(" 0.10000"), 0.1f);
}

TEST(NumberText, NumbersOutsideTheRangeOfTheType) {
  // Too large for the type: no number (a reader then names the field); too small: zero of its sign.
  EXPECT_FALSE(ParseNumberFloat("3.5E+38"));
  EXPECT_FALSE(ParseNumberFloat("-1E+50"));
  // This 42-digit whole number is about 1.2e41, beyond the float range, so like 3.5E+38 it gives
  // no value.
  EXPECT_FALSE(ParseNumberFloat("123456789012345678901234567890123456789012.0"));
  EXPECT_FALSE(ParseNumber("1E+400"));
  EXPECT_EQ(ParseNumberFloat("3.4E+38"), 3.4e38f);
  EXPECT_EQ(ParseNumberFloat("1E-50"), 0.0f);
  EXPECT_EQ(ParseNumberFloat("0.000000000000000000000000000000000000000000000000001"), 0.0f);
  const std::optional<float> negativeTiny = ParseNumberFloat("-1E-50");
  ASSERT_TRUE(negativeTiny);
  // signbit is needed because -0.0f compares equal to 0.0f.
  EXPECT_TRUE(*negativeTiny == 0.0f && std::signbit(*negativeTiny));
  // A D is read as the exponent letter, and a double underflow gives 0.
  EXPECT_EQ(ParseNumber("1D-400"), 0.0);
}

}  // namespace
}  // namespace orvane
