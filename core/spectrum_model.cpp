// The spectrum of a tungsten target on the beam axis or at one field point, filtered by aluminium and
// copper, in double precision: Tucker's model (Tucker et al., Med. Phys. 18 (1991) 211) or the second
// model with the Seltzer-Berger cross-section (nist_model.h).
#include "spectrum_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "beam_spectrum.h"
#include "field_point.h"
#include "language.h"
#include "nist_model.h"
#include "number_text.h"
#include "run_parameters.h"
#include "tucker_model.h"

namespace orvane {
namespace {

namespace tucker = physics;

constexpr int kAxisRunMode = 1;  // SpectrumMode of the beam axis, whose sums the engine divides by

struct Conditions {
  double kv = 0;
  double angleDegrees = 0;
  double inherentCm = 0;  // aluminium equivalent, crossed once
  double addedAlCm = 0;   // crossed R times
  double addedCuCm = 0;   // crossed R times
};

// Reads Text1, Text5, Text2, Text3, Text4 in this order; a voltage outside 20..150 kV is repaired in its box,
// a filter box that holds no thickness is refused.
Conditions ReadConditions(ConditionBoxes& boxes) {
  Conditions c;
  c.kv = ReadLeadingNumber(boxes.Text(kVoltageBox));
  if (c.kv > kMaxModelKv) {
    c.kv = kMaxModelKv;
    boxes.SetText(kVoltageBox, FormatShortest(c.kv));
  } else if (c.kv < kMinSpectrumModelKv) {
    c.kv = kMinSpectrumModelKv;
    boxes.SetText(kVoltageBox, FormatShortest(c.kv));
  }
  c.angleDegrees = ReadLeadingNumber(boxes.Text(kAngleBox));
  c.inherentCm = ThicknessCm(boxes, kInherentBox);
  c.addedAlCm = ThicknessCm(boxes, kAddedAlBox);
  c.addedCuCm = ThicknessCm(boxes, kAddedCuBox);
  return c;
}

// Bremsstrahlung with self-absorption in the target, then the four K lines above 70 kV.
template <EmissionModel kModel>
void FillEmittedSpectrum(const BinArray<double>& muTarget, double kv, double pathFactor, int lastBin,
                         BinArray<double>& emitted);

template <>
void FillEmittedSpectrum<EmissionModel::kTucker>(const BinArray<double>& muTarget, double kv,
                                                 double pathFactor, int lastBin, BinArray<double>& emitted) {
  const double c = tucker::ThomsonWhiddingtonConstant(kv);
  for (int i = 2; i <= lastBin; ++i) {
    const double energyKeV = BinEnergyKeV(i);
    double sum = 0;
    for (double tKeV = energyKeV; tKeV <= kv; tKeV += tucker::kElectronStepKeV) {
      const double b = tucker::ShapeFactor(energyKeV / tKeV, kv);
      const double f = tucker::EnergyLossFactor(tKeV);
      const double depthCm = tucker::ElectronDepthCm(kv, tKeV, c);
      sum += tucker::BremsstrahlungTerm(tKeV, b, f, muTarget[i], depthCm, pathFactor);
    }
    emitted[i] = sum;
  }
  tucker::AddCharacteristicLines(kv, lastBin, emitted);
}

// The electron energies T = 0.5 j keV up to V in the outer loop, so that the cross-section row is
// interpolated once per T; each bin at or below T gets its term, so each bin still sums in rising T.
template <>
void FillEmittedSpectrum<EmissionModel::kNist>(const BinArray<double>& muTarget, double kv, double pathFactor,
                                               int lastBin, BinArray<double>& emitted) {
  const double c = tucker::ThomsonWhiddingtonConstant(kv);
  for (int i = 2; i <= lastBin; ++i) emitted[i] = 0;
  for (int j = 2; BinEnergyKeV(j) <= kv; ++j) {
    const double tKeV = BinEnergyKeV(j);
    const physics::CrossSectionRow row = physics::CrossSectionRowAt(tKeV);
    const double f = tucker::EnergyLossFactor(tKeV);
    const double depthCm = tucker::ElectronDepthCm(kv, tKeV, c);
    for (int i = 2; i <= std::min(j, lastBin); ++i) {
      const double energyKeV = BinEnergyKeV(i);
      const double chi = physics::ScaledCrossSection(row, energyKeV / tKeV);
      emitted[i] += physics::CrossSectionTerm(tKeV, chi, f, muTarget[i], depthCm, pathFactor);
    }
  }
  tucker::AddCharacteristicLines(kv, lastBin, emitted);
}

void FillEmittedSpectrum(EmissionModel model, const BinArray<double>& muTarget, double kv, double pathFactor,
                         int lastBin, BinArray<double>& emitted) {
  if (model == EmissionModel::kNist)
    FillEmittedSpectrum<EmissionModel::kNist>(muTarget, kv, pathFactor, lastBin, emitted);
  else
    FillEmittedSpectrum<EmissionModel::kTucker>(muTarget, kv, pathFactor, lastBin, emitted);
}

std::string Mm(double cm) { return FormatShortest(cm / run_parameters_format::kMmToCm) + " mm"; }

std::string NoPhotonsLeft(const Conditions& c) {
  return Text({"スペクトルに光子が残りません: フィルタ（固有ろ過 {1}、Al {2}、Cu {3}）が"
               "すべてのエネルギーを吸収します。フィルタを薄くしてください。",
               "No photons are left in the spectrum: the filters (inherent {1}, Al {2}, Cu {3}) absorb every "
               "energy. Make the filters thinner."},
              {Mm(c.inherentCm), Mm(c.addedAlCm), Mm(c.addedCuCm)});
}

// Refuses a spectrum that cannot be normalised or written: values that overflowed, or no photons left.
void CheckSpectrum(const BinArray<double>& photons, int lastBin, double peak, const Conditions& c) {
  for (int i = 2; i <= lastBin; ++i) {
    if (!std::isfinite(photons[i])) {
      throw ModelError::NothingWritten(
          Text({"スペクトルが {1} keV で大きくなりすぎました。フィルタの厚さが負になっていないか"
                "確かめてください（固有ろ過 {2}、Al {3}、Cu {4}）。",
                "The spectrum overflows at {1} keV; check the filters for negative thicknesses "
                "(inherent {2}, Al {3}, Cu {4})."},
               {FormatShortest(BinEnergyKeV(i)), Mm(c.inherentCm), Mm(c.addedAlCm), Mm(c.addedCuCm)}));
    }
  }
  if (!(peak > 0)) throw ModelError::NothingWritten(NoPhotonsLeft(c));
}

// The engine gives the field relative to the beam-axis sums: each must read back from "B_SPCTL.dat"
// as a number it can divide by.
void CheckAxisSums(const AxisSpectrumTerms& t, const Conditions& c) {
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

PointGeometry PointGeometryAt(double xCm, double yCm, double targetAngleDegrees) {
  const double phi = tucker::EmissionAngle(xCm);
  const double theta = tucker::DegreesToRadians(targetAngleDegrees);
  return {tucker::DistanceRatio(xCm, yCm), tucker::InverseSquareFactor(xCm, yCm),
          tucker::PathFactor(phi, theta)};
}

void SpectrumModel(Module1& m, ConditionBoxes& boxes, EmissionModel model) {
  const Conditions c = ReadConditions(boxes);
  const PointGeometry geometry = PointGeometryAt(m.PointX, m.PointY, c.angleDegrees);
  // tan(theta) <= tan(phi): the point lies behind the target face, the path out is undefined.
  if (!(geometry.pathFactor > 0) || !std::isfinite(geometry.pathFactor)) {
    throw ModelError::NothingWritten(
        Text({"ターゲット角度 {1} 度では、X = {2} cm の方向へターゲットから出る道がありません。"
              "角度は放射角より大きくしてください。",
              "A target angle of {1} degrees leaves no path out of the target toward X = {2} cm; "
              "the angle must be steeper than the emission angle."},
             {FormatShortest(c.angleDegrees), FormatShortest(m.PointX)}));
  }
  const int lastBin = SpectrumModelLastBin(c.kv);

  // Everything is computed aside and handed to `m` only once the spectrum is accepted (and written).
  BinArray<double> emitted = m.EmittedSpectrum;  // bins above lastBin keep their older values
  FillEmittedSpectrum(model, m.MuTarget, c.kv, geometry.pathFactor, lastBin, emitted);

  BinArray<double> photons{};
  double peak = 0;
  for (int i = 2; i <= lastBin; ++i) {
    // Inherent filtration counts once, the added filters R times; dividing by E gives photons.
    photons[i] = tucker::PhotonsAtPoint(
        emitted[i],
        tucker::AluminiumFilterExponent(c.addedAlCm, geometry.distanceRatio, c.inherentCm, m.MuAl[i]),
        tucker::CopperFilterExponent(m.MuCu[i], geometry.distanceRatio, c.addedCuCm), BinEnergyKeV(i),
        geometry.inverseSquare);
    if (photons[i] > peak) peak = photons[i];
  }
  CheckSpectrum(photons, lastBin, peak, c);
  if (m.SpectrumMode == kAxisRunMode) CheckAxisSums(AxisTermsOf(photons, peak, m.MuEnAir), c);

  m.EmittedSpectrum = emitted;
  m.PhotonSpectrum = photons;
  m.SpectrumPeak = peak;
}

// Bins above the last one computed hold 0 and add nothing to the sums.
AxisSpectrumTerms AxisTermsOf(const BinArray<double>& photons, double peak, const BinArray<double>& muEnAir) {
  AxisSpectrumTerms t;
  t.peak = peak;
  tucker::SpectrumSums<double> sums;
  for (int i = 2; i <= kBins; ++i) {
    t.relative[i] = photons[i] / peak;
    tucker::AddToSums(sums, BinEnergyKeV(i), photons[i], muEnAir[i]);
  }
  t.photonFluence = sums.photonFluence;
  t.energyFluence = sums.energyFluence;
  t.airKerma = sums.airKerma;
  if (!std::isfinite(t.photonFluence) || !std::isfinite(t.energyFluence) || !std::isfinite(t.airKerma))
    throw ModelError::NothingWritten(std::string(Text({"ビーム軸のスペクトルの合計が大きくなりすぎました。",
                                                       "The beam-axis sums of the spectrum overflow."})));
  return t;
}

std::string BeamSpectrumText(const Module1& m) {
  const AxisSpectrumTerms t = AxisTermsOf(m.PhotonSpectrum, m.SpectrumPeak, m.MuEnAir);
  return FormatBeamSpectrum(t.relative, t.peak, t.photonFluence, t.energyFluence, t.airKerma);
}

}  // namespace orvane
