/*
 * Builds the CSV texts that export a loaded run: the whole field, the y = 0 profile and the point
 * spectra. It also builds the condition texts, file-name slugs and heel figures drawn from the
 * same LoadedRun. Each CSV opens with "#" lines in the user's language from AppendHeader, then an
 * English header row, then one row per grid point or energy bin. When a RunOutput is given, a
 * calibration line and an absolute air-kerma column are added. Products of two file values are cut
 * to nine significant digits.
 */
#include "result_export.h"

#include "float_chars.h"
#include "language.h"
#include "number_text.h"
#include "orvane_version.h"
#include "spectrum_model.h"

namespace orvane {

namespace {

void Append(std::string& out, double value) {
  char buf[64];
  const auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
  out.append(buf, end);
}

// A product of two values read from the files: at most nine significant digits, written exactly.
void AppendProduct(std::string& out, double value) {
  char buf[64];
  // General format with precision 9: a product such as 0.123456789012 is written 0.123456789.
  const auto [end, ec] = ToChars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
  out.append(buf, end);
}

// The "#" lines are for people, in their language; the header row below them stays for scripts.
void AppendHeader(std::string& out, const Bilingual& what, const LoadedRun& run) {
  out += "# Orvane ";
  out += kVersion;
  out += ' ';
  out += Text(what);
  out += Text(
      {"\n# 条件: {1}\n# ビーム軸の半価層: {2} mm Al\n", "\n# conditions: {1}\n# beam-axis HVL: {2} mm Al\n"},
      {ConditionsText(run.conditions), FormatShortest(run.axis.axisHvlMm)});
  out += Text({"# スペクトルモデル: {1}\n", "# spectrum model: {1}\n"}, {ModelDescription(run.model)});
}

// The trailing newline is part of the constant; AppendColumns cuts it off when the absolute column
// must follow.
constexpr const char* kFieldColumns =
    "photon_fluence_rel,energy_fluence_rel,air_kerma_rel,hvl_mm_al,hvl_rel\n";

// The calibration's "#" line and the header row.
void AppendColumns(std::string& out, const RunOutput* output) {
  if (output) {
    std::string value;
    AppendProduct(value, output->beamAxisUGyPerMas);
    out += Text({"# ビーム軸の出力: 100 cm で {1} µGy/mAs; 校正: {2}\n",
                 "# output on the beam axis: {1} µGy/mAs at 100 cm; calibration: {2}\n"},
                {value, output->calibration});
  }
  out += "x_mm,y_mm,";
  // Taking length minus one drops the newline, so ",air_kerma_uGy_per_mAs" continues the same
  // header row.
  out += output ? std::string(kFieldColumns, std::char_traits<char>::length(kFieldColumns) - 1) +
                      ",air_kerma_uGy_per_mAs\n"
                : std::string(kFieldColumns);
}

// `yMm` comes from the caller rather than from `iy`, so a mirrored row on the y < 0 side carries
// its own negative y while reading the computed row.
void AppendPoint(std::string& out, const LoadedRun& run, int ix, int iy, int yMm, const RunOutput* output) {
  const auto& grid = run.result.grid;
  out += std::to_string(ColumnXMm(ix));
  out += ',';
  out += std::to_string(yMm);
  for (int block : {kPhotonFluenceBlock, kEnergyFluenceBlock, kAirKermaBlock}) {
    out += ',';
    Append(out, grid[block][ix][iy]);
  }
  out += ',';
  // The HVL grid is relative to the axis: 1.05 times an axis HVL of 3.2 mm is written as 3.36 mm
  // Al.
  AppendProduct(out, grid[kHvlBlock][ix][iy] * run.axis.axisHvlMm);
  out += ',';
  Append(out, grid[kHvlBlock][ix][iy]);
  if (output) {
    out += ',';
    AppendProduct(out, PointOutput(output->beamAxisUGyPerMas, grid[kAirKermaBlock][ix][iy]));
  }
  out += '\n';
}

}  // namespace

// Append on a fresh string, for callers outside this file.
std::string ShortestText(double value) {
  std::string out;
  Append(out, value);
  return out;
}

// ConditionsOfRun turns the run's parameters into FieldConditions, so the text gives kV, degrees
// and mm.
std::string ConditionsText(const RunParametersOf<double>& run) {
  const FieldConditions c = ConditionsOfRun(run);
  return Text({"{1} kV, {2}°, 固有ろ過 {3} mm Al, 付加 {4} mm Al, {5} mm Cu",
               "{1} kV, {2} deg, inherent {3} mm Al, added {4} mm Al, {5} mm Cu"},
              {FormatShortest(c.kv), FormatShortest(c.angleDegrees), FormatShortest(c.inherentMm),
               FormatShortest(c.addedAlMm), FormatShortest(c.addedCuMm)});
}

// Gives the same five values as ConditionsText in a shorter wording, with inherent and added
// aluminium joined by "+".
std::string ShortConditionsText(const RunParametersOf<double>& run) {
  const FieldConditions c = ConditionsOfRun(run);
  return Text({"{1} kV, {2}°, Al {3} + {4} mm, Cu {5} mm", "{1} kV, {2} deg, Al {3} + {4} mm, Cu {5} mm"},
              {FormatShortest(c.kv), FormatShortest(c.angleDegrees), FormatShortest(c.inherentMm),
               FormatShortest(c.addedAlMm), FormatShortest(c.addedCuMm)});
}

std::string FieldCsv(const LoadedRun& run, const RunOutput* output) {
  std::string out;
  // This is only a capacity estimate; the string grows past it if needed.
  out.reserve(size_t{kGridX} * kGridX * 64);
  AppendHeader(out,
               {"照射野: x_mm は陽極側が正、y_mm は画像の上向きが正（ライブ表示の読み取りと同じ）。"
                "計算した半分（y >= 0）を y < 0 に折り返したもの",
                "field: x_mm anode side positive, y_mm upward on the image positive as in the live window's "
                "read-out; the computed half (y >= 0) mirrored onto y < 0"},
               run);
  AppendColumns(out, output);
  // y steps by kCellMm from -RowYMm(kGridY) to +RowYMm(kGridY). RowAtYMm maps each y to a computed
  // row, so every row except y = 0 is written twice.
  for (int yMm = -RowYMm(kGridY); yMm <= RowYMm(kGridY); yMm += kCellMm)
    for (int ix = 1; ix <= kGridX; ++ix) AppendPoint(out, run, ix, RowAtYMm(yMm), yMm, output);
  return out;
}

std::string ProfileCsv(const LoadedRun& run, const RunOutput* output) {
  std::string out;
  AppendHeader(out, {"陽極-陰極方向のプロファイル（y = 0）", "anode-cathode profile (y = 0)"}, run);
  AppendColumns(out, output);
  // Row 1 is the y = 0 row, as ComputeHeelFigures also takes it.
  for (int ix = 1; ix <= kGridX; ++ix) AppendPoint(out, run, ix, 1, 0, output);
  return out;
}

// A point's conditions are added to its name only when they differ from the run's as "B2F.dat"
// would hold them.
std::string PointColumnName(const PointSpectrum& point, const RunParametersOf<double>& runConditions) {
  std::string name = "point_x" + FormatShortest(point.xMm) + "mm_y" + FormatShortest(point.yMm) + "mm";
  if (!SameRunConditions(point.conditions, runConditions)) {
    const FieldConditions c = ConditionsOfRun(point.conditions);
    name += "_" + FormatShortest(c.kv) + "kV_" + FormatShortest(c.angleDegrees) + "deg_inh" +
            FormatShortest(c.inherentMm) + "mm_Al" + FormatShortest(c.addedAlMm) + "mm_Cu" +
            FormatShortest(c.addedCuMm) + "mm";
  }
  return name + "_rel";
}

std::string SpectraCsv(const LoadedRun& run, const std::vector<PointSpectrum>& points) {
  std::string out;
  AppendHeader(out,
               {"スペクトル: ビーム軸のピークに対する光子フルエンス",
                "spectra: photon fluence relative to the beam-axis peak"},
               run);
  // Each point computed under other conditions gets a "#" line naming its column and conditions,
  // ahead of the header row.
  for (const PointSpectrum& p : points)
    if (!SameRunConditions(p.conditions, run.conditions))
      out += Text({"# {1}: 計算結果の条件ではなく、{2} で計算したもの\n",
                   "# {1}: computed with {2}, not the run's conditions\n"},
                  {PointColumnName(p, run.conditions), ConditionsText(p.conditions)});
  out += "energy_keV,beam_axis_rel";
  for (const PointSpectrum& p : points) out += "," + PointColumnName(p, run.conditions);
  out += '\n';
  // Each bin gives one row: its energy, the beam-axis value from the summary, then each point's
  // value in recorded order.
  for (int bin = 1; bin <= kBins; ++bin) {
    Append(out, BinEnergyKeV(bin));
    out += ',';
    Append(out, run.axis.relative[bin]);
    for (const PointSpectrum& p : points) {
      out += ',';
      Append(out, p.relative[bin]);
    }
    out += '\n';
  }
  return out;
}

// Samples kerma and absolute HVL on row 1 at ColumnAtXCm of each f.xCm, then scans the whole grid
// for each quantity's extremes.
HeelFigures ComputeHeelFigures(const LoadedRun& run) {
  HeelFigures f;
  const auto& kerma = run.result.grid[kAirKermaBlock];
  const auto& hvl = run.result.grid[kHvlBlock];
  const double axisHvlMm = run.axis.axisHvlMm;
  for (int k = 0; k < HeelFigures::kPoints; ++k) {
    const int ix = ColumnAtXCm(f.xCm[k]);
    f.airKerma[k] = kerma[ix][1];
    f.hvlMm[k] = hvl[ix][1] * axisHvlMm;
  }
  // Extremes start at column 1 of row 1 and are replaced only by strictly smaller or larger
  // values. A tie therefore keeps the first point met, scanning rows upward from y = 0 and columns
  // from 1.
  auto start = [](double value) { return FieldExtreme{value, ColumnXMm(1), 0}; };
  f.airKermaMin = f.airKermaMax = start(kerma[1][1]);
  f.hvlMin = f.hvlMax = start(hvl[1][1] * axisHvlMm);
  auto keep = [](FieldExtreme& e, double value, int ix, int iy, bool better) {
    if (better) e = FieldExtreme{value, ColumnXMm(ix), RowYMm(iy)};
  };
  for (int iy = 1; iy <= kGridY; ++iy) {
    for (int ix = 1; ix <= kGridX; ++ix) {
      const double k = kerma[ix][iy];
      const double h = hvl[ix][iy] * axisHvlMm;
      keep(f.airKermaMin, k, ix, iy, k < f.airKermaMin.value);
      keep(f.airKermaMax, k, ix, iy, k > f.airKermaMax.value);
      keep(f.hvlMin, h, ix, iy, h < f.hvlMin.value);
      keep(f.hvlMax, h, ix, iy, h > f.hvlMax.value);
    }
  }
  return f;
}

// Any Quantity not named in the switch gets "field".
const char* QuantitySlug(Quantity quantity) {
  switch (quantity) {
    case Quantity::EnergyFluence:
      return "energy-fluence";
    case Quantity::AirKerma:
      return "air-kerma";
    case Quantity::Hvl:
      return "hvl";
  }
  return "field";
}

// Only voltage and angle go into the slug; the filter thicknesses are left out.
std::string ConditionsSlug(const RunParametersOf<double>& c) {
  return FormatShortest(c.tubeVoltage) + "kV_" + FormatShortest(c.targetAngle) + "deg";
}

}  // namespace orvane
