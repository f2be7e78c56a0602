/*
 * Turns the working folder's tube calibration into an absolute kerma scale, and reads a typed
 * exposure as mAs and focus-surface distance. KermaScaleFor asks OutputOf for the run's output and
 * turns a thrown error or a missing output into a reason text. The run-parameter overload converts
 * through ConditionsOfRun first. ReadExposure checks its two boxes in order and stops at the first
 * problem. IncidentKermaUGy scales the 100 cm output to the distance and multiplies by mAs, and
 * the two text functions choose a number pattern by magnitude.
 */
#include "absolute_kerma.h"

#include <cmath>
#include <exception>

#include "language.h"
#include "number_text.h"
#include "output_limits.h"
#include "tube_calibration.h"

namespace orvane {

KermaScale KermaScaleFor(const FieldConditions& c, const ModelTable& tables) {
  KermaScale scale;
  // An exception from OutputOf is not passed on: its message becomes the reason and output stays
  // empty.
  try {
    scale.output = OutputOf(c, tables);
  } catch (const std::exception& e) {
    scale.reason = e.what();
    return scale;
  }
  if (!scale.output)
    scale.reason = Text({"この作業フォルダには管球出力の校正（Tube_Output.dat）がありません",
                         "this working folder has no tube output calibration (Tube_Output.dat)"});
  return scale;
}

KermaScale KermaScaleFor(const RunParametersOf<double>& conditions, const ModelTable& tables,
                         EmissionModel model) {
  return KermaScaleFor(ConditionsOfRun(conditions, model), tables);
}

std::optional<Exposure> ReadExposure(const std::string& mAsText, const std::string& fsdText,
                                     std::string& problem) {
  struct Box {
    const std::string& text;
    Bilingual name;
    double* value;
    std::string (*rule)(std::string_view, double);  // the limits of output_limits.h
  };
  Exposure e;
  const Box boxes[] = {{mAsText, {"mAs", "mAs"}, &e.mAs, MasProblem},
                       {fsdText, {"焦点-表面間距離", "focus-surface distance"}, &e.fsdCm, DistanceProblem}};
  problem.clear();
  for (const Box& b : boxes) {
    const std::optional<double> v = ReadWholeNumber(b.text);
    // Emptiness is judged on the ASCII form of the text, so a box of only spaces or tabs counts as
    // empty rather than as not a number.
    if (AsciiNumberText(b.text).find_first_not_of(" \t") == std::string::npos)
      problem = Text({"{1} が空です", "{1} is empty"}, {Text(b.name)});
    else if (!v || std::isnan(*v))
      problem = Text({"{1} は数ではありません: '{2}'", "{1} is not a number: '{2}'"}, {Text(b.name), b.text});
    else
      problem = b.rule(Text(b.name), *v);
    // The first box with a problem ends the loop, so the distance is judged only once the mAs is
    // sound; a value is stored only after its rule passes.
    if (!problem.empty()) return std::nullopt;
    *b.value = *v;
  }
  return e;
}

double IncidentKermaUGy(double uGyPerMasAt100, const Exposure& exposure) {
  return AtDistance(uGyPerMasAt100, exposure.fsdCm) * exposure.mAs;
}

std::string DoseText(double uGy) {
  // The cut at 999.95 rather than 1000 keeps values that would round up to 1000.0 out of the µGy
  // form: 999.96 becomes 1.00 mGy.
  if (std::fabs(uGy) < 999.95) return FormatPattern(uGy, "0.0") + " µGy";
  return FormatPattern(uGy / 1000.0, "0.00") + " mGy";
}

std::string ScaleNumberText(double value) {
  const double size = std::fabs(value);
  // The cuts sit half a last digit below 10 and 100 so that rounding never adds a fourth figure:
  // 9.996 takes "0.0" and reads 10.0, and 99.96 takes "0" and reads 100.
  return FormatPattern(value, size < 9.995 ? "0.00" : size < 99.95 ? "0.0" : "0");
}

}  // namespace orvane
