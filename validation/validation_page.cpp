// orvane-validation-page PEER.tsv FOLDER PEER-OUTPUT.tsv: the page docs/validation.md on standard
// output. The peer file holds the peer toolkit's figures; FOLDER holds one folder per condition of that
// file ("A", "B", ...), each with the field CSV that orvane-export wrote from a real engine run there,
// and "output/", with orvane-series' table for each angle and filtration of PEER-OUTPUT.tsv
// ("16-2.5Al.csv", and "16-2.5Al-nist.csv" of the second model), all calibrated once with the peer's output
// at kCalibration. The next four arguments give the section on measured beams (validation_measured.h);
// the last names the SVG file the plot of output across tube voltage is written to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "conditions_field.h"
#include "emission_model.h"
#include "number_text.h"
#include "spectrum_model.h"
#include "validation_measured.h"
#include "validation_output.h"
#include "validation_text.h"
#include "validation_voltage.h"

namespace {

using namespace orvane;
using namespace orvane::validation;

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

double Number(const std::string& text, const std::string& where) {
  const std::optional<double> value = ParseNumber(text);
  if (!value) throw std::runtime_error(where + ": not a number: \"" + text + "\"");
  return *value;
}

struct FieldPoint {
  double photonFluence, airKerma, hvlMm, hvlRelative;
};

struct OrvaneField {
  double axisHvlMm = 0;
  std::map<std::pair<int, int>, FieldPoint> points;  // (x mm, y mm)

  // At x cm on a 2 mm grid: the column's value, or the mean of the two columns around it.
  FieldPoint At(double xCm, double yCm, bool& interpolated) const {
    const int xMm = static_cast<int>(std::lround(10 * xCm)), yMm = static_cast<int>(std::lround(10 * yCm));
    interpolated = xMm % 2 != 0;
    if (!interpolated) return points.at({xMm, yMm});
    const FieldPoint a = points.at({xMm - 1, yMm}), b = points.at({xMm + 1, yMm});
    return {(a.photonFluence + b.photonFluence) / 2, (a.airKerma + b.airKerma) / 2, (a.hvlMm + b.hvlMm) / 2,
            (a.hvlRelative + b.hvlRelative) / 2};
  }
};

OrvaneField ReadField(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open file");
  OrvaneField field;
  const std::string hvlLine = "# beam-axis HVL: ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(hvlLine, 0) == 0) {
      field.axisHvlMm = Number(Split(line.substr(hvlLine.size()), ' ').at(0), path);
    } else if (!line.empty() && line[0] != '#' && line[0] != 'x') {
      const std::vector<std::string> f = Split(line, ',');
      if (f.size() != 7) throw std::runtime_error(path + ": a row without 7 fields: " + line);
      field.points[{static_cast<int>(Number(f[0], path)), static_cast<int>(Number(f[1], path))}] = {
          Number(f[2], path), Number(f[4], path), Number(f[5], path), Number(f[6], path)};
    }
  }
  if (field.points.size() != 151u * 151u) throw std::runtime_error(path + ": not the whole field");
  return field;
}

std::string Degrees(double value) { return FormatShortest(value) + "°"; }

std::vector<Condition> ReadConditions(const std::string& peerPath, const std::string& folder) {
  std::ifstream in(peerPath);
  if (!in) throw std::runtime_error(peerPath + ": cannot open file");
  std::vector<Condition> conditions;
  std::map<std::string, OrvaneField> fields;
  std::map<std::string, double> peerCentreHvl;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("condition", 0) == 0) continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 12) throw std::runtime_error(peerPath + ": a row without 12 fields: " + line);
    const std::string& name = f[0];
    if (!fields.count(name)) {
      fields[name] = ReadField(folder + "/" + name + "/field.csv");
      Condition c;
      c.name = name;
      c.conditions = f[1] + " kV, " + Degrees(Number(f[2], peerPath)) + ", inherent " + f[3] +
                     " mm Al, added " + f[4] + " mm Al, " + f[5] + " mm Cu";
      c.axisHvlMm.orvane = fields[name].axisHvlMm;
      conditions.push_back(c);
    }
    Condition& c = *std::find_if(conditions.begin(), conditions.end(),
                                 [&](const Condition& known) { return known.name == name; });
    const OrvaneField& field = fields[name];
    PointRow row;
    row.xCm = Number(f[6], peerPath);
    row.yCm = Number(f[7], peerPath);
    const FieldPoint o = field.At(row.xCm, row.yCm, row.interpolated);
    row.photonFluence = {o.photonFluence, Number(f[8], peerPath)};
    row.airKerma = {o.airKerma, Number(f[10], peerPath)};
    row.hvlMm = {o.hvlMm, Number(f[11], peerPath)};
    if (row.xCm == 0 && row.yCm == 0) {
      peerCentreHvl[name] = row.hvlMm.peer;
      c.axisHvlMm.peer = row.hvlMm.peer;  // the peer's beam centre is its beam axis
    }
    row.hvlRelative.orvane = o.hvlRelative;
    c.rows.push_back(row);
  }
  // The peer states HVL in mm only: relative to its own beam centre.
  for (Condition& c : conditions)
    for (PointRow& row : c.rows) row.hvlRelative.peer = row.hvlMm.peer / peerCentreHvl.at(c.name);
  return conditions;
}

// The one condition whose peer output calibrates Orvane (scripts/validation.sh writes it the same way).
constexpr const char* kCalibrationModel = "casim";
constexpr const char* kCalibrationAngle = "16";
constexpr const char* kCalibrationKv = "80";
constexpr const char* kCalibrationFiltration = "2.5Al";

std::string Filtration(const std::string& code) {
  return code == "2.5Al" ? "2.5 mm Al" : code == "2.5Al+0.1Cu" ? "2.5 mm Al + 0.1 mm Cu" : code;
}

// orvane-series' rows by voltage: output and HVL1.
std::map<double, std::pair<double, double>> ReadSeries(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open file");
  std::map<double, std::pair<double, double>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("kv,", 0) == 0) continue;
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() != 7) throw std::runtime_error(path + ": a row without 7 fields: " + line);
    rows[Number(f[0], path)] = {Number(f[5], path), Number(f[1], path)};
  }
  return rows;
}

// The first voltage of the section on output across tube voltage, and the voltages of the lines' share.
constexpr double kVoltageSectionFromKv = 50;
constexpr double kLineShareKvs[] = {80, 100, 120};

std::string OutputPart(const std::string& peerPath, const std::string& folder, const std::string& plotPath) {
  std::ifstream in(peerPath);
  if (!in) throw std::runtime_error(peerPath + ": cannot open file");
  std::vector<OutputSeries> series;
  std::vector<VoltageSeries> voltages;
  // Each model's series of a condition, read from "<condition>.csv" (the default model) and
  // "<condition>-<model>.csv".
  std::map<std::string, std::map<double, std::pair<double, double>>> tables[kModelCount];
  std::map<std::string, size_t> seriesOf;  // in the order of first appearance
  std::string calibration;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("model", 0) == 0) continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 7) throw std::runtime_error(peerPath + ": a row without 7 fields: " + line);
    if (f[0] != kCalibrationModel) continue;
    if (f[1] == kCalibrationAngle && f[2] == kCalibrationKv && f[3] == kCalibrationFiltration)
      calibration = f[2] + " kV, " + Degrees(Number(f[1], peerPath)) + ", " + Filtration(f[3]) + ": " + f[4] +
                    " µGy/mAs";
    const std::string name = f[1] + "-" + f[3];
    if (!tables[0].count(name)) {
      for (int m = 0; m < kModelCount; ++m) {
        std::string file = folder + "/output/" + name;
        if (m) file.append("-").append(ModelNameAt(m));
        tables[m][name] = ReadSeries(file.append(".csv"));
      }
      seriesOf[name] = series.size();
      series.push_back({Degrees(Number(f[1], peerPath)) + ", " + Filtration(f[3]), {}});
      voltages.push_back({series.back().conditions, {}, {}, {}});
    }
    OutputSeries& s = series[seriesOf[name]];
    const double kv = Number(f[2], peerPath);
    for (int m = 0; m < kModelCount; ++m)
      if (!tables[m][name].count(kv)) throw std::runtime_error(name + ".csv: no row for " + f[2] + " kV");
    const auto orvane = tables[0][name].find(kv);
    s.rows.push_back(
        {kv, orvane->second.first, Number(f[4], peerPath), orvane->second.second, Number(f[5], peerPath)});
    if (kv < kVoltageSectionFromKv) continue;
    VoltageSeries& v = voltages[seriesOf[name]];
    v.kv.push_back(kv);
    v.peer.push_back(Number(f[4], peerPath));
    for (int m = 0; m < kModelCount; ++m) v.ours[m].push_back(tables[m][name].at(kv).first);
  }
  if (calibration.empty()) throw std::runtime_error(peerPath + ": no row for the calibration condition");
  std::ofstream plot(plotPath);
  plot << VoltagePlotSvg(voltages);
  if (!plot.flush()) throw std::runtime_error(plotPath + ": cannot write the plot");
  return OutputSection(calibration, series) +
         VoltageSection(calibration, voltages, std::filesystem::path(plotPath).filename().string());
}

// The K lines' share of photons where the peer file states it ("#   A: mean energy 50.53 keV, K-alpha
// 4.93 %, K-beta 1.45 %" for each condition with lines), and of air kerma at 16°, 2.5 mm Al.
std::string LineSharePart(const std::string& peerPath, const std::string& tablePath) {
  ConditionTables tables;
  ReadConditionTables(tables, tablePath);
  const auto shares = [&](const FieldConditions& c, LineShareRow& row, bool photons) {
    for (int m = 0; m < kModelCount; ++m) {
      FieldConditions used = c;
      used.model = physics::kAllEmissionModels[m];
      const LineShares s = BeamAxisLineShares(tables.model, used);
      row.ours[m] = photons ? s.kAlphaPhotons + s.kBetaPhotons : s.airKerma;
    }
  };
  std::ifstream in(peerPath);
  if (!in) throw std::runtime_error(peerPath + ": cannot open file");
  std::map<std::string, double> peerShare;               // condition: K-alpha + K-beta, per cent of photons
  std::vector<std::pair<double, LineShareRow>> photons;  // by kV
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#   ", 0) == 0 && line.find(": mean energy") != std::string::npos) {
      const std::string name = Split(line.substr(4), ':').at(0);
      const size_t alpha = line.find("K-alpha "), beta = line.find("K-beta ");
      if (alpha == std::string::npos || beta == std::string::npos) continue;
      peerShare[name] = Number(Split(line.substr(alpha + 8), ' ').at(0), peerPath) +
                        Number(Split(line.substr(beta + 7), ' ').at(0), peerPath);
      continue;
    }
    if (line.empty() || line[0] == '#' || line.rfind("condition", 0) == 0) continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 12) throw std::runtime_error(peerPath + ": a row without 12 fields: " + line);
    const auto known = peerShare.find(f[0]);
    if (known == peerShare.end() || known->second == 0) continue;
    LineShareRow row;
    row.conditions = f[0] + ": " + f[1] + " kV, " + Degrees(Number(f[2], peerPath)) + ", " + f[3] + " + " +
                     f[4] + " mm Al, " + f[5] + " mm Cu";
    row.peer = known->second;
    shares({Number(f[1], peerPath), Number(f[2], peerPath), Number(f[3], peerPath), Number(f[4], peerPath),
            Number(f[5], peerPath)},
           row, true);
    photons.push_back({Number(f[1], peerPath), row});
    peerShare.erase(known);  // one row per condition
  }
  std::sort(photons.begin(), photons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<LineShareRow> photonRows, kermaRows;
  for (const auto& p : photons) photonRows.push_back(p.second);
  for (double kv : kLineShareKvs) {
    LineShareRow row;
    row.conditions = FormatShortest(kv) + " kV, 16°, 2.5 mm Al";
    shares({kv, 16, 2.5, 0, 0}, row, false);
    kermaRows.push_back(row);
  }
  return LineShareSection(photonRows, kermaRows);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == std::string("--models")) {  // the columns' models, for scripts/validation.sh
    for (int m = 0; m < kModelCount; ++m) std::cout << ModelNameAt(m) << '\n';
    return 0;
  }
  if (argc != 9) {
    std::cerr << "usage: orvane-validation-page PEER.tsv FOLDER PEER-OUTPUT.tsv MUs-OV.dat MEASURED.tsv "
                 "PEER-RQR.tsv PEER-HEEL.tsv PLOT.svg\n";
    return 2;
  }
  try {
    const MeasuredInputs measured{argv[4], argv[5], argv[6], argv[7]};
    std::cout << ValidationPage(ReadConditions(argv[1], argv[2])) << OutputPart(argv[3], argv[2], argv[8])
              << LineSharePart(argv[1], argv[4]) << MeasuredBeamsSection(measured);
  } catch (const std::exception& error) {
    std::cerr << "orvane-validation-page: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
