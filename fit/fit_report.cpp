/*
 * Puts a tube fit into words: a plain-text report, a CSV export and the calibration the fit
 * implies. GroupsOf builds one Group per measurement kind (HVL, heel, output). FitAgreementWords
 * and MeasurementsDisagree walk these groups to give each present group's chi-square and warnings.
 * ValueWithUncertainty rounds a value to the precision of its uncertainty, and Row lines up the
 * report's table columns. FittedCalibration turns the fitted output scale back into a calibration
 * at the conditions the boxes hold.
 */
#include "fit_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "orvane_version.h"
#include "tube_output.h"

namespace orvane {
namespace {

std::string Fixed(double value, int decimals) {
  std::string pattern = "0";
  // For example, 0 decimals gives the pattern "0" and 3 gives "0.000".
  if (decimals > 0) pattern.append(".").append(static_cast<size_t>(decimals), '0');
  return FormatPattern(value, pattern);
}

std::string Row(std::initializer_list<std::string> cells) {
  std::string row;
  for (const std::string& c : cells) {
    if (!row.empty()) row += "  ";
    // Right-aligns each cell in 10 characters, with two blanks between cells. A longer cell is not
    // cut, so it pushes the later columns right.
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
  // Three cases: not fitted with an angle that differs from the typed one, not fitted and as
  // typed, and fitted with an uncertainty.
  if (!fit.angleFitted && fit.angleDegrees != fit.nominal.angleDegrees)
    return Text(
        {"ターゲット角度 {1}°（入力の {2}° をモデルの範囲 {3}〜{4}° に入れた値、ヒール効果の測定なし）",
         "target angle {1}° (typed {2}°, brought into the model's {3}..{4}°; no heel profile "
         "measured)"},
        {FormatShortest(fit.angleDegrees), FormatShortest(fit.nominal.angleDegrees),
         FormatShortest(kAngleRangeDegrees.low), FormatShortest(kAngleRangeDegrees.high)});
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

// A chi-square per degree of freedom to two or three significant digits.
std::string ReducedText(double reduced) {
  // Examples: 1.234 gives "1.23", 45.67 gives "45.7" and 123.4 gives "123".
  return FormatPattern(reduced, reduced < 10 ? "0.00" : reduced < 100 ? "0.0" : "0");
}

std::string ChiSquareWords(const Agreement& a) {
  // Without a degree of freedom there is no ratio, so Reduced is never called.
  if (a.degreesOfFreedom == 0) return std::string(Text({"自由度 0", "no degree of freedom"}));
  // Only the English text changes between singular and plural.
  return Text(a.degreesOfFreedom == 1 ? Bilingual{"{1}（自由度 {2}）", "{1} with {2} degree of freedom"}
                                      : Bilingual{"{1}（自由度 {2}）", "{1} with {2} degrees of freedom"},
              {ReducedText(a.Reduced()), std::to_string(a.degreesOfFreedom)});
}

// One group of measurements and the parameter fitted to it.
struct Group {
  // Refers to a member of the TubeFit, so a Group is valid only while that fit lives.
  const Agreement& agreement;
  bool present;
  Bilingual name, measurements, parameter;  // name: in the list of every group's chi-square
};

std::vector<Group> GroupsOf(const TubeFit& fit) {
  return {{fit.hvlAgreement,
           !fit.hvls.empty(),
           {"HVL1", "HVL1s"},
           {"HVL1", "the HVL1s"},
           {"固有ろ過", "the inherent filtration"}},
          {fit.heelAgreement,
           !fit.heel.empty(),
           {"ヒール効果", "heel profile"},
           {"ヒール効果のプロファイル", "the points of the heel profile"},
           {"ターゲット角度", "the target angle"}},
          {fit.outputAgreement,
           fit.output.has_value(),
           {"出力", "outputs"},
           {"出力", "the outputs"},
           {"出力の校正係数", "the output scale"}}};
}

// What a group's chi-square says, when it says more than the figure: the measurements disagree with the
// model, or scatter more than their stated uncertainties.
std::string GroupVerdict(const Group& g) {
  const Agreement& a = g.agreement;
  // Disagreement is tested first, so its stronger message takes precedence over the scatter
  // message below.
  if (a.Disagrees())
    return Text({"{1}はモデルと合いません: 換算カイ二乗 {2}は、偶然なら {3} 回に 1 回も出ない大きさです。"
                 "{4}の不確かさには、このばらつきを映すよう Birge 比 √(χ²/ν) = {5} を掛けてあります。"
                 "測定を確かめてください",
                 "{1} disagree with the model: a reduced chi-square of {2} comes by chance less than once in "
                 "{3} fits; the uncertainty of {4} is multiplied by the Birge ratio √(χ²/ν) = {5} to "
                 "reflect this scatter; check the measurements"},
                {Text(g.measurements), ChiSquareWords(a), FormatShortest(kDisagreementOdds),
                 Text(g.parameter), ReducedText(a.BirgeRatio())});
  // A ratio of 1 or less leaves the uncertainty as it is, so nothing is said.
  if (a.BirgeRatio() > 1)
    return Text({"{1}のばらつきが示された不確かさより大きいので、それを映すよう{2}の不確かさに Birge 比 "
                 "√(χ²/ν) = {3} を掛けてあります",
                 "{1} scatter more than their stated uncertainties: the uncertainty of {2} is multiplied "
                 "by the Birge ratio √(χ²/ν) = {3} to reflect this scatter"},
                {Text(g.measurements), Text(g.parameter), ReducedText(a.BirgeRatio())});
  return {};
}

}  // namespace

bool MeasurementsDisagree(const TubeFit& fit) {
  for (const Group& g : GroupsOf(fit))
    if (g.present && g.agreement.Disagrees()) return true;
  return false;
}

std::string FitAgreementWords(const TubeFit& fit) {
  const Agreement overall = fit.Overall();
  // With no overall degree of freedom there is no figure to give, so the text explains why
  // instead.
  std::string words =
      overall.degreesOfFreedom == 0
          ? std::string(Text({"換算カイ二乗 χ²/ν: "
                              "自由度がないので求まりません（測定の数があてはめたパラメータの数と同じです）",
                              "reduced chi-square χ²/ν: none, no degree of freedom (as many measurements "
                              "as fitted parameters)"}))
          : Text({"換算カイ二乗 χ²/ν = {1}", "reduced chi-square χ²/ν = {1}"}, {ChiSquareWords(overall)});
  std::string parts;
  int present = 0;
  for (const Group& g : GroupsOf(fit)) {
    if (!g.present) continue;
    ++present;
    // A separator goes only between parts, never before the first one.
    parts.append(parts.empty() ? "" : Text({"、", ", "}))
        .append(Text({"{1} {2}", "{1}: {2}"}, {Text(g.name), ChiSquareWords(g.agreement)}));
  }
  // The per-group list is shown only when more than one group is present and the overall figure
  // exists.
  if (present > 1 && overall.degreesOfFreedom > 0) words += Text({"（{1}）", " ({1})"}, {parts});
  for (const Group& g : GroupsOf(fit))
    if (const std::string verdict = g.present ? GroupVerdict(g) : std::string(); !verdict.empty())
      words.append("\n").append(verdict);
  return words;
}

std::string FitModelWords(const TubeFit& fit) {
  return Text({"スペクトルモデル: {1}", "spectrum model: {1}"}, {ModelDescription(fit.nominal.model)});
}

std::string ValueWithUncertainty(double value, double uncertainty) {
  // Without a positive, finite uncertainty (NaN, infinity, zero or negative), the value falls back
  // to its shortest text.
  if (!(uncertainty > 0) || !std::isfinite(uncertainty)) return FormatShortest(value);
  const int exponent = static_cast<int>(std::floor(std::log10(uncertainty)));
  const double leading = uncertainty / std::pow(10.0, exponent);
  // Keeps one significant digit of the uncertainty, or two when it leads with 1. For example:
  // 1.2346 ± 0.034 gives exponent -2 and leading 3.4, so "1.23 ± 0.03"; ± 0.015 gives leading 1.5,
  // so "1.235 ± 0.015"; 123.4 ± 25 gives "123 ± 25".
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
  // The output line and output table appear only when outputs were fitted.
  if (fit.output)
    text += Text(
        {"出力の校正係数 {1} µGy/mAs（ビーム軸の空気カーマの合計 1 あたり。出力 {2} 件、ばらつき {3} %）\n",
         "output scale {1} µGy/mAs per unit of beam-axis air-kerma sum (outputs: {2}, spread {3} %)\n"},
        {ValueWithUncertainty(fit.output->scale, fit.output->scaleUncertainty),
         std::to_string(fit.output->rows.size()), Fixed(fit.output->spreadPercent, 1)});
  text.append(FitAgreementWords(fit)).append("\n");
  if (!fit.hvls.empty()) {
    text.append("\n").append(
        Text({"HVL1 (mm Al): 残差 = 測定 - モデル", "HVL1 (mm Al): residual = measured - model"}));
    text.append("\n");
    // Column headers are not translated, in either language.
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
  text.append("\n# ").append(FitInWords(fit));
  const std::string agreement = FitAgreementWords(fit);  // a "#" line for each of its lines
  // Splits at each LF. The last piece, where find returns npos, is appended and then ends the
  // loop, so text without LF gives one line.
  for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = agreement.find('\n', start);
    text.append("\n# ").append(agreement.substr(start, end - start));
  }
  text.append("\nparameter,value,uncertainty,unit\n");
  text.append("inherent_filtration,").append(FormatShortest(fit.inherentMm)).append(",");
  // The uncertainty cell stays empty when the parameter was not fitted, keeping four cells per
  // row.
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
  // Empty without a degree of freedom, as the "#" line says.
  const Agreement overall = fit.Overall();
  // The empty uncertainty and unit cells keep this row at four cells too.
  text.append("reduced_chi_square,")
      .append(overall.degreesOfFreedom > 0 ? FormatShortest(overall.Reduced()) : "")
      .append(",,\n");
  return text;
}

TubeCalibration FittedCalibration(const TubeFit& fit, const QaMeasurements& m, const ModelTable& tables) {
  // The output follows the scale: the factor of 1 µGy/mAs is one over the model's sum.
  TubeCalibration c = CalibrationAt(fit.TubeForTheBoxes(m.outputs.at(0).kv), 1);
  // The factor is computed for this calibration at an output of 1. Dividing the fitted scale by it
  // gives the output that reproduces that scale.
  c.outputUGyPerMas = fit.output->scale / CalibrationFactor(c, tables, fit.nominal.model);
  c.date = m.date;
  const std::string model = ModelLabel(fit.nominal.model);
  // The note always names the model label, and names the measurement date only when there is one.
  c.note = m.date.empty() ? Text({"QA 測定にあてはめた値（スペクトルモデル {1}）",
                                  "fitted to QA measurements (spectrum model {1})"},
                                 {model})
                          : Text({"QA 測定（{1}）にあてはめた値（スペクトルモデル {2}）",
                                  "fitted to QA measurements of {1} (spectrum model {2})"},
                                 {m.date, model});
  return c;
}

}  // namespace orvane
