// The C-library number text (the WebAssembly build's) against the standard library's, character for
// character: shortest, fixed, scientific and general forms, and reading back, over random bit patterns
// across the whole range and the values where the forms turn (powers of two and ten, ties, subnormals).
#include "float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Returns exactly the characters a conversion wrote, from the buffer's start up to the returned
// end pointer. The error code is not read, so two results match only when both wrote the same
// bytes to the same length.
std::string Text(std::to_chars_result r, const char* buf) {
  return std::string(buf, static_cast<const char*>(r.ptr));
}

// Builds the values both libraries must write alike. It starts with hand-picked cases where the
// chosen form or the rounding turns: signed zeros, ties such as 0.125 and 9.5, 1e22 and 1e23, the
// smallest subnormal, the extreme normals and the infinities. Powers of two and random values
// follow.
std::vector<double> Doubles() {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                0.1,
                                0.35,
                                16.0,
                                1e22,
                                1e23,
                                5e-324,
                                1e-320,
                                2.5e-8,
                                123456.789,
                                9.5,
                                0.125,
                                1e15,
                                1e16,
                                1e-5,
                                1e-4,
                                1.0 / 3,
                                2.0 / 3,
                                1e300,
                                -7.25,
                                299792.458,
                                0.0005,
                                1234.5,
                                0.015,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  // Steps of 7 give 300 powers, from 2 to the -1074 up to 2 to the 1019.
  for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));  // the narrow side below
  // A fixed seed makes every run draw the same values, so a failure repeats.
  std::mt19937_64 random(20261213);
  // Each round adds up to two values. The second is a whole number below 2 to the 53, scaled by 2
  // to a power from -33 down to -72.
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double value;
    // The raw 64 bits become a double of any sign and exponent. NaNs and infinities are dropped
    // below, so only the hand-picked list holds infinities.
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
    // and values of ordinary size, where the grids, conditions and figures lie
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), -53 - static_cast<int>(random() % 40) + 20));
  }
  return values;
}

TEST(FloatChars, CLibraryWritesWhatTheStandardWrites) {
  // The buffers hold 512 bytes because fixed form without a precision writes 5e-324 as 326
  // characters.
  char mine[512], standard[512];
  for (double value : Doubles()) {
    const float single = static_cast<float>(value);
    ASSERT_EQ(Text(c_library_chars::ToChars(mine, mine + sizeof mine, value), mine),
              Text(std::to_chars(standard, standard + sizeof standard, value), standard))
        << value;
    // The float comparison uses the same value narrowed, and only when the narrowed value is
    // finite.
    if (std::isfinite(single)) {
      ASSERT_EQ(Text(c_library_chars::ToChars(mine, mine + sizeof mine, single), mine),
                Text(std::to_chars(standard, standard + sizeof standard, single), standard))
          << single;
    }
    // Fixed form without a precision is compared only for magnitudes below 1e30, which also leaves
    // out the infinities.
    if (std::fabs(value) < 1e30) {
      ASSERT_EQ(
          Text(c_library_chars::ToChars(mine, mine + sizeof mine, value, std::chars_format::fixed), mine),
          Text(std::to_chars(standard, standard + sizeof standard, value, std::chars_format::fixed),
               standard))
          << value;
    }
    for (auto format :
         {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
      for (int precision : {0, 1, 3, 4, 5, 9, 15, 17}) {
        // Only fixed form is skipped for large magnitudes here, so infinities still reach
        // scientific and general at every precision.
        if (format == std::chars_format::fixed && std::fabs(value) > 1e30) continue;
        ASSERT_EQ(
            Text(c_library_chars::ToChars(mine, mine + sizeof mine, value, format, precision), mine),
            Text(std::to_chars(standard, standard + sizeof standard, value, format, precision), standard))
            << value << " format " << static_cast<int>(format) << " precision " << precision;
      }
    }
  }
}

TEST(FloatChars, CLibraryReadsWhatTheStandardReads) {
  char buf[64];
  // These texts sit at the edges of the reading rules: points and signs, exponents cut short,
  // values past the double and float ranges, subnormals, trailing characters, a leading blank or
  // plus, inf, nan and hex text. For each one, both readers must stop at the same character and
  // give the same result.
  std::vector<std::string> texts = {"0",       "-0",      "1",      "0.1",          "1e5",   "1E-5",
                                    "12.5e+3", ".5",      "5.",     "-2.5",         "1e400", "-1e400",
                                    "1e-400",  "-1e-400", "1e-320", "3.4028236e38", "1e-46", "1.17549435e-38",
                                    "7e-46",   "12abc",   "1e",     "1e+",          "abc",   "",
                                    "+1",      " 1",      "inf",    "-Infinity",    "nan",   "0x1p3",
                                    "00012",   "1.5E+2x"};
  for (double value : Doubles())
    if (std::isfinite(value)) texts.push_back(Text(std::to_chars(buf, buf + sizeof buf, value), buf));
  for (const std::string& text : texts) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Both outputs start at -1, so a read that leaves its output untouched must leave both
    // untouched.
    double mine = -1, standard = -1;
    const auto a = c_library_chars::FromChars(first, last, mine);
    const auto b = std::from_chars(first, last, standard);
    ASSERT_EQ(a.ec, b.ec) << text;
    ASSERT_EQ(a.ptr, b.ptr) << text;
    // Bits are compared rather than values, so a NaN matches a NaN and -0 differs from 0.
    ASSERT_EQ(std::memcmp(&mine, &standard, sizeof mine), 0) << text;
    float mineSingle = -1, standardSingle = -1;
    const auto c = c_library_chars::FromChars(first, last, mineSingle);
    const auto d = std::from_chars(first, last, standardSingle);
    ASSERT_EQ(c.ec, d.ec) << text;
    ASSERT_EQ(c.ptr, d.ptr) << text;
    ASSERT_EQ(std::memcmp(&mineSingle, &standardSingle, sizeof mineSingle), 0) << text;
  }
}

}  // namespace
}  // namespace orvane
