// "描 画": the chosen grid as a false-colour image of the whole field (Picture2) and its profile
// along the X axis (Picture1). One drawing unit is 0.05 cm: a cell is 4 x 4 units (2 mm), the 151
// columns span x = 0..600 with the beam centre at 300, the 76 rows are mirrored across the X axis.
#include <cmath>

#include "field_map.h"
#include "form1.h"
#include "form_registry.h"
#include "layout_font.h"

namespace orvane {

using namespace toolkit;

namespace {

const QColor kRed(255, 0, 0);

struct Quantity {
  const char* readoutCaption;  // Label3, names Text3
  const char* profileTitle;    // Label4
  const char* readoutUnit;     // inside Text3, where Label3 does not name it
};
constexpr Quantity kQuantities[4] = {
    {"", "", ""},
    {"Energy Fluence =", "Profile of Relative Energy Fluence on X-axis", "%"},
    {"Air Kerma =", "Profile of Relative Air Kerma on X-axis", "%"},
    {"HVL Al (mm) =", "Profile of Relative H.V.L. on X-axis", ""},
};

}  // namespace

void Form1::Command1Click() {
  Module1& module = registry_.module;
  ShownQuantity = Option1->isChecked()   ? kEnergyFluenceBlock
                  : Option2->isChecked() ? kAirKermaBlock
                                         : kHvlBlock;
  Label3->SetCaption(QString::fromLatin1(kQuantities[ShownQuantity].readoutCaption));
  Label4->SetCaption(QString::fromLatin1(kQuantities[ShownQuantity].profileTitle));
  ShowUnitInside(TextBox[3], QString::fromLatin1(kQuantities[ShownQuantity].readoutUnit));
  // The longer captions grow toward free space: Label3 ends just left of the value it names,
  // Label4 stays centred under the profile, clear of the buttons at the right.
  Label3->move(TextBox[3]->x() - 3 - Label3->width(), Label3->y());
  Label4->move(Picture1->geometry().center().x() - Label4->width() / 2, Label4->y());
  Picture1->Clear();
  Picture2->Clear();
  const FieldGridOf<double>& chosen = ShownQuantity == kEnergyFluenceBlock ? module.EnergyFluenceGrid
                                      : ShownQuantity == kAirKermaBlock    ? module.AirKermaGrid
                                                                           : module.HvlGrid;
  for (int row = 1; row <= kGridY; ++row)
    for (int column = 1; column <= kGridX; ++column) module.DisplayGrid[column][row] = chosen[column][row];
  DrawImage();
  DrawProfile();
  module.DistributionShown = 1;
  UpdateFileMenu();
}

void Form1::DrawImage() { DrawFieldImage(*Picture2, registry_.module.DisplayGrid); }

// Profile of row 1 (the X axis): 100 units are the relative value 1.0; nothing is clipped.
void Form1::DrawProfile() {
  DrawProfileAxes(*Picture1);
  double along[kGridX + 1];
  AlongProfile(registry_.module.DisplayGrid, along);
  DrawProfileCurve(*Picture1, along, kRed);
  Picture1->Line({300, 0}, {300, 120});  // the centre line over the curve
}

}  // namespace orvane
