// "描 画": the chosen grid as a false-colour image of the whole field (Picture2) and its profile
// along the X axis (Picture1). One drawing unit is 0.05 cm: a cell is 4 x 4 units (2 mm), the 151
// columns span x = 0..600 with the beam centre at 300, the 76 rows are mirrored across the X axis.
#include <algorithm>
#include <cmath>

#include "absolute_kerma.h"
#include "field_map.h"
#include "form1.h"
#include "form_registry.h"
#include "layout_font.h"
#include "message.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

const QColor kRed(255, 0, 0);

struct Quantity {
  const char* readoutCaption;  // Label3, names Text3
  const char* profileTitle;    // Label4
  const char* readoutUnit;     // inside Text3, where Label3 does not name it
};
constexpr Quantity kQuantities[5] = {
    {"", "", ""},
    {"Energy Fluence =", "Profile of Relative Energy Fluence on X-axis", "%"},
    {"Air Kerma =", "Profile of Relative Air Kerma on X-axis", "%"},
    {"HVL Al (mm) =", "Profile of Relative H.V.L. on X-axis", ""},
    {"\u00b5Gy/mAs =", "Air Kerma (\u00b5Gy/mAs at 100 cm) on X-axis", ""},
};
constexpr const char* kTypicalProfileTitle = "Air Kerma (\u00b5Gy/mAs, typical) on X-axis";

}  // namespace

void Form1::Command1Click() {
  Module1& module = registry_.module;
  std::optional<RunOutput> output;
  if (AbsoluteKermaAction->isChecked()) {
    // The calibration is read again: it may have changed since the entry was chosen.
    const KermaScale scale = KermaScaleFor(module.Results.conditions, module.Table, module.Results.model);
    if (!scale.output) {
      ShowError(this,
                Ui::tr("空気カーマを µGy/mAs で描けません:\n%1").arg(QString::fromStdString(scale.reason)));
      return;
    }
    output = scale.output;
  }
  ShownQuantity = output                 ? kAbsoluteKermaShown
                  : Option1->isChecked() ? kEnergyFluenceBlock
                  : Option2->isChecked() ? kAirKermaBlock
                                         : kHvlBlock;
  ShownOutput = output;
  Label3->SetCaption(QString::fromUtf8(kQuantities[ShownQuantity].readoutCaption));
  Label3->show();
  Label4->SetCaption(QString::fromUtf8(
      output && output->Typical() ? kTypicalProfileTitle : kQuantities[ShownQuantity].profileTitle));
  ShowUnitInside(TextBox[3], QString::fromUtf8(kQuantities[ShownQuantity].readoutUnit));
  // The longer captions grow toward free space: Label3 ends just left of the value it names,
  // Label4 stays centred under the profile, clear of the buttons at the right.
  Label3->move(TextBox[3]->x() - 3 - Label3->width(), Label3->y());
  Label4->move(Picture1->geometry().center().x() - Label4->width() / 2, Label4->y());
  Picture1->Clear();
  Picture2->Clear();
  const FieldGridOf<double>& chosen = ShownQuantity == kEnergyFluenceBlock ? module.EnergyFluenceGrid()
                                      : ShownQuantity == kHvlBlock         ? module.HvlGrid()
                                                                           : module.AirKermaGrid();
  for (int row = 1; row <= kGridY; ++row)
    for (int column = 1; column <= kGridX; ++column)
      module.DisplayGrid[column][row] =
          output ? AbsoluteKerma(*output, chosen[column][row]) : chosen[column][row];
  ShowScale(output);
  DrawImage();
  DrawProfile();
  module.DistributionShown = 1;
  UpdateFileMenu();
}

void Form1::CalibrationChanged() {
  if (!ShownOutput) return;  // nothing absolute on screen
  HideReadout();             // a value under the pointer was read with the old output
  const Module1& module = registry_.module;
  const KermaScale scale = KermaScaleFor(module.Results.conditions, module.Table, module.Results.model);
  if (!scale.output) AbsoluteKermaClick(false);  // relative air kerma chosen instead
  Command1Click();
  if (!scale.output)
    ShowMessage(this, Ui::tr("管球出力の校正が変わり、空気カーマを µGy/mAs で描けなくなりました:\n%1\n\n"
                             "相対値の空気カーマを描き直しました。")
                          .arg(QString::fromStdString(scale.reason)));
}

// The legend's marks, its unit and the profile's marks of 1.0: per cent and relative, or the values
// of the absolute scale, whose beam-centre value stands where 1.0 stood.
void Form1::ShowScale(const std::optional<RunOutput>& output) {
  LabelFieldLegend(Picture7, output ? output->beamAxisUGyPerMas : 0);
  auto* unit = static_cast<Label*>(Client()->findChild<QLabel*>(QStringLiteral("Label24")));
  unit->SetCaption(output ? QStringLiteral("\u00b5Gy/mAs") : QStringLiteral("%"));
  const QString one =
      output ? QString::fromStdString(ScaleNumberText(output->beamAxisUGyPerMas)) : QStringLiteral("1.0");
  for (const char* name : {"Label8", "Label21"}) {
    auto* mark = static_cast<Label*>(Client()->findChild<QLabel*>(QString::fromLatin1(name)));
    if (!mark->property("laidOutX").isValid()) mark->setProperty("laidOutX", mark->pos());
    const QPoint laidOut = mark->property("laidOutX").toPoint();
    const int laidOutX = laidOut.x();
    mark->SetCaption(one);
    mark->move(laidOut);
    // The right one keeps to the strip between the profile and the form's edge, in a smaller type
    // where the value is wider than the strip; never over the profile's frame.
    if (laidOutX > Picture1->x()) {
      const int middle = mark->geometry().center().y();  // level with the left one
      mark->FitWithin(Client()->width() - Picture1->geometry().right() - 1);
      mark->move(
          std::max(Picture1->geometry().right() + 1, std::min(laidOutX, Client()->width() - mark->width())),
          middle - mark->height() / 2);
    }
  }
}

void Form1::DrawImage() {
  DrawFieldImage(*Picture2, registry_.module.DisplayGrid, false,
                 ShownOutput ? ShownOutput->beamAxisUGyPerMas : 1.0);
}

// Profile of row 1 (the X axis): 100 units are the relative value 1.0, or the beam-centre value of
// an absolute scale; nothing is clipped.
void Form1::DrawProfile() {
  DrawProfileAxes(*Picture1);
  double along[kGridX + 1];
  AlongProfile(registry_.module.DisplayGrid, along);
  if (ShownOutput)
    for (double& value : along) value /= ShownOutput->beamAxisUGyPerMas;
  DrawProfileCurve(*Picture1, along, kRed);
  DrawProfileCentreLine(*Picture1);
}

}  // namespace orvane
