#include "field_result.h"

#include <memory>

#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace fmt = field_result_format;

namespace {
constexpr const char* kBlockNames[fmt::kBlocks] = {"photon fluence", "energy fluence", "air kerma",
                                                   "half-value layer"};
}

std::string FormatFieldResult(const FieldResult& result) {
  std::string text;
  text.reserve(fmt::kBlocks * (13 + kGridY * (kGridX * fmt::kValueWidth + 2)));
  const FieldFit referenceFit{fmt::kReferenceWidth}, valueFit{fmt::kValueWidth, true};
  int line = 0;
  for (int b = 0; b < fmt::kBlocks; ++b) {
    const double reference = result.reference[b];
    text +=
        CheckedField(kFieldResultFile, ++line, reference,
                     FormatExponent(reference, fmt::kReferenceWidth, fmt::kReferenceDigits), referenceFit);
    text += kLineEnd;
    for (int iy = 1; iy <= kGridY; ++iy) {
      ++line;
      for (int ix = 1; ix <= kGridX; ++ix) {
        const double value = result.grid[b][ix][iy];
        text += CheckedField(kFieldResultFile, line, value,
                             FormatExponent(value, fmt::kValueWidth, fmt::kValueDigits), valueFit);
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
  for (int b = 0; b < fmt::kBlocks; ++b) {
    const std::string block = std::string(" of the ") + kBlockNames[b] + " block";
    result->reference[b] = reader.Next("the reference value" + block);
    const std::string what = "a grid value" + block;
    for (int iy = 1; iy <= kGridY; ++iy)
      for (int ix = 1; ix <= kGridX; ++ix) result->grid[b][ix][iy] = reader.Next(what);
  }
  return *result;
}

}  // namespace orvane
