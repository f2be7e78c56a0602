// The grid's mappings between cells, millimetres, centimetres and drawing units agree with one another:
// a read-out's position and value come from the same cell, and every program places a cell alike.
#include <gtest/gtest.h>

#include <cmath>

#include "bins.h"

namespace orvane {
namespace {

TEST(Grid, EveryColumnAndRowMapsBackToItself) {
  for (int ix = 1; ix <= kGridX; ++ix) {
    SCOPED_TRACE(ix);
    const float centre = static_cast<float>(FieldColumnCentreX(ix));
    EXPECT_EQ(FieldColumnAt(centre), ix);
    EXPECT_EQ(ImageXMm(centre), static_cast<float>(ColumnXMm(ix)));  // the label names the cell read
    EXPECT_EQ(ColumnX(ix), static_cast<float>(ColumnXMm(ix) / 10.0));
    EXPECT_DOUBLE_EQ(ImageXCm(centre), ColumnXMm(ix) / 10.0);
  }
  for (int iy = 1; iy <= kGridY; ++iy) {
    SCOPED_TRACE(iy);
    const float inside = static_cast<float>(FieldRowOuterY(iy) - kUnitsPerCell / 2.0);
    EXPECT_EQ(FieldRowAt(inside), iy);
    EXPECT_EQ(FieldRowAt(-inside), iy);
    EXPECT_EQ(RowAtYMm(RowYMm(iy)), iy);
    EXPECT_EQ(RowAtYMm(-RowYMm(iy)), iy);
    EXPECT_EQ(RowY(iy), static_cast<float>(RowYMm(iy) / 10.0));
  }
}

TEST(Grid, EdgesAndCentre) {
  EXPECT_EQ(ColumnXMm(1), -150);
  EXPECT_EQ(ColumnXMm(kCentreColumn), 0);
  EXPECT_EQ(ColumnXMm(kGridX), 150);
  EXPECT_EQ(RowYMm(kGridY), 150);
  EXPECT_EQ(ColumnAtXCm(-15), 1);
  EXPECT_EQ(ColumnAtXCm(0), kCentreColumn);
  EXPECT_EQ(ColumnAtXCm(15), kGridX);
  EXPECT_EQ(ColumnX(kGridX), 15.0f);
  EXPECT_EQ(kFieldImageCentreX, FieldColumnCentreX(kCentreColumn));
  EXPECT_EQ(kFieldUnitCm, 0.05);  // the same double as the decimal
}

// The read-outs take the pointer only where both its mm stay within the 150 mm of the field.
TEST(Grid, PointerOnTheImage) {
  struct Case {
    const char* name;
    float x, y;
    bool on;
  } cases[] = {
      {"centre", 300, 0, true},          {"cathode edge", 0, 0, true},      {"anode edge", 600, 0, true},
      {"top edge", 300, -300, true},     {"bottom edge", 300, 300, true},   {"left of it", -0.5f, 0, false},
      {"right of it", 600.5f, 0, false}, {"above it", 300, -300.5f, false}, {"below it", 300, 303, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OnFieldImage(c.x, c.y), c.on);
    if (c.on) {
      EXPECT_LE(std::fabs(ImageXMm(c.x)), kFieldHalfWidthMm);
      EXPECT_LE(std::fabs(ImageYMm(c.y)), kFieldHalfWidthMm);
    }
  }
}

// The two programs' last bins differ only for a voltage with a half kV or more above the whole one.
TEST(Grid, LastBins) {
  struct Case {
    double kv;
    int model, engine;
  } cases[] = {{100.0, 200, 200}, {100.3, 200, 200}, {100.5, 201, 200}, {100.9, 201, 200}, {150.0, 300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kv);
    EXPECT_EQ(SpectrumModelLastBin(c.kv), c.model);
    EXPECT_EQ(EngineLastBin(static_cast<float>(c.kv)), c.engine);
  }
  EXPECT_EQ(EngineLastBin(static_cast<float>(kMaxModelKv)), kBins);
}

}  // namespace
}  // namespace orvane
