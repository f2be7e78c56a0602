// The spectrum of a tungsten target on the beam axis or at one field point, filtered by aluminium and
// copper, in double precision, by the emission model of the conditions (emission_model.h).
#include "spectrum_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "beam_spectrum.h"
#include "field_point.h"
#include "language.h"
#include "number_text.h"
#include "run_parameters.h"

namespace orvane {
namespace {

constexpr int kAxisRunMode = 1;  // SpectrumMode of the beam axis, whose sums the engine divides by

std::string Mm(double mm) { return FormatShortest(mm) + " mm"; }

std::string NoPhotonsLeft(const FieldConditions& c) {
  return Text({"スペクトルに光子が残りません: フィルタ（固有ろ過 {1}、Al {2}、Cu {3}）が"
               "すべてのエネルギーを吸収します。フィルタを薄くしてください。",
               "No photons are left in the spectrum: the filters (inherent {1}, Al {2}, Cu {3}) absorb every "
               "energy. Make the filters thinner."},
              {Mm(c.inherentMm), Mm(c.addedAlMm), Mm(c.addedCuMm)});
}

// Refuses a spectrum that cannot be normalised or written: values that overflowed, or no photons left.
void CheckSpectrum(const BinArray<double>& photons, int lastBin, double peak, const FieldConditions& c) {
  for (int i = 2; i <= lastBin; ++i) {
    if (!std::isfinite(photons[i])) {
      throw ModelError::NothingWritten(
          Text({"スペクトルが {1} keV で大きくなりすぎました。フィルタの厚さが負になっていないか"
                "確かめてください（固有ろ過 {2}、Al {3}、Cu {4}）。",
                "The spectrum overflows at {1} keV; check the filters for negative thicknesses "
                "(inherent {2}, Al {3}, Cu {4})."},
               {FormatShortest(BinEnergyKeV(i)), Mm(c.inherentMm), Mm(c.addedAlMm), Mm(c.addedCuMm)}));
    }
  }
  if (!(peak > 0)) throw ModelError::NothingWritten(NoPhotonsLeft(c));
}

// The engine gives the field relative to the beam-axis sums: each must read back from "B_SPCTL.dat"
// as a number it can divide by.
void CheckAxisSums(const AxisSpectrumTerms& t, const FieldConditions& c) {
  for (double sum : {t.photonFluence, t.energyFluence, t.airKerma})
    if (!AxisSumReadsUsable(sum)) throw ModelError::NothingWritten(NoPhotonsLeft(c));
}

}  // namespace

ModelError ModelError::NothingWritten(const std::string& reason) {
  return ModelError(Text({"{1}何も書き込んでいません。", "{1} Nothing was written."}, {reason}), reason);
}

std::string RefusalReason(const std::exception& refused) {
  const auto* model = dynamic_cast<const ModelError*>(&refused);
  return model ? model->Reason() : std::string(refused.what());
}

int ModelLastBin(double kv, EmissionModel model) {
  return physics::EntryOf(model).exactVoltage ? ExactVoltageLastBin(kv) : SpectrumModelLastBin(kv);
}

PointGeometry PointGeometryAt(double xCm, double yCm, double targetAngleDegrees) {
  const double phi = physics::EmissionAngle(xCm);
  const double theta = physics::DegreesToRadians(targetAngleDegrees);
  return {physics::DistanceRatio(xCm, yCm), physics::InverseSquareFactor(xCm, yCm),
          physics::PathFactor(phi, theta)};
}

namespace {

// The model at (xCm, yCm); the beam-axis sums are checked when `axis`.
ModelSpectrum ComputeSpectrum(const ModelTable& table, const FieldConditions& c, double xCm, double yCm,
                              bool axis) {
  const RunParametersOf<double> cm = RunParametersFor(c);
  const PointGeometry geometry = PointGeometryAt(xCm, yCm, c.angleDegrees);
  // tan(theta) <= tan(phi): the point lies behind the target face, the path out is undefined.
  if (!(geometry.pathFactor > 0) || !std::isfinite(geometry.pathFactor)) {
    throw ModelError::NothingWritten(
        Text({"ターゲット角度 {1} 度では、X = {2} cm の方向へターゲットから出る道がありません。"
              "角度は放射角より大きくしてください。",
              "A target angle of {1} degrees leaves no path out of the target toward X = {2} cm; "
              "the angle must be steeper than the emission angle."},
             {FormatShortest(c.angleDegrees), FormatShortest(xCm)}));
  }
  const int lastBin = ModelLastBin(c.kv, c.model);
  ModelSpectrum s;
  // The bremsstrahlung, then its lines, whose part of each bin is kept apart too.
  const physics::EmissionLoops<double>& loops = physics::LoopsFor<double>(c.model);
  physics::EdgeContinuum edge;
  loops.bremsstrahlung(table.muTarget, c.kv, geometry.pathFactor, lastBin, s.emitted, edge);
  s.lines = s.emitted;
  loops.lines(c.kv, lastBin, edge, table.muTarget, geometry.pathFactor, s.emitted);
  for (int i = 0; i <= kBins; ++i) s.lines[i] = s.emitted[i] - s.lines[i];
  for (int i = 2; i <= lastBin; ++i) {
    // Inherent filtration counts once, the added filters R times; dividing by E gives photons.
    s.photons[i] = physics::PhotonsAtPoint(
        s.emitted[i],
        physics::AluminiumFilterExponent(cm.addedAl, geometry.distanceRatio, cm.inherentFilter,
                                         table.muAl[i]),
        physics::CopperFilterExponent(table.muCu[i], geometry.distanceRatio, cm.addedCu), BinEnergyKeV(i),
        geometry.inverseSquare);
    if (s.photons[i] > s.peak) s.peak = s.photons[i];
  }
  CheckSpectrum(s.photons, lastBin, s.peak, c);
  if (axis) CheckAxisSums(AxisTermsOf(s.photons, s.peak, table.muEnAir), c);
  return s;
}

}  // namespace

RunParametersOf<double> RunParametersFor(const FieldConditions& c) {
  using run_parameters_format::kMmToCm;
  return {c.kv, c.angleDegrees, c.inherentMm * kMmToCm, c.addedAlMm * kMmToCm, c.addedCuMm * kMmToCm};
}

FieldConditions ConditionsOfRun(const RunParametersOf<double>& run, EmissionModel model) {
  // A thickness in cm times 10 may carry a last-bit error; a box shows it to 15 digits, as it was typed.
  const auto mm = [](double cm) { return ReadLeadingNumber(FormatShortest(cm * kMmPerCm)); };
  return {run.tubeVoltage, run.targetAngle, mm(run.inherentFilter), mm(run.addedAl), mm(run.addedCu), model};
}

ModelSpectrum BeamAxisSpectrum(const ModelTable& table, const FieldConditions& c) {
  return ComputeSpectrum(table, c, 0, 0, true);
}

ModelSpectrum SpectrumAtPoint(const ModelTable& table, const FieldConditions& c, double xCm, double yCm) {
  return ComputeSpectrum(table, c, xCm, yCm, false);
}

FieldConditions ReadPointConditions(ConditionBoxes& boxes, EmissionModel model) {
  FieldConditions c;
  c.model = model;
  c.kv = ReadLeadingNumber(boxes.Text(kVoltageBox));
  if (c.kv > kMaxModelKv) {
    c.kv = kMaxModelKv;
    boxes.SetText(kVoltageBox, FormatShortest(c.kv));
  } else if (c.kv < kMinSpectrumModelKv) {
    c.kv = kMinSpectrumModelKv;
    boxes.SetText(kVoltageBox, FormatShortest(c.kv));
  }
  c.angleDegrees = ReadLeadingNumber(boxes.Text(kAngleBox));
  c.inherentMm = ThicknessMm(boxes.Text(kInherentBox), boxes.Name(kInherentBox));
  c.addedAlMm = ThicknessMm(boxes.Text(kAddedAlBox), boxes.Name(kAddedAlBox));
  c.addedCuMm = ThicknessMm(boxes.Text(kAddedCuBox), boxes.Name(kAddedCuBox));
  return c;
}

FieldConditions SpectrumModel(Module1& m, ConditionBoxes& boxes, EmissionModel model) {
  const FieldConditions c = ReadPointConditions(boxes, model);
  const ModelSpectrum s = m.SpectrumMode == kAxisRunMode ? BeamAxisSpectrum(m.Table, c)
                                                         : SpectrumAtPoint(m.Table, c, m.PointX, m.PointY);
  m.EmittedSpectrum = s.emitted;
  m.PhotonSpectrum = s.photons;
  m.SpectrumPeak = s.peak;
  return c;
}

// Bins above the last one computed hold 0 and add nothing to the sums.
AxisSpectrumTerms AxisTermsOf(const BinArray<double>& photons, double peak, const BinArray<double>& muEnAir) {
  AxisSpectrumTerms t;
  t.peak = peak;
  physics::SpectrumSums<double> sums;
  for (int i = 2; i <= kBins; ++i) {
    t.relative[i] = photons[i] / peak;
    physics::AddToSums(sums, BinEnergyKeV(i), photons[i], muEnAir[i]);
  }
  t.photonFluence = sums.photonFluence;
  t.energyFluence = sums.energyFluence;
  t.airKerma = sums.airKerma;
  if (!std::isfinite(t.photonFluence) || !std::isfinite(t.energyFluence) || !std::isfinite(t.airKerma))
    throw ModelError::NothingWritten(std::string(Text({"ビーム軸のスペクトルの合計が大きくなりすぎました。",
                                                       "The beam-axis sums of the spectrum overflow."})));
  return t;
}

LineShares BeamAxisLineShares(const ModelTable& table, const FieldConditions& c) {
  const ModelSpectrum s = BeamAxisSpectrum(table, c);
  double photons = 0, kerma = 0, linePhotons[2] = {0, 0}, lineKerma = 0;
  for (int i = 2; i <= kBins; ++i) {
    const double energyKeV = BinEnergyKeV(i);
    photons += s.photons[i];
    kerma += table.muEnAir[i] * s.photons[i] * energyKeV;
    if (s.lines[i] == 0) continue;
    // The filters and the inverse square scale a bin's lines as its whole value.
    const double line = s.photons[i] * (s.lines[i] / s.emitted[i]);
    linePhotons[energyKeV < kKBetaFromKeV ? 0 : 1] += line;
    lineKerma += table.muEnAir[i] * line * energyKeV;
  }
  return {100 * linePhotons[0] / photons, 100 * linePhotons[1] / photons, 100 * lineKerma / kerma};
}

std::string BeamSpectrumText(const ModelSpectrum& axis, const ModelTable& table) {
  const AxisSpectrumTerms t = AxisTermsOf(axis.photons, axis.peak, table.muEnAir);
  return FormatBeamSpectrum(t.relative, t.peak, t.photonFluence, t.energyFluence, t.airKerma);
}

}  // namespace orvane
