#include "float_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvane::c_library_chars {
namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

std::string Printed(const char* format, int precision, double value) {
  const int size = std::snprintf(nullptr, 0, format, precision, value);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, precision, value);
  text.pop_back();
  return text;
}

std::string NonFiniteText(double value) {
  const char* sign = std::signbit(value) ? "-" : "";
  return std::string(sign) + (std::isnan(value) ? "nan" : "inf");
}

template <typename Real>
Real ReadBack(const std::string& text) {
  if constexpr (sizeof(Real) == sizeof(float))
    return std::strtof(text.c_str(), nullptr);
  else
    return std::strtod(text.c_str(), nullptr);
}

// The decimal digits (no point) one unit in the last place away from `digits`, upwards or downwards;
// `exponent` follows a carry or a borrow across a power of ten.
std::string Neighbour(std::string digits, int& exponent, bool up) {
  int i = static_cast<int>(digits.size()) - 1;
  if (up) {
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      ++exponent;
      return "1" + digits.substr(0, digits.size() - 1);
    }
    ++digits[i];
  } else {
    while (i >= 0 && digits[i] == '0') digits[i--] = '9';
    --digits[i];
    if (digits[0] == '0') {
      --exponent;
      digits = digits.substr(1) + "9";
    }
  }
  return digits;
}

std::string Scientific(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 2) e.insert(0, "0");
  return text + (exponent < 0 ? "e-" : "e+") + e;
}

std::string Fixed(const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(-exponent - 1, '0') + digits;
  if (exponent >= n - 1) return digits + std::string(exponent - (n - 1), '0');
  return digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

// The fewest significant digits that read back as `value` (the nearest such decimal where two of that
// length do), written as fixed or scientific notation, whichever is shorter (fixed on a tie).
template <typename Real>
std::string Shortest(Real value, std::chars_format format = std::chars_format::general) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string sign = std::signbit(value) ? "-" : "";
  const Real magnitude = std::fabs(value);
  constexpr int kMostDigits = sizeof(Real) == sizeof(float) ? 9 : 17;
  std::string digits;
  int exponent = 0;
  for (int count = 1; count <= kMostDigits; ++count) {
    const std::string text = Printed("%.*e", count - 1, magnitude);  // d.ddde+xx, correctly rounded
    const size_t e = text.find('e');
    std::string nearest = text.substr(0, 1) + (count > 1 ? text.substr(2, e - 2) : "");
    int nearestExponent = std::atoi(text.c_str() + e + 1);
    if (ReadBack<Real>(Scientific(nearest, nearestExponent)) == magnitude) {
      digits = nearest, exponent = nearestExponent;
      break;
    }
    // Next to a power of two the interval that reads back is narrower below the value than above it:
    // the nearest decimal may fall outside while the one on the other side is inside.
    const bool up = ReadBack<Real>(Scientific(nearest, nearestExponent)) < magnitude;
    int otherExponent = nearestExponent;
    const std::string other = Neighbour(nearest, otherExponent, up);
    if (ReadBack<Real>(Scientific(other, otherExponent)) == magnitude) {
      digits = other, exponent = otherExponent;
      break;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // A whole number longer than its shortest digits is written in fixed notation with all its digits.
  const std::string fixed = exponent >= static_cast<int>(digits.size()) - 1
                                ? Printed("%.*f", 0, static_cast<double>(magnitude))
                                : Fixed(digits, exponent);
  const std::string scientific = Scientific(digits, exponent);
  if (format == std::chars_format::fixed) return sign + fixed;
  if (format == std::chars_format::scientific) return sign + scientific;
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool HasNonZeroDigit(const char* first, const char* last) {
  for (const char* c = first; c != last && *c != 'e' && *c != 'E'; ++c)
    if (*c >= '1' && *c <= '9') return true;
  return false;
}

// The longest prefix that is a decimal number (or inf, infinity, nan), as from_chars takes it: an
// optional minus, no plus, no blank, no hexadecimal.
size_t NumberLength(const char* first, const char* last) {
  const char* c = first;
  if (c != last && *c == '-') ++c;
  for (const char* word : {"infinity", "inf", "nan"}) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - c) >= n && strncasecmp(c, word, n) == 0) return c + n - first;
  }
  size_t digits = 0;
  while (c != last && *c >= '0' && *c <= '9') ++c, ++digits;
  if (c != last && *c == '.') {
    ++c;
    while (c != last && *c >= '0' && *c <= '9') ++c, ++digits;
  }
  if (digits == 0) return 0;
  if (c != last && (*c == 'e' || *c == 'E')) {
    const char* e = c + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    const char* expStart = e;
    while (e != last && *e >= '0' && *e <= '9') ++e;
    if (e != expStart) c = e;
  }
  return c - first;
}

template <typename Real>
std::from_chars_result Read(const char* first, const char* last, Real& value) {
  const size_t length = NumberLength(first, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  const std::string text(first, length);
  const Real read = ReadBack<Real>(text);
  const char* body = first + (*first == '-' ? 1 : 0);
  const bool finiteText = *body == '.' || (*body >= '0' && *body <= '9');
  if (finiteText && (std::isinf(read) || (read == 0 && HasNonZeroDigit(first, first + length))))
    return {first + length, std::errc::result_out_of_range};
  value = read;
  return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
  return Put(first, last, Shortest(value));
}
std::to_chars_result ToChars(char* first, char* last, float value) {
  return Put(first, last, Shortest(value));
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
  return Put(first, last, Shortest(value, format));
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
  if (!std::isfinite(value)) return Put(first, last, NonFiniteText(value));
  const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                        : format == std::chars_format::scientific ? "%.*e"
                                                                  : "%.*g";
  return Put(first, last, Printed(pattern, precision, value));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

}  // namespace orvane::c_library_chars
