#include "field_result.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = field_result_format;

namespace {
constexpr const char* kBlockNames[layout::kBlocks] = {"photon fluence", "energy fluence", "air kerma",
                                                      "half-value layer"};

// A grid value that fits its field (finite, not negative) as " 0.ddddE+xx", the digits FormatExponent
// gives, appended without a string of its own: 45,904 of them make up most of the engine's writing.
// Returns false, appending nothing, for any other value.
bool AppendGridValue(std::string& text, float value) {
  static_assert(layout::kValueWidth == 11 && layout::kValueDigits == 4);
  if (!std::isfinite(value) || value < 0) return false;
  char field[layout::kValueWidth] = {' ', '0', '.', '0', '0', '0', '0', 'E', '+', '0', '0'};
  if (value != 0) {
    char digits[16];  // "d.ddde+xx": a float's decimal exponent has two digits
    const auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::scientific, 3);
    if (ec != std::errc() || end - digits != 9) return false;
    const int exponent = (digits[7] - '0') * 10 + (digits[8] - '0');
    const int scaled = (digits[6] == '-' ? -exponent : exponent) + 1;  // 0.dddd times 10^scaled
    field[3] = digits[0];
    field[4] = digits[2], field[5] = digits[3], field[6] = digits[4];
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

FieldResultOf<double> ReadFieldResult(const std::string& path) {
  FreeFormReader reader(path);
  auto result = std::make_unique<FieldResultOf<double>>();
  for (int b = 0; b < layout::kBlocks; ++b) {
    const std::string block = std::string(" of the ") + kBlockNames[b] + " block";
    result->reference[b] = reader.Next("the reference value" + block);
    const std::string what = "a grid value" + block;
    for (int iy = 1; iy <= kGridY; ++iy)
      for (int ix = 1; ix <= kGridX; ++ix) result->grid[b][ix][iy] = reader.Next(what);
  }
  return *result;
}

}  // namespace orvane
