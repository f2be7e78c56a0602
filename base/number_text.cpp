/*
 * Writes numbers into fixed-width fields and patterns, and reads numbers from text. Every writer
 * takes its correctly rounded digits from ToChars: fixed decimals, a 0.ddddE+xx form, patterns
 * such as "000.00" or "0.0000E+00", and a shortest text that reads back exactly. Every reader
 * first uses NumberPrefix to find how far the number grammar reaches. It accepts a D exponent as
 * well as E. ConvertNumberChecked then hands that text to FromChars and uses DecimalOrder to tell
 * overflow from underflow. ReadLeadingNumber is lenient, ParseNumber strict.
 */
#include "number_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "float_chars.h"

namespace orvane {
namespace {

std::string PadLeft(std::string text, int width) {
  // A text already as wide as `width` or wider is returned whole, never cut.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Correctly rounded fixed-point digits of `value` with `decimals` decimals; never "-0.0".
std::string FixedDigits(double value, int decimals) {
  // If the digits do not fit the buffer, ec is an error and the text is empty.
  char buf[400];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string text(buf, ec == std::errc() ? end : buf);
  // A text made only of '-', '0' and '.' is a negative value rounded to zero: -0.0001 with 2
  // decimals prints "-0.00" and becomes "0.00".
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// Mantissa digits (d of them, no point) and decimal exponent so that value = 0.ddd x 10^exp.
void ScaledDigits(double value, int digits, bool& negative, std::string& mantissa, int& exponent) {
  // -0.0 is not treated as negative.
  negative = std::signbit(value) && value != 0;
  if (value == 0) {
    mantissa.assign(digits, '0');
    exponent = 0;
    return;
  }
  char buf[64];
  // Scientific with precision digits - 1 gives `digits` significant digits. For 123.456 with 4
  // digits, "1.235e+02" becomes mantissa "1235" and exponent 2 + 1 = 3, that is 0.1235E+03.
  auto [end, ec] =
      ToChars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
  std::string text(buf, end);  // "d.ddde+xx"
  const size_t e = text.find('e');
  if (e == std::string::npos) {  // "inf", "nan": no digits to scale; the writers refuse such values
    mantissa = text;
    exponent = 0;
    return;
  }
  mantissa = text.substr(0, 1) + (digits > 1 ? text.substr(2, e - 2) : "");
  exponent = std::atoi(text.c_str() + e + 1) + 1;
}

std::string ExponentText(int exponent, int minDigits) {
  // An exponent with more digits than minDigits is written in full.
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string(exponent < 0 ? "E-" : "E+") + digits;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Length of the longest prefix of `s` that is a number: [+-]digits[.digits][(E|D)[+-]digits].
size_t NumberPrefix(std::string_view s) {
  // Leading blanks are not skipped. "1.5D3" gives 5 and ".5" gives 2, while "." and "+" give 0. In
  // "1.5E" the exponent letter has no digits, so the length is 3.
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

// Decimal order of a number text [+-]digits[.digits][E[+-]digits]: positive when its magnitude is at
// least 1, zero or negative when it is below 1 (the sign of the order is all that is used).
long long DecimalOrder(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Each integer digit from the first significant one adds 1, and each zero after the point before
  // it subtracts 1. "123" has order 3 and "0.05" has order -1; an all-zero text returns 0.
  long long order = 0;
  bool nonZero = false, afterPoint = false;
  for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'); ++i) {
    if (s[i] == '.') {
      afterPoint = true;
    } else if (!nonZero) {
      if (s[i] != '0') {
        nonZero = true;
        if (!afterPoint) order = 1;
      } else if (afterPoint) {
        --order;
      }
    } else if (!afterPoint) {
      ++order;
    }
  }
  if (!nonZero) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    long long exponent = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1LL << 40);
    order += negative ? -exponent : exponent;
  }
  return order;
}

// Converts a number prefix (as accepted by NumberPrefix) with from_chars. A value too small for Real
// reads as 0 of its sign; one too large for Real has no value (nullopt).
template <typename Real>
std::optional<Real> ConvertNumberChecked(std::string_view s) {
  std::string text(s);
  for (char& c : text)
    if (c == 'D' || c == 'd') c = 'E';
  const char* first = text.c_str();
  // A leading '+' is dropped because from_chars does not accept a plus sign.
  if (*first == '+') ++first;
  const char* const last = text.c_str() + text.size();
  Real value = 0;
  const auto [end, ec] = FromChars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    if (DecimalOrder(std::string_view(first, last - first)) > 0) return std::nullopt;  // too large
    // Underflow keeps the sign, so "-1e-400" reads as -0.0.
    return *first == '-' ? -Real(0) : Real(0);                                         // too small
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

template <typename Real>
Real ConvertNumber(std::string_view s) {
  // Failure and overflow both become 0 here.
  return ConvertNumberChecked<Real>(s).value_or(Real(0));
}

template <typename Real>
std::optional<Real> ParseWhole(std::string_view field) {
  while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  const size_t length = NumberPrefix(field);
  // The whole field, apart from blanks at its ends, must be the number: " 1e3 " gives 1000, but
  // "1.5 x" and "1 5" give nothing.
  if (length == 0 || length != field.size()) return std::nullopt;
  return ConvertNumberChecked<Real>(field);
}

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  return PadLeft(FixedDigits(value, decimals), width);
}

std::string FormatExponent(double value, int width, int digits) {
  bool negative;
  std::string mantissa;
  int exponent;
  ScaledDigits(value, digits, negative, mantissa, exponent);
  // 123.456 with 4 digits gives "0.1235E+03"; zero gives "0.0000E+00".
  return PadLeft((negative ? "-0." : "0.") + mantissa + ExponentText(exponent, 2), width);
}

std::string FormatPattern(double value, std::string_view pattern) {
  const size_t e = pattern.find('E');
  if (e != std::string_view::npos) {  // "0.0000E+00": one integer digit
    const size_t point = pattern.find('.');
    // Decimals are the characters between the point and 'E', and the exponent width is what
    // follows "E" and its sign. With "0.0000E+00", 123.456 gets 5 digits "12346" and exponent 3 -
    // 1, giving "1.2346E+02".
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(e - point - 1);
    bool negative;
    std::string mantissa;
    int exponent;
    ScaledDigits(value, decimals + 1, negative, mantissa, exponent);
    // For zero, ScaledDigits already gave exponent 0, and lowering it would print E-01.
    if (value != 0) --exponent;
    std::string text = negative ? "-" : "";
    text += mantissa.substr(0, 1);
    if (decimals > 0) text.append(".").append(mantissa, 1);
    return text + ExponentText(exponent, static_cast<int>(pattern.size() - e - 2));
  }
  const size_t point = pattern.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
  const std::string_view integerPart =
      pattern.substr(0, point == std::string_view::npos ? pattern.size() : point);
  int minIntegerDigits = 0;
  // Only '0' characters before the point set a minimum count of integer digits. With "000.00", 5.5
  // prints "5.50", is padded to "005.50", and the sign then goes back in front.
  for (char c : integerPart) minIntegerDigits += c == '0';
  std::string text = FixedDigits(value, decimals);
  const bool negative = text[0] == '-';
  std::string digits = negative ? text.substr(1) : text;
  const size_t dot = digits.find('.');
  const int integerDigits = static_cast<int>(dot == std::string::npos ? digits.size() : dot);
  if (integerDigits < minIntegerDigits) digits.insert(0, minIntegerDigits - integerDigits, '0');
  return negative ? "-" + digits : digits;
}

std::string FormatShortest(double value) {
  char buf[64];
  // Precision rises from 1 until the general form reads back exactly. At 15 the text is accepted
  // whether or not it round-trips.
  for (int precision = 1; precision <= 15; ++precision) {
    auto [end, ec] = ToChars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    std::string text(buf, end);
    if (ConvertNumber<double>(text) == value || precision == 15) {
      if (text.find('e') == std::string::npos) return text == "-0" ? "0" : text;
      // For an exponent form, the shortest fixed text is tried instead and kept when it is 20
      // characters or fewer: 1e-05 prints "0.00001". A longer one, such as that of 1e-30, stays
      // exponential with an upper-case "E".
      auto [fend, fec] = ToChars(buf, buf + sizeof buf, value, std::chars_format::fixed);
      std::string fixed(buf, fend);  // ordinary values print without exponent
      if (fixed.size() <= 20) return fixed;
      for (char& c : text)
        if (c == 'e') c = 'E';
      return text;
    }
  }
  return "0";
}

std::string AsciiNumberText(std::string_view text) {
  constexpr std::string_view kFullWidthBlank = "\u3000";
  std::string ascii;
  ascii.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Full-width forms U+FF01..U+FF5E are EF BC 81..EF BD 9E in UTF-8; each stands for U+0021..U+007E.
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF) {
      const unsigned lead = static_cast<unsigned char>(text[i + 1]),
                     tail = static_cast<unsigned char>(text[i + 2]);
      if ((lead == 0xBC || lead == 0xBD) && tail >= 0x80 && tail <= 0xBF) {
        // Both lead bytes cover 64 tail values, so "１" (EF BC 91) gives 0x20 + 0x11 = '1' and "ｅ"
        // (EF BD 85) gives 0x20 + 64 + 5 = 'e'. Only digits, '.', '+', '-', 'e' and 'E' are
        // converted; any other full-width character keeps its three bytes.
        const char asciiChar = static_cast<char>(0x20 + (lead - 0xBC) * 64 + (tail - 0x80));
        if (std::isdigit(static_cast<unsigned char>(asciiChar)) || asciiChar == '.' || asciiChar == '-' ||
            asciiChar == '+' || asciiChar == 'e' || asciiChar == 'E') {
          ascii += asciiChar;
          i += 3;
          continue;
        }
      }
    }
    // The ideographic space U+3000 becomes an ordinary blank.
    if (text.substr(i, kFullWidthBlank.size()) == kFullWidthBlank) {
      ascii += ' ';
      i += kFullWidthBlank.size();
      continue;
    }
    ascii += text[i++];
  }
  return ascii;
}

double ReadLeadingNumber(std::string_view text) {
  std::string compact;
  for (char c : AsciiNumberText(text))
    if (!IsBlank(c) && c != '\r' && c != '\n') compact += c;
  const size_t length = NumberPrefix(compact);
  if (length == 0) return 0.0;
  const std::string_view number = std::string_view(compact).substr(0, length);
  if (const std::optional<double> value = ConvertNumberChecked<double>(number)) return *value;
  // A value too small still comes back above as a signed zero; only one too large for a double
  // ends here, as a signed HUGE_VAL.
  return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;  // too large is too large, not 0
}

std::optional<double> ReadWholeNumber(std::string_view text) {
  std::string ascii = AsciiNumberText(text);
  for (char& c : ascii)
    if (c == '\r' || c == '\n') c = ' ';
  return ParseNumber(ascii);
}

std::optional<double> ParseNumber(std::string_view field) { return ParseWhole<double>(field); }
// The float reader refuses anything beyond float range: "1e39" gives nothing.
std::optional<float> ParseNumberFloat(std::string_view field) { return ParseWhole<float>(field); }

}  // namespace orvane
