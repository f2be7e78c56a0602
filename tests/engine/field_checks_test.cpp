// The run's last check before it writes: every point of the field has a positive half-value layer.
#include "field_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvane {
namespace {

TEST(CheckPointHalfValueLayers, ANonPositiveOrMissingHalfValueLayerIsRefusedNamingItsCell) {
  auto result = std::make_unique<FieldResult>();
  for (auto& grid : result->grid)
    for (auto& column : grid) column.fill(1.0f);
  result->reference[3] = 0.3f;  // cm
  EXPECT_NO_THROW(CheckPointHalfValueLayers(*result));
  for (float bad : {-100.0f, 0.0f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    result->grid[3][151][76] = bad;
    try {
      CheckPointHalfValueLayers(*result);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("grid cell (151, 76) at X = 15 cm, Y = 15 cm"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace orvane
