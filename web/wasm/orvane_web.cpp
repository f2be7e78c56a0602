// The page's calculation module: the engine's field, a point's spectrum, the beam-axis figures, the
// output from one measurement and the CSV texts, for conditions typed into the page's boxes, with the
// model's own refusals in the page's language. Everything here calls the core; the page only shows.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "beam_axis_summary.h"
#include "beam_quality.h"
#include "bins.h"
#include "condition_texts.h"
#include "default_conditions.h"
#include "field_from_inputs.h"
#include "field_result.h"
#include "field_scale.h"
#include "language.h"
#include "loaded_run.h"
#include "model_choice.h"
#include "number_text.h"
#include "orvane_version.h"
#include "output_limits.h"
#include "result_export.h"
#include "run_parameters.h"
#include "tube_calibration.h"
#include "tube_output.h"
#include "whole_field.h"

namespace orvane {
namespace {

using emscripten::val;

// The table ships inside the module's file system.
constexpr const char* kTablePath = "/orvane/MUs-OV.dat";
// Where the CSV texts are written from: a working folder in the module's memory, so that the page's
// CSV is the one the export program writes from the same files.
constexpr const char* kRunFolder = "/run";

const ConditionTables& Tables() {
  static const std::unique_ptr<ConditionTables> tables = [] {
    auto t = std::make_unique<ConditionTables>();
    ReadConditionTables(*t, kTablePath);
    return t;
  }();
  return *tables;
}

// The page's boxes, as its refusals name them.
constexpr ConditionNames kPageNames = {{
    {"", ""},
    {"管電圧（kV）", "Tube voltage (kV)"},
    {"固有ろ過（mm Al）", "Inherent filtration (mm Al)"},
    {"付加アルミニウム（mm）", "Added aluminium (mm)"},
    {"付加銅（mm）", "Added copper (mm)"},
    {"ターゲット角度（度）", "Target angle (degrees)"},
}};

constexpr Bilingual kClamped{"{1} の {2} は範囲 {3}〜{4} の外なので、{5} を使います。",
                             "{1}: {2} lies outside {3} to {4}, so {5} is used."};
constexpr Bilingual kLinkDefault{"リンクの {1} の「{2}」は使えないので、既定の {3} を使います。",
                                 "The link's {1} \"{2}\" cannot be used, so the default {3} is used."};
constexpr Bilingual kUnknownModel{"スペクトルモデル「{1}」はありません。",
                                  "There is no spectrum model \"{1}\"."};

void UseLanguage(const std::string& code) {
  SetLanguage(code == "ja" ? Language::Japanese : Language::English);
}

val Strings(const std::vector<std::string>& texts) {
  val array = val::array();
  for (const std::string& t : texts) array.call<void>("push", t);
  return array;
}

template <typename Values>
val Float64(const Values& values, size_t first, size_t count) {
  return val::global("Float64Array").new_(emscripten::typed_memory_view(count, values.data() + first));
}

// The five boxes' texts and the model's name as the page (or a link) gives them.
struct Typed {
  std::string kv, angle, inherent, al, cu, model;
};

// The conditions the boxes make, as the desktop's conditions form reads them: a thickness must be one
// number of mm, 0 or more (else the boxes' refusal, naming the box); a voltage or angle outside its
// range is brought to the nearer end, which `notices` says. From a link, a value that cannot be used is
// replaced by the default and said so instead of refused.
FieldConditions ConditionsOf(const Typed& typed, bool fromLink, std::vector<std::string>& notices) {
  Typed t = typed;
  if (fromLink) {
    const auto fallBack = [&](std::string& text, const char* name, const char* defaultText, bool thickness) {
      const std::optional<double> value = ReadWholeNumber(text);
      bool usable = value && std::isfinite(*value);
      if (usable && thickness) {
        try {
          ThicknessMm(text, "");
        } catch (const ConditionError&) {
          usable = false;
        }
      }
      if (!usable) {
        notices.push_back(Text(kLinkDefault, {name, text, defaultText}));
        text = defaultText;
      }
    };
    fallBack(t.kv, "kv", kDefaultVoltageText, false);
    fallBack(t.angle, "angle", kDefaultAngleText, false);
    fallBack(t.inherent, "inh", kDefaultInherentText, true);
    fallBack(t.al, "al", kDefaultAddedAlText, true);
    fallBack(t.cu, "cu", kDefaultAddedCuText, true);
    if (!physics::ModelNamed(t.model)) {
      const std::string defaultModel(physics::ModelName(physics::kDefaultEmissionModel));
      notices.push_back(Text(kLinkDefault, {"model", t.model, defaultModel}));
      t.model = defaultModel;
    }
  }
  const std::optional<EmissionModel> model = physics::ModelNamed(t.model);
  if (!model) throw ConditionError(Text(kUnknownModel, {t.model}));
  ConditionTexts boxes(t.kv, t.angle, t.inherent, t.al, t.cu);
  boxes.NameBy(kPageNames);
  const FieldConditions c = ReadTypedConditions(boxes, *model);
  const std::pair<int, double> clamped[] = {{kVoltageBox, c.kv}, {kAngleBox, c.angleDegrees}};
  for (const auto& [box, used] : clamped) {
    const double read = ReadLeadingNumber(boxes.Text(box));
    if (read != used) {
      const BoxRange range = BoxRangeOf(box);
      notices.push_back(
          Text(kClamped, {Text(kPageNames[box]), FormatShortest(read), FormatShortest(range.low),
                          FormatShortest(range.high), FormatShortest(used)}));
    }
  }
  return c;
}

val ConditionsValue(const FieldConditions& c) {
  val v = val::object();
  v.set("kv", c.kv);
  v.set("angle", c.angleDegrees);
  v.set("inh", c.inherentMm);
  v.set("al", c.addedAlMm);
  v.set("cu", c.addedCuMm);
  v.set("model", std::string(physics::ModelName(c.model)));
  v.set("kvText", FormatShortest(c.kv));
  v.set("angleText", FormatShortest(c.angleDegrees));
  return v;
}

// A refusal as the page shows it: the reason alone, nothing was computed.
val Refused(const std::exception& e, const std::vector<std::string>& notices) {
  val v = val::object();
  v.set("refused", RefusalReason(e));
  v.set("notices", Strings(notices));
  return v;
}

Typed TypedOf(const val& t) {
  return {t["kv"].as<std::string>(), t["angle"].as<std::string>(), t["inh"].as<std::string>(),
          t["al"].as<std::string>(), t["cu"].as<std::string>(),    t["model"].as<std::string>()};
}

// The field over the whole 30 x 30 cm ([y][x], y and x from -150 to 150 mm by 2 mm), the beam-axis
// spectrum and the beam-axis figures for the typed conditions.
val Field(const val& typed, bool fromLink, const std::string& language) {
  UseLanguage(language);
  std::vector<std::string> notices;
  try {
    const FieldConditions c = ConditionsOf(TypedOf(typed), fromLink, notices);
    const ConditionTables& tables = Tables();
    WholeField whole = ComputeWholeField(tables, c, &kPageNames);
    const BeamQualityRow row = BeamQualityAt(tables.engine, tables.model, whole.conditions);
    val v = val::object();
    v.set("conditions", ConditionsValue(whole.conditions));
    v.set("notices", Strings(notices));
    const char* names[kWholeQuantities] = {"photonFluence", "energyFluence", "airKerma", "hvlRelative",
                                           "hvlMm"};
    val grids = val::object();
    for (int q = 0; q < kWholeQuantities; ++q)
      grids.set(names[q], val::global("Float64Array")
                              .new_(emscripten::typed_memory_view(kWholePoints, whole.grids[q].get())));
    v.set("grids", grids);
    v.set("columns", kGridX);
    v.set("rows", kWholeRows);
    v.set("axisSpectrum", Float64(whole.axis.relative, 1, kBins));
    val figures = val::object();
    figures.set("hvl1Mm", row.hvl1Mm);
    figures.set("hvl2Mm", row.hvl2Mm);
    figures.set("homogeneity", row.Homogeneity());
    figures.set("meanEnergyKeV", row.meanEnergyKeV);
    figures.set("heelRatio", row.AnodeOverCathode());
    figures.set("airKermaSum", row.airKermaSum);
    v.set("figures", figures);
    return v;
  } catch (const std::exception& e) {
    return Refused(e, notices);
  }
}

// The spectrum at (xMm, yMm) relative to the beam-axis peak, bins 1..300.
val Spectrum(const val& typed, double xMm, double yMm, const std::string& language) {
  UseLanguage(language);
  std::vector<std::string> notices;
  try {
    const FieldConditions c = ConditionsOf(TypedOf(typed), false, notices);
    const PointSpectrumAt point = PointSpectrumFor(Tables(), c, xMm, yMm, &kPageNames);
    val v = val::object();
    v.set("relative", Float64(point.relative, 1, kBins));
    return v;
  } catch (const std::exception& e) {
    return Refused(e, notices);
  }
}

// The run as a working folder holds it after the desktop's calculation, read back as the export
// program reads it.
std::unique_ptr<LoadedRun> RunAsExported(const FieldConditions& c) {
  const ConditionTables& tables = Tables();
  const PreparedConditions p = PrepareConditions(tables, c, &kPageNames);
  auto result = std::make_unique<FieldResult>();
  float axisHvlCm = 0;
  ComputeFieldFromInputs(tables.engine, p.inputs.axis, p.inputs.params, axisHvlCm, *result, {}, c.model);
  namespace fs = std::filesystem;
  fs::create_directories(kRunFolder);
  const fs::path folder(kRunFolder);
  WriteRunParameters((folder / kRunParametersFile).string(), RunParametersFor(p.used));
  WriteModelChoice((folder / kModelChoiceFile).string(), c.model);
  WriteBeamAxisSummary((folder / kBeamAxisSummaryFile).string(), p.inputs.axis.relative, p.inputs.axis.peak,
                       axisHvlCm);
  WriteFieldResult((folder / kFieldResultFile).string(), *result);
  auto run = std::make_unique<LoadedRun>();
  ReadRun(*run, kRunFolder, Advice::Commands);
  return run;
}

// The field CSV (what orvane-export --field writes for the same conditions) and the spectrum CSV of
// the beam axis and, when given, one point.
val Csv(const val& typed, const val& point, const std::string& language) {
  UseLanguage(language);
  std::vector<std::string> notices;
  try {
    const FieldConditions c = ConditionsOf(TypedOf(typed), false, notices);
    const std::unique_ptr<LoadedRun> run = RunAsExported(c);
    std::vector<PointSpectrum> points{{0, 0, run->conditions, {}}};
    points[0].relative = run->axis.relative;
    if (!point.isNull() && !point.isUndefined()) {
      const double xMm = point["x"].as<double>(), yMm = point["y"].as<double>();
      const PointSpectrumAt at = PointSpectrumFor(Tables(), c, xMm, yMm, &kPageNames);
      points.push_back({xMm, std::abs(yMm), run->conditions, at.relative});
    }
    val v = val::object();
    v.set("field", FieldCsv(*run));
    v.set("spectrum", SpectraCsv(*run, points));
    v.set("slug", ConditionsSlug(run->conditions));
    return v;
  } catch (const std::exception& e) {
    return Refused(e, notices);
  }
}

// The beam-quality table across every voltage of the range for the typed angle, filtration and model:
// the columns as arrays and the CSV orvane-series writes for them (no calibration).
val Series(const val& typed, const std::string& language) {
  UseLanguage(language);
  std::vector<std::string> notices;
  try {
    FieldConditions c = ConditionsOf(TypedOf(typed), false, notices);
    c = UsedConditions(c, &kPageNames);
    std::vector<double> kvs;
    for (double kv = kVoltageRangeKv.low; kv <= kVoltageRangeKv.high; ++kv) kvs.push_back(kv);
    const ConditionTables& tables = Tables();
    const std::vector<BeamQualityRow> rows = BeamQualitySeries(tables.engine, tables.model, c, kvs);
    std::vector<double> columns[6];
    for (const BeamQualityRow& row : rows) {
      const double values[6] = {
          row.kv, row.hvl1Mm, row.hvl2Mm, row.Homogeneity(), row.meanEnergyKeV, row.AnodeOverCathode()};
      for (int k = 0; k < 6; ++k) columns[k].push_back(values[k]);
    }
    val v = val::object();
    const char* names[6] = {"kv", "hvl1Mm", "hvl2Mm", "homogeneity", "meanEnergyKeV", "heelRatio"};
    for (int k = 0; k < 6; ++k) v.set(names[k], Float64(columns[k], 0, columns[k].size()));
    v.set("csv", BeamQualityCsv(rows, c, SeriesCalibration{}));
    return v;
  } catch (const std::exception& e) {
    return Refused(e, notices);
  }
}

// The beam-axis output for the typed conditions from one output measured at `kv` and `distanceCm` with
// the typed angle and filtration, in µGy/mAs at 100 cm; the same checks and warnings as the desktop.
// Given the field's relative air kerma (any array of numbers, or null), also the air kerma per mAs at
// each of its points.
val Output(const val& typed, double measuredKv, double outputUGyPerMas, double distanceCm,
           const val& relativeAirKerma, const std::string& language) {
  UseLanguage(language);
  std::vector<std::string> notices;
  try {
    const FieldConditions c = ConditionsOf(TypedOf(typed), false, notices);
    const ConditionTables& tables = Tables();
    const FieldConditions used = UsedConditions(c, &kPageNames);
    FieldConditions at = used;
    at.kv = measuredKv;
    const TubeCalibration calibration = CalibrationAt(at, outputUGyPerMas, distanceCm);
    val v = val::object();
    if (const std::string problem = CalibrationProblem(calibration); !problem.empty()) {
      v.set("refused", problem);
      return v;
    }
    const double factor = CalibrationFactor(calibration, tables.model, c.model);
    const double output = OutputOfSum(factor, BeamAxisFigures(tables.model, used).airKermaSum);
    v.set("outputUGyPerMas", output);
    if (!relativeAirKerma.isNull() && !relativeAirKerma.isUndefined()) {
      std::vector<double> kerma = emscripten::convertJSArrayToNumberVector<double>(relativeAirKerma);
      for (double& k : kerma) k = PointOutput(output, k);
      v.set("airKermaUGyPerMas", Float64(kerma, 0, kerma.size()));
    }
    v.set("warning", OutputWarning(outputUGyPerMas, distanceCm));
    v.set("label", CalibrationLabel(calibration));
    return v;
  } catch (const std::exception& e) {
    return Refused(e, notices);
  }
}

// The map's picture: RGBA pixels of `values` ([y][x], y rising upwards) on the field's false-colour
// scale relative to `unit`, the top row first as a canvas takes it.
val Colours(const val& values, int columns, double unit) {
  const std::vector<double> v = emscripten::convertJSArrayToNumberVector<double>(values);
  const int rows = columns > 0 ? static_cast<int>(v.size()) / columns : 0;
  std::vector<unsigned char> rgba(static_cast<size_t>(rows) * columns * 4);
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < columns; ++x) {
      const int level = FieldScaleLevel(v[static_cast<size_t>(r) * columns + x] / unit);
      unsigned char* pixel = &rgba[(static_cast<size_t>(rows - 1 - r) * columns + x) * 4];
      pixel[0] = 255, pixel[1] = pixel[2] = static_cast<unsigned char>(level), pixel[3] = 255;
    }
  return val::global("Uint8ClampedArray").new_(emscripten::typed_memory_view(rgba.size(), rgba.data()));
}

// The level of the scale's colour at each of `count` steps from its low to its high end, for the bar.
val ScaleLevels(int count) {
  std::vector<double> levels(count);
  for (int i = 0; i < count; ++i)
    levels[i] =
        FieldScaleLevel(kFieldScaleLow + (kFieldScaleHigh - kFieldScaleLow) * i / std::max(count - 1, 1));
  return Float64(levels, 0, levels.size());
}

// What the page offers: the version, the models with their descriptions, the ranges and the defaults.
val About(const std::string& language) {
  UseLanguage(language);
  val v = val::object();
  v.set("version", std::string(kVersion));
  val models = val::array();
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) {
    val m = val::object();
    m.set("name", std::string(entry.name));
    m.set("description", ModelDescription(entry.model));
    models.call<void>("push", m);
  }
  v.set("models", models);
  val defaults = val::object();
  defaults.set("kv", std::string(kDefaultVoltageText));
  defaults.set("angle", std::string(kDefaultAngleText));
  defaults.set("inh", std::string(kDefaultInherentText));
  defaults.set("al", std::string(kDefaultAddedAlText));
  defaults.set("cu", std::string(kDefaultAddedCuText));
  defaults.set("model", std::string(physics::ModelName(physics::kDefaultEmissionModel)));
  v.set("defaults", defaults);
  val ranges = val::object();
  ranges.set("kvLow", kVoltageRangeKv.low);
  ranges.set("kvHigh", kVoltageRangeKv.high);
  ranges.set("angleLow", kAngleRangeDegrees.low);
  ranges.set("angleHigh", kAngleRangeDegrees.high);
  ranges.set("fieldHalfWidthMm", kFieldHalfWidthMm);
  ranges.set("scaleLow", kFieldScaleLow);
  ranges.set("scaleHigh", kFieldScaleHigh);
  ranges.set("referenceDistanceCm", kReferenceDistanceCm);
  v.set("ranges", ranges);
  v.set("energiesKeV", [] {
    std::vector<double> e(kBins);
    for (int i = 0; i < kBins; ++i) e[i] = BinEnergyKeV(i + 1);
    return Float64(e, 0, kBins);
  }());
  return v;
}

}  // namespace
}  // namespace orvane

EMSCRIPTEN_BINDINGS(orvane) {
  emscripten::function("about", &orvane::About);
  emscripten::function("field", &orvane::Field);
  emscripten::function("spectrum", &orvane::Spectrum);
  emscripten::function("csv", &orvane::Csv);
  emscripten::function("output", &orvane::Output);
  emscripten::function("series", &orvane::Series);
  emscripten::function("colours", &orvane::Colours);
  emscripten::function("scaleLevels", &orvane::ScaleLevels);
}
