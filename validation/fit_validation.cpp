// orvane-fit-validation TABLE PTB.tsv PEER-HEEL.tsv: the validation page's section on fitting the tube,
// with each emission model, in Markdown on standard output. PTB's RQR beams (a 20° tube, 2.5 mm Al plus a 1
// mm Be window and 1 m of air) are fitted as a physicist would: their measured HVL1s, one at a time and all
// together, give the effective inherent filtration, set beside the tube's known 2.5 mm Al plus the aluminium
// equivalent of its window and air. The peer's heel profiles (2.5 mm Al, 12° and 16°, 80 and 120 kV)
// are fitted back to their angle, over the whole field and without its outer 5 cm.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "number_text.h"
#include "tube_fit.h"

namespace {

using namespace orvane;

// Splits on tabs with getline: two tabs in a row give an empty field between them, but a tab at
// the very end of a line adds no empty last field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// An empty optional from ParseNumber becomes a runtime_error that quotes the text. main catches
// it, prints it and exits with status 1.
double Number(const std::string& text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v) throw std::runtime_error("not a number: \"" + text + "\"");
  return *v;
}

// The data rows of a tab-separated table, by the names of its header row.
std::vector<std::map<std::string, std::string>> Rows(const std::string& path) {
  // Skips empty lines and lines that start with '#'. The first line left is the header. Every
  // later line must have just as many fields, or the read stops with an error. Cells are keyed by
  // their header name, so if two header names are the same, the later column overwrites the
  // earlier one in the map.
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open file");
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    if (header.empty()) {
      header = f;
      continue;
    }
    if (f.size() != header.size()) throw std::runtime_error(path + ": a row of another width: " + line);
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < f.size(); ++i) row[header[i]] = f[i];
    rows.push_back(row);
  }
  return rows;
}

// Signed puts "+" only before zero and positive values, so 0.05 with "0.00" reads "+0.05". A
// negative value is written as FormatPattern writes it.
std::string F(double v, const char* pattern) { return FormatPattern(v, pattern); }
std::string Signed(double v, const char* pattern) {
  std::string text = v >= 0 ? "+" : "";
  return text.append(FormatPattern(v, pattern));
}

// Every table, sentence and EachModel list walks the models in this order.
constexpr const auto& kModels = physics::kAllEmissionModels;

std::string Name(EmissionModel model) { return "`" + std::string(physics::ModelName(model)) + "`"; }

// Figures the closing paragraph quotes for one model, gathered as the tables are made.
struct Figures {
  // Each low starts high and each high starts low, so the first value a fit reports replaces both.
  double aloneLow = 1e9, aloneHigh = -1e9;  // filtration fitted to one HVL alone, mm Al
  std::string aloneLowBeam, aloneHighBeam;
  double aloneUncertainty = 0;                 // of the last single fit, mm Al
  double firstResidual = 0, lastResidual = 0;  // all together, lowest and highest kV, mm Al
  double largestResidual = 0;                  // all together, the largest in size, mm Al
  double firstKv = 0, lastKv = 0;
  double wholeRmsLow = 1e9, wholeRmsHigh = 0, innerRmsLow = 1e9, innerRmsHigh = 0;
  double twelveLow = 1e9, twelveHigh = -1e9;  // angles fitted over the whole field to the 12° profiles
  int atLimit = 0, profiles = 0;
};
// Shared by the whole run. AloneRows, AllTogether and HeelCells fill it, and LimitsPart only reads
// it, so LimitsPart must run after RqrPart and HeelPart, as main calls them. operator[] creates a
// zeroed Figures the first time a model is named.
std::map<EmissionModel, Figures> figures;

struct Beam {
  std::string name;
  double kv, hvlMm, knownMm;  // known: the tube's aluminium plus its window and air as aluminium
};

// The beams fitted one at a time: a row per model and beam.
std::string AloneRows(const ConditionTables& tables, const std::vector<Beam>& beams, EmissionModel model) {
  // The typed conditions hold the tube's 20° and 2.5 mm Al with this model. Each beam is fitted
  // with its own single HVL, which the page calls the exact solution.
  Figures& f = figures[model];
  const FieldConditions typed{0, 20, 2.5, 0, 0, model};
  std::string text;
  for (const Beam& b : beams) {
    QaMeasurements one;
    one.hvls = {{b.kv, b.hvlMm, 0}};
    std::string fitted = "no fit", difference = "";
    // A FitError still prints the row, with "refused: …" and an empty difference, and leaves the
    // figures alone. Any other exception ends the run through main.
    try {
      const TubeFit fit = FitTube(tables, one, typed);
      fitted = F(fit.inherentMm, "0.00") + " ± " + F(fit.inherentUncertaintyMm, "0.00");
      // The comma operator updates the value and its beam's name in one statement. Because the
      // comparison is strict, the first beam is kept on a tie.
      if (fit.inherentMm < f.aloneLow) f.aloneLow = fit.inherentMm, f.aloneLowBeam = b.name;
      if (fit.inherentMm > f.aloneHigh) f.aloneHigh = fit.inherentMm, f.aloneHighBeam = b.name;
      // Only the last successful beam's uncertainty is kept. LimitsPart quotes the default model's
      // as "about".
      f.aloneUncertainty = fit.inherentUncertaintyMm;
      difference = Signed(fit.inherentMm - b.knownMm, "0.00");
    } catch (const FitError& e) {
      fitted = std::string("refused: ") + e.what();
    }
    text += "| " + Name(model) + " | " + b.name + " | " + FormatShortest(b.kv) + " | " + F(b.hvlMm, "0.00") +
            " | " + fitted + " | " + F(b.knownMm, "0.00") + " | " + difference + " |\n";
  }
  return text;
}

// All the beams together with one model: the sentence with its result and the residuals' rows.
struct Together {
  std::string sentence, rows;
};
// One weighted fit over every beam. A FitError is not caught here, so it ends the run through main
// with status 1.
Together AllTogether(const ConditionTables& tables, const std::vector<Beam>& beams, EmissionModel model) {
  Figures& f = figures[model];
  QaMeasurements all;
  for (const Beam& b : beams) all.hvls.push_back({b.kv, b.hvlMm, 0});
  const TubeFit fit = FitTube(tables, all, {0, 20, 2.5, 0, 0, model});
  Together t;
  // The residual over its uncertainty gives the last column in σ. The largest absolute residual is
  // kept for LimitsPart.
  for (const HvlFitRow& r : fit.hvls) {
    f.largestResidual = std::max(f.largestResidual, std::abs(r.residualMm));
    t.rows += "| " + Name(model) + " | " + FormatShortest(r.kv) + " | " + F(r.measuredMm, "0.00") + " | " +
              F(r.modelMm, "0.000") + " | " + Signed(r.residualMm, "0.000") + " | " +
              Signed(r.residualMm / r.uncertaintyMm, "0.0") + " |\n";
  }
  // Needs at least one fitted row. The first and last rows are taken as the lowest and highest kV,
  // so the fit's rows are expected in rising kV.
  f.firstKv = fit.hvls.front().kv;
  f.firstResidual = fit.hvls.front().residualMm;
  f.lastKv = fit.hvls.back().kv;
  f.lastResidual = fit.hvls.back().residualMm;
  // For example "with `tucker` **2.62 ± 0.05 mm Al** (χ² per degree of freedom 1.3)". The
  // sentences of all models are joined by ", " in RqrPart.
  t.sentence = "with " + Name(model) + " **" + F(fit.inherentMm, "0.00") + " ± " +
               F(fit.inherentUncertaintyMm, "0.00") + " mm Al** (χ² per degree of freedom " +
               F(fit.hvlAgreement.Reduced(), "0.0") + ")";
  return t;
}

// Keeps only beams whose name starts with "IEC_RQR", and substr(4) cuts the first four characters,
// so "IEC_RQR2" becomes "RQR2". The known filtration adds al_mm and be_air_as_al_mm, for example
// 2.5 + 0.1 = 2.6 mm.
std::string RqrPart(const ConditionTables& tables, const std::string& ptbPath) {
  std::vector<Beam> beams;
  for (const auto& r : Rows(ptbPath))
    if (r.at("beam").rfind("IEC_RQR", 0) == 0)
      beams.push_back({r.at("beam").substr(4), Number(r.at("kv")), Number(r.at("hvl1_mm_al")),
                       Number(r.at("al_mm")) + Number(r.at("be_air_as_al_mm"))});
  std::string text =
      "### PTB's RQR beams: the effective inherent filtration from measured HVL1s\n\n"
      "PTB's RQR beams come from one 20° tungsten tube with 2.5 mm Al, a 1 mm Be window and 1 m of air "
      "(`data/measured-beams-ptb.tsv`); the window and the air are worth about 0.1 mm Al, so the tube's "
      "known filtration is about 2.6 mm Al. Each HVL1 is fitted alone (one measurement: the exact "
      "solution), then all of them together, weighted by the 3 % a physicist's HVL carries, with the "
      "angle held at 20° as typed (it is never fitted to HVLs), with each emission model: `tucker` "
      "(Tucker's published model) and `nist` (the Seltzer-Berger cross-section of tungsten). Where the "
      "residuals scatter more than the 3 % (χ² per degree of freedom above 1), the uncertainty is "
      "multiplied by the Birge ratio √(χ²/ν), as Orvane's fit always does.\n\n"
      "| model | beam | kV | measured HVL1 (mm Al) | fitted alone (mm Al) | known (mm Al) | fitted - known "
      "(mm Al) |\n"
      "|---|---|---:|---:|---:|---:|---:|\n";
  // All the per-beam rows of every model come first, in one table. Then the joint fits, whose
  // residual rows are gathered for a second table after the summary sentence.
  for (EmissionModel model : kModels) text += AloneRows(tables, beams, model);
  std::string sentences, rows;
  for (EmissionModel model : kModels) {
    const Together t = AllTogether(tables, beams, model);
    sentences += (sentences.empty() ? "" : ", ") + t.sentence;
    rows += t.rows;
  }
  return text + "\nAll " + std::to_string(beams.size()) + " together: effective inherent filtration " +
         sentences +
         "; the residuals (measured - model):\n\n"
         "| model | kV | measured | model | residual (mm Al) | residual / σ |\n"
         "|---|---:|---:|---:|---:|---:|\n" +
         rows + "\n";
}

struct Profile {
  std::string model;
  double angle, kv;
  std::vector<HeelPoint> points;
};

// One peer profile fitted with `model`: the row's cells after its name, over the whole field and
// without its outer 5 cm.
std::string HeelCells(const ConditionTables& tables, const Profile& p, EmissionModel model) {
  // Two passes, with limits of 15 cm and then 10 cm. Each keeps the points with |x| ≤ limit, so a
  // point at −12 cm enters only the first fit. Every fit starts from 16° typed at 2.5 mm Al.
  Figures& f = figures[model];
  std::string row;
  for (double limit : {15.0, 10.0}) {
    QaMeasurements m;
    HeelProfile heel{p.kv, 100, kDefaultHeelUncertaintyPercent, true, {}};
    for (const HeelPoint& point : p.points)
      if (std::abs(point.positionCm) <= limit) heel.points.push_back(point);
    m.heel = heel;
    const TubeFit fit = FitTube(tables, m, {0, 16, 2.5, 0, 0, model});
    double squares = 0;
    for (const HeelFitRow& r : fit.heel) squares += r.residual * r.residual;
    // The rms of the residuals per point. For example, residuals of 0.01 and −0.03 give √((0.0001
    // + 0.0009) / 2) ≈ 0.022.
    const double rms = std::sqrt(squares / fit.heel.size());
    // The test limit > 10 tells the whole-field pass (15) from the inner one (10). The references
    // choose which pair of figures this pass widens.
    double& low = limit > 10 ? f.wholeRmsLow : f.innerRmsLow;
    double& high = limit > 10 ? f.wholeRmsHigh : f.innerRmsHigh;
    low = std::min(low, rms);
    high = std::max(high, rms);
    // Only whole-field fits of the 12° profiles feed the angle range that LimitsPart quotes. The
    // exact comparison with 12 holds because the angle is parsed from the table's text.
    if (limit > 10 && p.angle == 12) {
      f.twelveLow = std::min(f.twelveLow, fit.angleDegrees);
      f.twelveHigh = std::max(f.twelveHigh, fit.angleDegrees);
    }
    // atLimit adds the bool as 0 or 1. profiles counts fits, two for each profile, so the closing
    // "N of the M fits" counts both ranges.
    f.atLimit += fit.angleAtLimit;
    ++f.profiles;
    // Each pass appends two cells, for example " 14.2 ± 0.8° | 0.021 |". The caller writes the "|"
    // that opens the first one.
    row.append(" ")
        .append(F(fit.angleDegrees, "0.0"))
        .append(" ± ")
        .append(F(fit.angleUncertaintyDegrees, "0.0"));
    row.append("°").append(fit.angleAtLimit ? " (at the limit)" : "").append(" | ").append(F(rms, "0.000"));
    row.append(" |");
  }
  return row;
}

// Rows with the same model, angle and kV text make one profile, and their points are kept in file
// order. The map sorts its keys, so the vector order is what keeps the profiles in the order they
// first appear in the table.
std::string HeelPart(const ConditionTables& tables, const std::string& heelPath) {
  std::map<std::string, Profile> profiles;  // in the table's order of model, angle, kV
  std::vector<std::string> order;
  for (const auto& r : Rows(heelPath)) {
    const std::string key = r.at("model") + " " + r.at("anode_angle_deg") + " " + r.at("kv");
    if (!profiles.count(key)) {
      profiles[key] = {r.at("model"), Number(r.at("anode_angle_deg")), Number(r.at("kv")), {}};
      order.push_back(key);
    }
    profiles[key].points.push_back({Number(r.at("x_cm_toward_anode")), Number(r.at("kerma_rel_to_centre"))});
  }
  std::string text =
      "### The peer's heel profiles fitted back to their angle\n\n"
      "SpekPy 2.5.3's relative air kerma along the anode-cathode axis at 100 cm "
      "(`data/peer-spekpy-2.5.3-heel.tsv`, 2.5 mm Al, no air) taken as a measured profile with 2 % per "
      "point, fitted with each emission model from 16° typed at the known 2.5 mm Al: over the whole field "
      "(-15 to +15 cm) and without its outer 5 cm on either side. rms: the root mean square of the "
      "residuals; where they exceed the 2 %, the angle's uncertainty is multiplied by the Birge ratio."
      "\n\n"
      "| model | peer model | kV | peer's angle | fitted, -15..+15 cm | rms | fitted, -10..+10 cm | rms |\n"
      "|---|---|---:|---:|---:|---:|---:|---:|\n";
  // For each model, every profile in turn, so all of one model's rows come before the next
  // model's.
  for (EmissionModel model : kModels)
    for (const std::string& key : order) {
      const Profile& p = profiles[key];
      text += "| " + Name(model) + " | " + p.model + " | " + FormatShortest(p.kv) + " | " +
              FormatShortest(p.angle) + "° |" + HeelCells(tables, p, model) + "\n";
    }
  return text + "\n";
}

// "2.62 mm Al (RQR2) to 3.02 mm Al (RQR8) with `tucker`" and the like, for each model.
template <typename Part>
std::string EachModel(const Part& part) {
  std::string text;
  for (EmissionModel model : kModels)
    text += (text.empty() ? "" : ", ") + part(figures[model]) + " with " + Name(model);
  return text;
}

// Builds the closing bullets only from figures, so all fitting must be done before it is called.
std::string LimitsPart() {
  return "### Where a fit cannot be trusted\n\n"
         "- **One HVL at one kV.** The filtration fitted to it takes up every error of the model's spectrum "
         "at that voltage: fitted to one beam of one tube at a time it runs from " +
         EachModel([](const Figures& f) {
           return F(f.aloneLow, "0.00") + " mm Al (" + f.aloneLowBeam + ") to " + F(f.aloneHigh, "0.00") +
                  " mm Al (" + f.aloneHighBeam + ")";
         }) +
         ", while the uncertainty shown (about ±" +
         F(figures[physics::kDefaultEmissionModel].aloneUncertainty, "0.00") +
         " mm) counts only the measurement's 3 %. Measure at several voltages and read the residuals: a "
         "trend across kV belongs to the model, not to the tube (here the residuals run " +
         EachModel([](const Figures& f) {
           return "from " + Signed(f.firstResidual, "0.00") + " mm at " + FormatShortest(f.firstKv) +
                  " kV to " + Signed(f.lastResidual, "0.00") + " mm at " + FormatShortest(f.lastKv) +
                  " kV (none larger than " + F(f.largestResidual, "0.00") + " mm)";
         }) +
         "), and the fitted filtration is then an effective one for that model, not the tube's "
         "aluminium; a filtration fitted with one model does not carry to the other.\n"
         "- **A heel the model cannot follow at the field's edge.** Where a model's heel is stronger than "
         "the measured one, the more so toward the edges, the angle fitted to it is larger than the true "
         "one: for the 12° profiles over the whole field " +
         EachModel(
             [](const Figures& f) { return F(f.twelveLow, "0.0") + " to " + F(f.twelveHigh, "0.0") + "°"; }) +
         ". An rms residual above the measurement's 2 % per point (here " + EachModel([](const Figures& f) {
           return F(f.wholeRmsLow, "0.000") + " to " + F(f.wholeRmsHigh, "0.000");
         }) +
         ", over the whole field) says that the model does not follow the profile; without the outer 5 cm "
         "it falls to " +
         EachModel([](const Figures& f) {
           return F(f.innerRmsLow, "0.000") + " to " + F(f.innerRmsHigh, "0.000");
         }) +
         ", but the angle moves and its uncertainty grows. " + EachModel([](const Figures& f) {
           return std::to_string(f.atLimit) + " of the " + std::to_string(f.profiles) + " fits";
         }) +
         " end at the model's 20° limit (\"at the limit\"): there the profile lies beyond anything the model "
         "can give, and the angle is no measurement of the anode.\n"
         "- **An angle from HVLs.** It is never fitted: an angle fitted to the HVLs would absorb the model's "
         "spectral errors and then give a heel far from the tube's. Without a heel profile the typed angle "
         "stays.\n\n";
}

}  // namespace

// Needs exactly three file arguments. Otherwise it prints usage and returns 2; any exception while
// building the page returns 1.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: orvane-fit-validation MUs-OV.dat PTB.tsv PEER-HEEL.tsv\n";
    return 2;
  }
  try {
    auto tables = std::make_unique<ConditionTables>();
    ReadConditionTables(*tables, argv[1]);
    // The sections go to standard output in this order. LimitsPart must come last because it reads
    // what the two parts before it gathered.
    std::cout << "## Fitting the tube to measurements\n\n" << RqrPart(*tables, argv[2]);
    std::cout << HeelPart(*tables, argv[3]);
    std::cout << LimitsPart();
  } catch (const std::exception& error) {
    std::cerr << "orvane-fit-validation: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
