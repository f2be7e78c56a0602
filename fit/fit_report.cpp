#include "fit_report.h"

#include <cmath>

#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "orvane_version.h"
#include "tube_output.h"

namespace orvane {
namespace {

std::string Fixed(double value, int decimals) {
  std::string pattern = "0";
  if (decimals > 0) pattern.append(".").append(static_cast<size_t>(decimals), '0');
  return FormatPattern(value, pattern);
}

std::string Row(std::initializer_list<std::string> cells) {
  std::string row;
  for (const std::string& c : cells) {
    if (!row.empty()) row += "  ";
    row += std::string(c.size() < 10 ? 10 - c.size() : 0, ' ') + c;
  }
  return row + "\n";
}

std::string InherentWords(const TubeFit& fit) {
  if (!fit.inherentFitted)
    return Text({"固有ろ過 {1} mm Al（入力のまま、HVL の測定なし）",
                 "inherent filtration {1} mm Al (as typed, no HVL measured)"},
                {FormatShortest(fit.inherentMm)});
  return Text({"実効固有ろ過 {1} mm Al", "effective inherent filtration {1} mm Al"},
              {ValueWithUncertainty(fit.inherentMm, fit.inherentUncertaintyMm)});
}

std::string AngleWords(const TubeFit& fit) {
  if (!fit.angleFitted)
    return Text({"ターゲット角度 {1}°（入力のまま、ヒール効果の測定なし）",
                 "target angle {1}° (as typed, no heel profile measured)"},
                {FormatShortest(fit.angleDegrees)});
  std::string words = Text({"実効ターゲット角度 {1}°", "effective target angle {1}°"},
                           {ValueWithUncertainty(fit.angleDegrees, fit.angleUncertaintyDegrees)});
  if (fit.angleAtLimit)
    words += Text({"（モデルの範囲 {1}〜{2}° の端）", " (at the end of the model's {1}..{2}°)"},
                  {FormatShortest(kAngleRangeDegrees.low), FormatShortest(kAngleRangeDegrees.high)});
  return words;
}

}  // namespace

std::string FitModelWords(const TubeFit& fit) {
  return Text({"スペクトルモデル: {1}", "spectrum model: {1}"}, {ModelDescription(fit.nominal.model)});
}

std::string ValueWithUncertainty(double value, double uncertainty) {
  if (!(uncertainty > 0) || !std::isfinite(uncertainty)) return FormatShortest(value);
  const int exponent = static_cast<int>(std::floor(std::log10(uncertainty)));
  const double leading = uncertainty / std::pow(10.0, exponent);
  const int decimals = std::max(0, -exponent + (leading < 2 ? 1 : 0));
  return Fixed(value, decimals) + " ± " + Fixed(uncertainty, decimals);
}

std::string FitInWords(const TubeFit& fit) { return InherentWords(fit) + "; " + AngleWords(fit); }

std::string FitReportText(const TubeFit& fit, const QaMeasurements& m) {
  std::string text(Text({"QA 測定への管球のあてはめ", "Tube fitted to QA measurements"}));
  if (!m.date.empty()) text += Text({"（{1}）", " of {1}"}, {m.date});
  text.append("\n")
      .append(FitModelWords(fit))
      .append("\n")
      .append(InherentWords(fit))
      .append("\n")
      .append(AngleWords(fit))
      .append("\n");
  if (fit.output)
    text += Text(
        {"出力の校正係数 {1} µGy/mAs（ビーム軸の空気カーマの合計 1 あたり。出力 {2} 件、ばらつき {3} %）\n",
         "output scale {1} µGy/mAs per unit of beam-axis air-kerma sum (outputs: {2}, spread {3} %)\n"},
        {ValueWithUncertainty(fit.output->scale, fit.output->scaleUncertainty),
         std::to_string(fit.output->rows.size()), Fixed(fit.output->spreadPercent, 1)});
  if (!fit.hvls.empty()) {
    text.append("\n").append(
        Text({"HVL1 (mm Al): 残差 = 測定 - モデル", "HVL1 (mm Al): residual = measured - model"}));
    text.append("\n");
    text += Row({"kV", "measured", "model", "residual", "1 sigma", "total_mm_Al"});
    for (const HvlFitRow& r : fit.hvls)
      text += Row({FormatShortest(r.kv), Fixed(r.measuredMm, 3), Fixed(r.modelMm, 3), Fixed(r.residualMm, 3),
                   Fixed(r.uncertaintyMm, 3), Fixed(r.totalFiltrationMm, 2)});
  }
  if (!fit.heel.empty()) {
    text.append("\n").append(
        Text({"ヒール効果 ({1} kV、焦点から {2} cm、中心で正規化した相対空気カーマ)",
              "heel profile ({1} kV, {2} cm from the focus, relative air kerma normalised to the centre)"},
             {FormatShortest(m.heel->kv), FormatShortest(m.heel->distanceCm)}));
    text.append("\n");
    text += Row({"position_cm", "measured", "model", "residual", "1 sigma"});
    for (const HeelFitRow& r : fit.heel)
      text += Row({FormatShortest(r.positionCm), Fixed(r.measured, 4), Fixed(r.model, 4),
                   Fixed(r.residual, 4), Fixed(r.uncertainty, 4)});
  }
  if (fit.output) {
    text.append("\n").append(Text({"出力 (µGy/mAs)", "outputs (µGy/mAs)"})).append("\n");
    text += Row({"kV", "distance_cm", "measured", "model", "residual"});
    for (const OutputFitRow& r : fit.output->rows)
      text += Row({FormatShortest(r.kv), FormatShortest(r.distanceCm), Fixed(r.measuredUGyPerMas, 2),
                   Fixed(r.modelUGyPerMas, 2), Fixed(r.residualUGyPerMas, 2)});
  }
  return text;
}

std::string FitCsv(const TubeFit& fit, const QaMeasurements& m) {
  std::string text = "# Orvane ";
  text.append(kVersion).append(" ").append(
      Text({"QA 測定への管球のあてはめ", "tube fitted to QA measurements"}));
  if (!m.date.empty()) text.append(" ").append(m.date);
  text.append("\n# ").append(FitModelWords(fit));
  text.append("\n# ").append(FitInWords(fit)).append("\n");
  text.append("parameter,value,uncertainty,unit\n");
  text.append("inherent_filtration,").append(FormatShortest(fit.inherentMm)).append(",");
  if (fit.inherentFitted) text.append(FormatShortest(fit.inherentUncertaintyMm));
  text.append(",mm Al\ntarget_angle,").append(FormatShortest(fit.angleDegrees)).append(",");
  if (fit.angleFitted) text.append(FormatShortest(fit.angleUncertaintyDegrees));
  text.append(",deg\n");
  if (fit.output)
    text.append("output_scale,")
        .append(FormatShortest(fit.output->scale))
        .append(",")
        .append(FormatShortest(fit.output->scaleUncertainty))
        .append(",")
        .append(kOutputScaleUnit)
        .append("\n");
  return text;
}

TubeCalibration FittedCalibration(const TubeFit& fit, const QaMeasurements& m, const ModelTable& tables) {
  // The output follows the scale: the factor of 1 µGy/mAs is one over the model's sum.
  TubeCalibration c = CalibrationAt(fit.TubeForTheBoxes(m.outputs.at(0).kv), 1);
  c.outputUGyPerMas = fit.output->scale / CalibrationFactor(c, tables, fit.nominal.model);
  c.date = m.date;
  const std::string model = ModelLabel(fit.nominal.model);
  c.note = m.date.empty() ? Text({"QA 測定にあてはめた値（スペクトルモデル {1}）",
                                  "fitted to QA measurements (spectrum model {1})"},
                                 {model})
                          : Text({"QA 測定（{1}）にあてはめた値（スペクトルモデル {2}）",
                                  "fitted to QA measurements of {1} (spectrum model {2})"},
                                 {m.date, model});
  return c;
}

}  // namespace orvane
