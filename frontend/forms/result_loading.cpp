#include "result_loading.h"

#include <QDir>
#include <exception>
#include <memory>
#include <utility>

#include "beam_axis_graph.h"
#include "field_result.h"
#include "form1.h"
#include "form2.h"
#include "form_registry.h"
#include "loaded_run.h"
#include "message.h"
#include "number_text.h"
#include "run_parameters.h"
#include "translation.h"

namespace orvane {

namespace {

// The conditions as the shortest decimal text, the thicknesses back in mm.
void PutConditions(Form2& form2, const RunParametersOf<double>& run) {
  const FieldConditions c = ConditionsOfRun(run);
  form2.SetText(kVoltageBox, FormatShortest(c.kv));
  form2.SetText(kAngleBox, FormatShortest(c.angleDegrees));
  form2.SetText(kInherentBox, FormatShortest(c.inherentMm));
  form2.SetText(kAddedAlBox, FormatShortest(c.addedAlMm));
  form2.SetText(kAddedCuBox, FormatShortest(c.addedCuMm));
}

// Form1 as after a fresh load: empty image and profile, the beam-axis spectrum, no cursors, no read-outs.
void ResetDistributionForm(Form1& form1, const Module1& module) {
  form1.Picture1->Clear();
  form1.Picture2->Clear();
  form1.Picture3->Clear();
  DrawBeamAxisSpectrum(*form1.Picture3, module);
  form1.Line17->SetVisible(false);
  form1.Line18->SetVisible(false);
  form1.Line19->SetVisible(false);
  for (int box = 1; box <= 5; ++box) form1.TextBox[box]->setText(QString());
  form1.Label3->hide();  // it names the quantity of a drawing, and none is drawn
  form1.ShownOutput.reset();
  form1.ShowScale(std::nullopt);
}

}  // namespace

void LoadResults(Module1& module, Form2& form2, FormRegistry& forms) {
  auto run = std::make_unique<LoadedRun>();
  try {
    ReadRun(*run);
  } catch (const std::exception& error) {
    toolkit::ShowError(
        &form2, Ui::tr("計算結果を読み込めませんでした:\n%1\n\n何も変わっていません。作業フォルダ:\n%2")
                    .arg(QString::fromUtf8(error.what()), QDir::currentPath()));
    return;
  }
  PutConditions(form2, run->conditions);
  StoreBeamAxisSummary(module, run->axis);
  module.Results = std::move(*run);
  module.ResultsLoaded = true;
  module.PointSpectra.clear();

  Form1& form1 = forms.Distribution();
  ResetDistributionForm(form1, module);
  module.DistributionShown = 0;
  form1.UpdateFileMenu();
  form2.UpdateFileMenu();
  form1.ShowResultModel();
  form1.ShowForm();
}

}  // namespace orvane
