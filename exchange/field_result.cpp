#include "field_result.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "bit_cast.h"
#include "file_error.h"
#include "float_chars.h"
#include "language.h"
#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = field_result_format;

namespace {
constexpr Bilingual kBlockNames[layout::kBlocks] = {{"光子フルエンス", "photon fluence"},
                                                    {"エネルギーフルエンス", "energy fluence"},
                                                    {"空気カーマ", "air kerma"},
                                                    {"半価層", "half-value layer"}};

__extension__ typedef unsigned __int128 Wide;

// The four digits dddd and the exponent x of 0.dddd times 10^x for a float from 1e-10 to 1e4 (where the
// grid values lie), rounded from its exact binary value to nearest, ties to even, as std::to_chars
// rounds; false for any other value. Integer arithmetic: a float is m * 2^-s with s >= 10 here, so
// m * 10^k (k <= 14) fits in 128 bits and the rounding is a shift and a comparison.
bool FourDigitsOf(float value, int& digits, int& scaled) {
  if (!(value >= 1e-10f && value < 1e4f)) return false;
  static constexpr uint64_t kPowersOf10[] = {
      1,           10,           100,           1000,           10000,
      100000,      1000000,      10000000,      100000000,      1000000000,
      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
  const uint32_t bits = BitCast<uint32_t>(value);
  const int binade = static_cast<int>(bits >> 23) - 127;  // value in [2^binade, 2^(binade + 1))
  const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
  const int shift = 23 - binade;
  int decade = (binade * 78913) >> 18;  // floor(binade * log10(2)): the decade of value or one below
  const Wide tenThousand = static_cast<Wide>(10000) << shift;
  Wide p = static_cast<Wide>(m) * kPowersOf10[3 - decade];
  if (p >= tenThousand) p = static_cast<Wide>(m) * kPowersOf10[3 - ++decade];
  uint32_t n = static_cast<uint32_t>(p >> shift);
  const Wide rest = p & ((static_cast<Wide>(1) << shift) - 1);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  if (rest > half || (rest == half && (n & 1))) ++n;
  if (n == 10000) n = 1000, ++decade;
  digits = static_cast<int>(n);
  scaled = decade + 1;
  return true;
}

// A grid value that fits its field (finite, not negative) as " 0.ddddE+xx", the digits FormatExponent
// gives, appended without a string of its own: 45,904 of them make up most of the engine's writing.
// Returns false, appending nothing, for any other value.
bool AppendGridValue(std::string& text, float value) {
  static_assert(layout::kValueWidth == 11 && layout::kValueDigits == 4);
  if (!std::isfinite(value) || value < 0) return false;
  char field[layout::kValueWidth] = {' ', '0', '.', '0', '0', '0', '0', 'E', '+', '0', '0'};
  if (value != 0) {
    int digits = 0, scaled = 0;
    if (!FourDigitsOf(value, digits, scaled)) {
      char text[16];  // "d.ddde+xx": a float's decimal exponent has two digits
      const auto [end, ec] =
          ToChars(text, text + sizeof text, double(value), std::chars_format::scientific, 3);
      if (ec != std::errc() || end - text != 9) return false;
      const int exponent = (text[7] - '0') * 10 + (text[8] - '0');
      digits = (text[0] - '0') * 1000 + (text[2] - '0') * 100 + (text[3] - '0') * 10 + (text[4] - '0');
      scaled = (text[6] == '-' ? -exponent : exponent) + 1;
    }
    field[3] = static_cast<char>('0' + digits / 1000);
    field[4] = static_cast<char>('0' + digits / 100 % 10);
    field[5] = static_cast<char>('0' + digits / 10 % 10);
    field[6] = static_cast<char>('0' + digits % 10);
    field[8] = scaled < 0 ? '-' : '+';
    field[9] = static_cast<char>('0' + std::abs(scaled) / 10);
    field[10] = static_cast<char>('0' + std::abs(scaled) % 10);
  }
  text.append(field, sizeof field);
  return true;
}

}  // namespace

std::string FormatFieldResult(const FieldResult& result) {
  std::string text;
  text.reserve(layout::kBlocks * (13 + kGridY * (kGridX * layout::kValueWidth + 2)));
  const FieldFit referenceFit{layout::kReferenceWidth}, valueFit{layout::kValueWidth, true};
  int line = 0;
  for (int b = 0; b < layout::kBlocks; ++b) {
    const double reference = result.reference[b];
    text += CheckedField(kFieldResultFile, ++line, reference,
                         FormatExponent(reference, layout::kReferenceWidth, layout::kReferenceDigits),
                         referenceFit);
    text += kLineEnd;
    for (int iy = 1; iy <= kGridY; ++iy) {
      ++line;
      for (int ix = 1; ix <= kGridX; ++ix) {
        const float value = result.grid[b][ix][iy];
        if (AppendGridValue(text, value)) continue;
        text += CheckedField(kFieldResultFile, line, value,
                             FormatExponent(value, layout::kValueWidth, layout::kValueDigits), valueFit);
      }
      text += kLineEnd;
    }
  }
  return text;
}

void WriteFieldResult(const std::string& path, const FieldResult& result) {
  WriteFileAtomically(path, FormatFieldResult(result));
}

namespace {

// The largest value the engine can write in `digits` digits: it computes in single precision.
double LargestWritten(int width, int digits) {
  return ParseNumber(FormatExponent(std::numeric_limits<float>::max(), width, digits)).value();
}

// A value no calculation writes: a negative fluence or air kerma, a half-value layer that is not positive,
// a value beyond single precision.
void CheckGridValue(double value, int block, int ix, const std::string& name, int line) {
  static const double largest = LargestWritten(layout::kValueWidth, layout::kValueDigits);
  const bool hvl = block == layout::kBlocks - 1;
  const std::string column = std::to_string(ix), text = FormatShortest(value);
  if (value > largest)
    throw FileError(name, line,
                    Text({"行の {1} 番目の値 {2} は計算が書くどの値（単精度、{3} まで）よりも大きいです",
                          "value {1} of the row, {2}, is larger than any value a calculation writes (single "
                          "precision, at most {3})"},
                         {column, text, FormatShortest(largest)}));
  if (hvl ? value > 0 : value >= 0) return;
  throw FileError(
      name, line,
      hvl ? Text({"行の {1} 番目の値 {2} は正ではありません。半価層が正でない計算はありません",
                  "value {1} of the row, {2}, is not positive; no calculation gives such a relative "
                  "half-value layer"},
                 {column, text})
          : Text({"行の {1} 番目の値 {2} は負です。負の値を出す計算はありません（{3}）",
                  "value {1} of the row, {2}, is negative; no calculation gives such a relative {3}"},
                 {column, text, Text(kBlockNames[block])}));
}

// A reference value is a beam-axis sum or half-value layer: positive, in single precision.
void CheckReference(double value, const std::string& name, int line) {
  static const double largest = LargestWritten(layout::kReferenceWidth, layout::kReferenceDigits);
  if (value > 0 && value <= largest) return;
  throw FileError(
      name, line,
      Text({"基準値 {1} は計算が書く範囲（0 より大きく {2} まで）の外です。ビーム軸の合計と半価層は正の"
            "単精度の数です",
            "the reference value {1} is outside what a calculation writes, above 0 up to {2}: every "
            "beam-axis sum and half-value layer is a positive single-precision number"},
           {FormatShortest(value), FormatShortest(largest)}));
}

}  // namespace

// Row by row as laid out: a row with a value more or fewer is refused, not shifted into the next.
FieldResultOf<double> ReadFieldResult(const std::string& path) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string name = FileNameOf(path);
  auto result = std::make_unique<FieldResultOf<double>>();
  int line = 0;
  for (int b = 0; b < layout::kBlocks; ++b) {
    const std::string_view block = Text(kBlockNames[b]);
    result->reference[b] =
        NumbersOfLine(lines, ++line, name, 1,
                      Text({"{1}のブロックの基準値", "the reference value of the {1} block"}, {block}))[0];
    CheckReference(result->reference[b], name, line);
    const std::string what = Text({"{1}のブロックの格子の値 {2} 個", "{2} grid values of the {1} block"},
                                  {block, std::to_string(kGridX)});
    double row[kGridX];
    for (int iy = 1; iy <= kGridY; ++iy) {
      ReadNumbersOfLine(lines, ++line, name, row, kGridX, what);
      for (int ix = 1; ix <= kGridX; ++ix) {
        CheckGridValue(row[ix - 1], b, ix, name, line);
        result->grid[b][ix][iy] = row[ix - 1];
      }
    }
  }
  RefuseLinesAfter(lines, line, name);
  return *result;
}

double GridValueAsWritten(float value) {
  return ParseNumber(FormatExponent(value, layout::kValueWidth, layout::kValueDigits)).value();
}

}  // namespace orvane
