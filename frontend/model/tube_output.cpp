/*
 * Ties a measured tube output to the model. BeamAxisFigures runs the model on the beam axis for
 * the boxes' conditions. CalibrationFactor divides a measurement, brought back to the reference
 * distance, by the model's axis air-kerma sum. AtDistance moves a reference-distance value to
 * another distance, and CalibrationLabel describes a measurement as text. Every model call
 * overwrites the spectra and point of the `scratch` Module1 it is given.
 */
#include "tube_output.h"

#include <cmath>

#include "number_text.h"

namespace orvane {

AxisFigures BeamAxisFigures(Module1& scratch, ConditionBoxes& boxes) {
  // Each thickness box goes through ThicknessCm before the clamps and the model run; its results
  // are not kept here.
  for (int box : {kInherentBox, kAddedAlBox, kAddedCuBox}) ThicknessCm(boxes, box);
  ClampConditions(boxes);
  scratch.PhotonSpectrum.fill(0);
  scratch.PointX = 0;
  scratch.PointY = 0;
  scratch.SpectrumMode = 1;  // the beam axis: its sums checked as for the engine
  SpectrumModel(scratch, boxes);
  const AxisSpectrumTerms t = AxisTermsOf(scratch.PhotonSpectrum, scratch.SpectrumPeak, scratch.MuEnAir);
  // The second figure is energy fluence over photon fluence, the mean photon energy of the axis
  // spectrum.
  return {t.airKerma, t.energyFluence / t.photonFluence};
}

ConditionTexts CalibrationConditions(const TubeCalibration& c) {
  return ConditionTexts(FormatShortest(c.kv), FormatShortest(c.angleDegrees), FormatShortest(c.inherentMm),
                        FormatShortest(c.addedAlMm), FormatShortest(c.addedCuMm));
}

double CalibrationFactor(const TubeCalibration& c, Module1& scratch) {
  if (const std::string problem = CalibrationProblem(c); !problem.empty())
    throw ModelError("The tube output measurement cannot be used: " + problem + ".");
  const ConditionTexts asGiven = CalibrationConditions(c);
  ConditionTexts boxes = asGiven;
  ClampConditions(boxes);
  // The texts are compared after clamping, so a measurement at 150 kV is refused: the clamp would
  // rewrite it to "148". Measurements inside the range pass unchanged.
  if (boxes.Text(kVoltageBox) != asGiven.Text(kVoltageBox))
    throw ModelError("The tube output was measured at " + asGiven.Text(kVoltageBox) +
                     " kV, outside the voltages the conditions form accepts (it would use " +
                     boxes.Text(kVoltageBox) + " kV).");
  if (boxes.Text(kAngleBox) != asGiven.Text(kAngleBox))
    throw ModelError("The tube output was measured with a target angle of " + asGiven.Text(kAngleBox) +
                     "°, outside the angles the conditions form accepts (it would use " +
                     boxes.Text(kAngleBox) + "°).");
  // Example: 30 µGy/mAs measured at 50 cm gives scale 0.5, so the value at 100 cm is 30 × 0.25 =
  // 7.5.
  const double scale = c.distanceCm / kReferenceDistanceCm;  // inverse square back to 100 cm
  const double atReference = c.outputUGyPerMas * scale * scale;
  return atReference / BeamAxisFigures(scratch, boxes).airKermaSum;
}

double AtDistance(double atReferenceUGyPerMas, double distanceCm) {
  // Example: 7.5 at 100 cm becomes 7.5 × 4 = 30 at 50 cm.
  const double ratio = kReferenceDistanceCm / distanceCm;
  return atReferenceUGyPerMas * ratio * ratio;
}

std::string CalibrationLabel(const TubeCalibration& c) {
  const std::string conditions = FormatShortest(c.kv) + " kV, " + FormatShortest(c.angleDegrees) + "°, " +
                                 FormatShortest(c.inherentMm) + " mm Al inherent, " +
                                 FormatShortest(c.addedAlMm) + " mm Al, " + FormatShortest(c.addedCuMm) +
                                 " mm Cu";
  const std::string measurement = FormatShortest(c.outputUGyPerMas) + " uGy/mAs at " +
                                  FormatShortest(c.distanceCm) + " cm, " + conditions;
  // A typical value carries no date. A measured one shows its date only when it has one, and the
  // note is added in parentheses only when it is non-empty.
  if (c.typical) return "typical, not measured: " + measurement + (c.note.empty() ? "" : " (" + c.note + ")");
  return (c.date.empty() ? "measured: " : "measured " + c.date + ": ") + measurement + (c.note.empty() ? "" : " (" + c.note + ")");
}

}  // namespace orvane
