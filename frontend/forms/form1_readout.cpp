// The pointer as a probe once a distribution is drawn: position (mm from the beam centre) and value
// under the pointer with the three cursor lines, and on a press the spectrum of that field point in
// blue beside the red beam-axis spectrum. Pointer positions arrive in the surfaces' user units.
#include <QDir>
#include <cmath>
#include <exception>

#include "beam_axis_graph.h"
#include "field_map.h"
#include "form1.h"
#include "form2.h"
#include "form_registry.h"
#include "message.h"
#include "number_text.h"
#include "translation.h"

namespace orvane {

using namespace toolkit;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Millimetres from the beam centre along the X axis, whole and signed (single precision).
QString XText(float x) { return Text(FormatPattern(ImageXMm(x), "###0")); }
// Millimetres from the X axis, whole and unsigned (single precision).
QString YText(float y) { return Text(FormatPattern(std::fabs(ImageYMm(y)), "###0")); }

}  // namespace

void Form1::ShowReadout(float x, float lineHeight, float y, int column, int row) {
  const Module1& module = registry_.module;
  Line17->SetVisible(true);
  Line18->SetVisible(true);
  Line19->SetVisible(true);
  Line17->SetEnds({-6, lineHeight}, {610, lineHeight});
  Line18->SetEnds({x, -306}, {x, 302});
  Line19->SetEnds({x, 120}, {x, 0});
  TextBox[1]->setText(XText(x));
  TextBox[2]->setText(YText(y));
  const double value = module.DisplayGrid[column][row];
  if (ShownQuantity == kAbsoluteKermaShown)
    TextBox[3]->setText(Text(FormatPattern(value, "##0.00")));  // µGy/mAs at 100 cm
  else if (ShownQuantity == kEnergyFluenceBlock || ShownQuantity == kAirKermaBlock)
    TextBox[3]->setText(Text(FormatPattern(100.0 * value, "##0.0")));  // per cent
  else
    TextBox[3]->setText(Text(FormatPattern(value * module.AxisHvl, "##0.000")));  // mm Al
}

void Form1::HideReadout() {
  Line17->SetVisible(false);
  Line18->SetVisible(false);
  Line19->SetVisible(false);
  for (int box = 1; box <= 3; ++box) TextBox[box]->setText(QString());
}

void Form1::ProfileMouseMove(float x, float y) {
  if (registry_.module.DistributionShown != 1) return;
  if (x >= 0 && x <= kFieldImageRight && y >= 0 && y <= kProfileTopUnits)
    ShowReadout(x, 0, 0, FieldColumnAt(x), 1);  // the profile is the X axis: Y = 0, row 1
  else
    HideReadout();
}

void Form1::ImageMouseMove(float x, float y) {
  if (registry_.module.DistributionShown != 1) return;
  if (OnFieldImage(x, y))
    ShowReadout(x, y, y, FieldColumnAt(x), FieldRowAt(y));
  else
    HideReadout();
}

void Form1::RefusePointSpectrum(const QString& why) {
  ShowError(this, Ui::tr("この点のスペクトルは計算できません:\n%1").arg(why));
}

// The spectrum at the pressed point with the conditions as they stand on Form2, added in blue;
// earlier curves stay until "Clear" or the next loading of results.
void Form1::ImageMouseDown(float x, float y) {
  Module1& module = registry_.module;
  if (module.DistributionShown != 1) return;
  if (!OnFieldImage(x, y)) return;
  Form2* conditions = registry_.ConditionsIfCreated();
  if (!conditions) {
    RefusePointSpectrum(Ui::tr("条件の画面が開いていません。"));
    return;
  }
  if (!(module.AxisSpectrumPeak > 0) || !std::isfinite(module.AxisSpectrumPeak)) {
    RefusePointSpectrum(
        Ui::tr("「%1」のビーム軸スペクトルのピークが %2 なので、それに対する曲線は描けません。"
               "計算をやり直してください。")
            .arg(QString::fromLatin1(kBeamAxisSummaryFile), Text(FormatShortest(module.AxisSpectrumPeak))));
    return;
  }
  // A refused point leaves the point and mode of the last spectrum computed.
  const double previousX = module.PointX, previousY = module.PointY;
  const int previousMode = module.SpectrumMode;
  module.PointX = ImageXCm(x);
  module.PointY = ImageYCm(y);
  module.SpectrumMode = 2;
  RunParametersOf<double> used;
  try {
    // With the loaded run's emission model: the curve is drawn relative to that model's beam-axis peak.
    used = RunParametersFor(SpectrumModel(module, *conditions, module.Results.model));
  } catch (const std::exception& error) {
    module.PointX = previousX;
    module.PointY = previousY;
    module.SpectrumMode = previousMode;
    RefusePointSpectrum(QString::fromUtf8(error.what()));
    return;
  }
  if (!(module.SpectrumPeak > 0)) {
    RefusePointSpectrum(Ui::tr("条件の画面の条件では、この点に光子が届きません。"));
    return;
  }
  TextBox[4]->setText(XText(x));  // the point as the pointer read-out shows it
  TextBox[5]->setText(YText(y));
  // The spectrum keeps the conditions it was computed with; the graph marks them when they are not
  // the loaded run's, and the exports name them.
  RecordPointSpectrum(module, *ParseNumber(XText(x).toStdString()), *ParseNumber(YText(y).toStdString()),
                      used);
  DrawPointSpectra(*Picture3, module.PointSpectra, module.PointSpectra.size() - 1, module.Results.conditions);
  UpdateFileMenu();
}

// "Clear": the beam-axis spectrum alone, read again from its file. A file that cannot be read
// leaves the graph as it was.
void Form1::Command3Click() {
  Module1& module = registry_.module;
  BeamAxisSummary summary;
  try {
    summary = ReadBeamAxisSummary(kBeamAxisSummaryFile);
  } catch (const std::exception& error) {
    ShowError(
        this,
        Ui::tr("ビーム軸のスペクトルを読み直せませんでした:\n%1\n\nグラフはそのままです。作業フォルダ\n%2\n"
               "で計算をやり直してください。")
            .arg(QString::fromUtf8(error.what()), QDir::currentPath()));
    return;
  }
  StoreBeamAxisSummary(module, summary);
  Picture3->Clear();
  DrawBeamAxisSpectrum(*Picture3, module);
  module.PointSpectra.clear();
  TextBox[4]->setText(QString());
  TextBox[5]->setText(QString());
}

}  // namespace orvane
