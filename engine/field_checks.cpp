/*
 * Checks for the field calculation and the errors it raises. StartFieldResult runs CheckConditions
 * and CheckReferences before writing the axis sums and axis HVL into result.reference, which every
 * grid cell is divided by. ThrowPointFault and ThrowNotFinite report a single point as it is
 * stored. CheckPointHalfValueLayers scans a finished grid. Messages come in two languages through
 * Text with numbered placeholders, and cells are named by index and by position in cm.
 */
#include "field_checks.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "bins.h"
#include "field_calculation.h"
#include "file_error.h"
#include "float_chars.h"
#include "half_value_layer.h"
#include "language.h"
#include "number_text.h"
#include "tucker_model.h"

namespace orvane {
namespace {

// Shortest text of a single-precision value, as the engine holds it (messages only).
std::string Number(float value) {
  char text[32];
  // The text's end is taken from the returned pointer, so no terminator is needed.
  const auto end = ToChars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string Cell(int ix, int iy) {
  return Text(
      {"格子の点 ({1}, {2})（X = {3} cm, Y = {4} cm）", "grid cell ({1}, {2}) at X = {3} cm, Y = {4} cm"},
      {std::to_string(ix), std::to_string(iy), Number(ColumnX(ix)), Number(RowY(iy))});
}

}  // namespace

void CheckConditions(const RunParameters& params) {
  CheckRunParameterRanges(params, kRunParametersFile);
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  for (int ix = 1; ix <= kGridX; ++ix) {
    const float phi = static_cast<float>(physics::EmissionAngle(ColumnX(ix)));
    const float g = static_cast<float>(physics::PathFactor(phi, theta));
    if (!(g > 0 && std::isfinite(g)))
      throw FileError(
          kRunParametersFile, 2,
          Text({"ターゲット角度 {1} 度では、X = {2} cm の方向へターゲットから出る道がありません。"
                "もっと大きな角度で条件を書き直してください",
                "a target angle of {1} degrees gives no path out of the target toward X = {2} cm"},
               {Number(params.targetAngle), Number(ColumnX(ix))}));
  }
}

void CheckReferences(const BeamSpectrum& axis, float axisHvlCm) {
  const float sums[] = {axis.photonFluenceSum, axis.energyFluenceSum, axis.airKermaSum};
  // The three sums sit on consecutive lines of the spectrum file, so sum s is reported at
  // kFirstSumLine + s.
  for (int s = 0; s < 3; ++s)
    if (!IsUsableAxisSum(sums[s]))
      throw FileError(
          kBeamSpectrumFile, beam_spectrum_format::kFirstSumLine + s,
          Text({"ビーム軸の合計が {1} です。照射野の値はこれに対する比なので、{2} 以上の正の数が要ります。"
                "フィルタを薄くして条件を書き直してください",
                "a beam-axis sum is {1}; it must be a positive number of at least {2}, since the field "
                "is given relative to it"},
               {Number(sums[s]), Number(kSmallestAxisSum)}));
  // Not a FileError, since either of the two files named could be the damaged one.
  if (!(std::isfinite(axisHvlCm) && axisHvlCm > 0.0f))
    throw std::runtime_error(
        Text({"ビーム軸の半価層が {1} cm です。半価層は正の値なので、{2} か {3} が壊れています",
              "the beam-axis half-value layer is {1} cm; a half-value layer is positive, so {2} "
              "or {3} is damaged"},
             {Number(axisHvlCm), kAttenuationTableFile, kBeamSpectrumFile}));
}

void CheckPointHalfValueLayers(const FieldResult& result) {
  for (int ix = 1; ix <= kGridX; ++ix)
    for (int iy = 1; iy <= kGridY; ++iy)
      if (!(result.grid[kHvlBlock][ix][iy] > 0.0f))
        throw std::runtime_error(
            Text({"{1}の半価層が {2} cm です。半価層は正の値なので、{3} が壊れています",
                  "the half-value layer at {1} is {2} cm; a half-value layer is positive, so {3} is damaged"},
                 {Cell(ix, iy), Number(result.grid[kHvlBlock][ix][iy] * result.reference[kHvlBlock]),
                  kAttenuationTableFile}));
}

void ThrowPointFault(PointFault fault, int ix, int iy) {
  if (fault == PointFault::kNoWeight)
    throw std::runtime_error(
        Text({"{1}のスペクトルには 10 keV より上の空気カーマがないので、半価層がありません",
              "the spectrum at {1} has no air kerma above 10 keV, so it has no half-value layer"},
             {Cell(ix, iy)}));
  // Any fault other than kNoWeight is reported this way. The thickness named is the step count
  // times the step width.
  throw std::runtime_error(Text({"{1}のスペクトルはアルミニウム {2} cm でも半分になりません",
                                 "the spectrum at {1} is not halved by {2} cm of aluminium"},
                                {Cell(ix, iy), Number(static_cast<float>(kHvlMaxSteps * kHvlStepCm))}));
}

void ThrowNotFinite(int block, int ix, int iy) {
  // In block order, as StorePoint lays out its values: photon fluence, energy fluence, air kerma,
  // HVL.
  static constexpr Bilingual kNames[] = {{"光子フルエンス", "photon fluence"},
                                         {"エネルギーフルエンス", "energy fluence"},
                                         {"空気カーマ", "air kerma"},
                                         {"半価層", "half-value layer"}};
  throw std::runtime_error(
      Text({"{2}の相対{1}が有限の数になりません。{3} のフィルタの厚さを確かめてください",
            "the relative {1} at {2} is not a finite number; check the filter thicknesses in {3}"},
           {Text(kNames[block]), Cell(ix, iy), kRunParametersFile}));
}

void StartFieldResult(const RunParameters& params, const BeamSpectrum& axis, float axisHvlCm,
                      FieldResult& result) {
  // Both checks run before any reference is written, so a refused run leaves result.reference as
  // it was.
  CheckConditions(params);
  CheckReferences(axis, axisHvlCm);
  result.reference[kPhotonFluenceBlock] = axis.photonFluenceSum;
  result.reference[kEnergyFluenceBlock] = axis.energyFluenceSum;
  result.reference[kAirKermaBlock] = axis.airKermaSum;
  result.reference[kHvlBlock] = axisHvlCm;
}

}  // namespace orvane
