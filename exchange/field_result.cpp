#include "field_result.h"

#include <memory>

#include "number_text.h"
#include "text_file.h"

namespace orvane {
namespace layout = field_result_format;

namespace {
constexpr const char* kBlockNames[layout::kBlocks] = {"photon fluence", "energy fluence", "air kerma",
                                                      "half-value layer"};
}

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
        const double value = result.grid[b][ix][iy];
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
