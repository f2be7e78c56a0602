/*
 * Exposes the Python function `fit` and its read-only result class `Fit`. Measurements come either
 * as rows of numbers or from a working folder's QA measurement file. Both paths check the typed
 * tube first: finite values, the date's form, and the conditions the model accepts. The
 * measurements are then fitted by FitTube with the GIL released, and the TubeFit is copied into a
 * PyFit whose absent figures are None. Ctrl+C reaches the running fit through PythonStopRequested,
 * and DefineFit's callback supplies the attenuation tables afresh on every call.
 */
#include "fit_binding.h"

#include <pybind11/stl.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calibration_entry.h"
#include "emission_model.h"
#include "file_error.h"
#include "fit_report.h"
#include "keyword_arguments.h"
#include "language.h"
#include "model_choice.h"
#include "qa_measurements.h"
#include "spectrum_model.h"
#include "tube_fit.h"

namespace py = pybind11;

namespace orvane {
namespace {

// Plain holder filled once by Fit from a TubeFit. Each py::object field holds a Python float or
// None, so a script tests for a missing figure with `is None` rather than with a sentinel number.
struct PyFit {
  double inherent_mm = 0;
  py::object inherent_uncertainty_mm = py::none();  // None when typed, not fitted
  double angle = 0;
  py::object angle_uncertainty = py::none();
  bool angle_at_limit = false;
  // These three stay None unless the fit has an output part (fit.output), that is unless output
  // measurements were given.
  py::object output_scale = py::none(), output_scale_uncertainty = py::none(),
             output_spread_percent = py::none();
  // Lists of tuples, one tuple per fitted row, in the column order the docstrings of DefineFit
  // name.
  py::list hvl, heel, outputs;
  py::object reduced_chi_square = py::none();  // None without a degree of freedom
  int degrees_of_freedom = 0;
  // Copied from MeasurementsDisagree; when true, a UserWarning carrying `agreement` is also issued
  // before Fit returns.
  bool disagrees = false;
  std::string model, words, agreement, csv, report;
};

// Ctrl+C while the fit runs without the interpreter lock: Python's signal handlers are run between the
// fit's steps, and a KeyboardInterrupt they raise stops the fit.
bool PythonStopRequested() {
  // The fit calls this while Fit has released the GIL, so the GIL must be taken back before
  // touching the C API. PyErr_CheckSignals returns nonzero when a handler raised, and leaves that
  // exception set for Fit's FitInterrupted handler to pass on.
  py::gil_scoped_acquire acquire;
  return PyErr_CheckSignals() != 0;
}

// Each hvl or measured row needs two or three numbers, and the third is optional. The hvl row (80,
// 3.1) becomes added Al 0.0, and the measured row (80, 45.0) becomes distance 100 cm. Each heel
// row needs exactly two numbers.
QaMeasurements FromArguments(const std::vector<std::vector<double>>& hvl,
                             const std::vector<std::vector<double>>& measured,
                             const std::vector<std::vector<double>>& heel,
                             const std::optional<double>& heelKv, double heelDistanceCm, bool heelNormalised,
                             const std::string& date) {
  QaMeasurements m;
  m.date = date;
  // Raises ValueError naming the argument and its expected layout, so (80,) or (80, 3.1, 1, 2) is
  // refused before any row is indexed.
  auto sized = [](const std::vector<double>& row, const char* name, const char* layout) {
    if (row.size() < 2 || row.size() > 3)
      throw py::value_error(Text({"{1}: {2} の形が要ります", "{1}: expected {2}"}, {name, layout}));
  };
  for (const auto& row : hvl) {
    sized(row, "hvl", "(kv, hvl_mm[, added_al_mm])");
    m.hvls.push_back({row[0], row[1], row.size() == 3 ? row[2] : 0.0});
  }
  for (const auto& row : measured) {
    sized(row, "measured", "(kv, uGy_per_mAs[, distance_cm])");
    m.outputs.push_back({row[0], row[1], row.size() == 3 ? row[2] : 100.0});
  }
  // Without heel rows m.heel is left as QaMeasurements constructs it. heel_kv defaults to None, so
  // a heel profile without it is refused rather than given a voltage.
  if (!heel.empty()) {
    if (!heelKv)
      throw py::value_error(std::string(Text({"heel には heel_kv が要ります", "heel needs heel_kv"})));
    HeelProfile h;
    h.kv = *heelKv;
    h.distanceCm = heelDistanceCm;
    h.normalised = heelNormalised;
    for (const auto& row : heel) {
      if (row.size() != 2)
        throw py::value_error(std::string(Text({"heel: (position_cm, relative_air_kerma) の形が要ります",
                                                "heel: expected (position_cm, relative_air_kerma)"})));
      h.points.push_back({row[0], row[1]});
    }
    m.heel = h;
  }
  return m;
}

PyFit Fit(const ConditionTables& tables, std::vector<std::vector<double>> hvl,
          std::vector<std::vector<double>> measured, std::vector<std::vector<double>> heel,
          std::optional<double> heelKv, double heelDistanceCm, bool heelNormalised, double angle,
          double inherentMm, double alMm, double cuMm, const std::optional<std::string>& modelName,
          std::optional<std::string> folder, const std::string& date) {
  // An explicit name replaces the default; ModelNamed gives an empty optional for an unknown name,
  // and only then is *modelName read at the next line.
  std::optional<EmissionModel> model = physics::kDefaultEmissionModel;
  if (modelName) model = physics::ModelNamed(*modelName);
  if (!model) throw py::value_error(UnknownModelMessage("model", *modelName));
  // The typed tube refused as orvane-fit refuses it, naming the keywords.
  RefuseNonFinite({{"angle", angle},
                   {"inherent_mm", inherentMm},
                   {"al_mm", alMm},
                   {"cu_mm", cuMm},
                   {"heel_distance", heelDistanceCm}});
  // An empty date, the default, is accepted as no date.
  if (!date.empty() && !IsCalendarDate(date))
    Raise(PyExc_ValueError, Text({"date='{1}': 2026-12-12 のような日付（YYYY-MM-DD）にしてください",
                                  "date='{1}': expected a date written as 2026-12-12 (YYYY-MM-DD)"},
                                 {date}));
  // kv is left at 0 here; each measurement row carries its own voltage.
  const FieldConditions typed{0, angle, inherentMm, alMm, cuMm, *model};
  // Called only to have the typed tube refused; its result is not used. The refusal names keywords
  // through kKeywordNames, as the command line does.
  try {
    UsedConditions(typed, &kKeywordNames);
  } catch (const std::runtime_error& refused) {
    Raise(PyExc_ValueError, RefusalReason(refused));
  }
  QaMeasurements m;
  // A folder excludes measurement arguments: any non-empty hvl, measured or heel list with a
  // folder is a ValueError.
  if (folder) {
    if (!hvl.empty() || !measured.empty() || !heel.empty())
      throw py::value_error(std::string(
          Text({"folder と測定の引数は一緒に使えません", "give either folder or measurements, not both"})));
    CheckFolder(*folder, py::str(*folder));
    try {
      // Without an explicit model the folder's model choice file decides; a name given in Python
      // takes precedence over it.
      if (!modelName) model = ReadModelChoice((std::filesystem::path(*folder) / kModelChoiceFile).string());
      std::optional<QaMeasurements> read =
          ReadQaMeasurements((std::filesystem::path(*folder) / kQaMeasurementsFile).string());
      // An absent measurement file becomes FileNotFoundError with ENOENT and the file's full path
      // as its filename.
      if (!read)  // as orvane.load says of a missing result
        RaiseOsError(PyExc_FileNotFoundError, ENOENT,
                     Text({"{1} に {2} がありません", "{1} holds no {2}"}, {*folder, kQaMeasurementsFile}),
                     py::str((std::filesystem::path(*folder) / kQaMeasurementsFile).string()));
      m = *read;
    } catch (const FileError& e) {
      throw py::value_error(e.what());
    }
  } else {
    // The date argument is used only on this path; a folder's file keeps its own date, though the
    // argument was still checked above.
    m = FromArguments(hvl, measured, heel, heelKv, heelDistanceCm, heelNormalised, date);
  }
  // Raised when nothing usable remains, e.g. no folder and all three lists empty.
  if (!HasMeasurementsToFit(m))
    Raise(PyExc_ValueError, Text({"{1}: hvl、measured、heel か folder を指定してください",
                                  "{1}: give hvl, measured or heel, or a folder"},
                                 {Text(kNothingToFit)}));
  if (const std::string problem = MeasurementsProblem(m); !problem.empty()) throw py::value_error(problem);
  TubeFit fit;
  try {
    // The release ends with the try block, so the GIL is held again before either handler below
    // builds a Python exception.
    py::gil_scoped_release release;
    // Starts from the checked typed tube but takes the model, which may have come from the
    // folder's choice file.
    FieldConditions nominal = typed;
    nominal.model = *model;
    fit = FitTube(tables, m, nominal, PythonStopRequested);
  } catch (const FitInterrupted&) {
    if (PyErr_Occurred()) throw py::error_already_set();  // the handler's exception, KeyboardInterrupt
    throw;
  } catch (const std::runtime_error& e) {  // FitError, ModelError, the engine's refusals
    throw py::value_error(e.what());
  }
  PyFit r;
  r.inherent_mm = fit.inherentMm;
  // Uncertainties are filled only for fitted parameters; a typed inherent filtration or an
  // unfitted angle leaves None.
  if (fit.inherentFitted) r.inherent_uncertainty_mm = py::float_(fit.inherentUncertaintyMm);
  r.angle = fit.angleDegrees;
  if (fit.angleFitted) r.angle_uncertainty = py::float_(fit.angleUncertaintyDegrees);
  r.angle_at_limit = fit.angleAtLimit;
  if (fit.output) {
    r.output_scale = py::float_(fit.output->scale);
    r.output_scale_uncertainty = py::float_(fit.output->scaleUncertainty);
    r.output_spread_percent = py::float_(fit.output->spreadPercent);
    for (const OutputFitRow& o : fit.output->rows)
      r.outputs.append(
          py::make_tuple(o.kv, o.distanceCm, o.measuredUGyPerMas, o.modelUGyPerMas, o.residualUGyPerMas));
  }
  for (const HvlFitRow& h : fit.hvls)
    r.hvl.append(py::make_tuple(h.kv, h.measuredMm, h.modelMm, h.residualMm, h.totalFiltrationMm));
  for (const HeelFitRow& h : fit.heel)
    r.heel.append(py::make_tuple(h.positionCm, h.measured, h.model, h.residual));
  // reduced_chi_square stays None unless the overall degrees of freedom are positive, so zero or
  // fewer never reach Reduced().
  const Agreement overall = fit.Overall();
  if (overall.degreesOfFreedom > 0) r.reduced_chi_square = py::float_(overall.Reduced());
  r.degrees_of_freedom = overall.degreesOfFreedom;
  r.disagrees = MeasurementsDisagree(fit);
  r.agreement = FitAgreementWords(fit);
  // Under "warnings as errors" the warning is raised instead.
  if (r.disagrees && PyErr_WarnEx(PyExc_UserWarning, r.agreement.c_str(), 1) != 0)
    throw py::error_already_set();
  r.model = physics::ModelName(fit.nominal.model);
  r.words = FitInWords(fit);
  // The CSV and the report also take the measurements m, besides the fit.
  r.csv = FitCsv(fit, m);
  r.report = FitReportText(fit, m);
  return r;
}

}  // namespace

// Registers the class, then the function. `tables` is called on every fit, so the table read at
// import is looked up at call time. The doc strings are static because pybind11 keeps only their
// pointers.
void DefineFit(py::module_& m, std::function<std::shared_ptr<const ConditionTables>()> tables) {
  static const std::string modelDoc = "the emission model of the fit: " + ModelsInEnglish();
  py::class_<PyFit>(m, "Fit", "The tube fitted to QA measurements, as orvane-fit prints it.")
      .def_readonly("inherent_mm", &PyFit::inherent_mm,
                    "effective inherent filtration (mm Al), or the typed one")
      .def_readonly("inherent_uncertainty_mm", &PyFit::inherent_uncertainty_mm,
                    "its uncertainty; None when typed")
      .def_readonly("angle", &PyFit::angle, "effective target angle (degrees), or the typed one")
      .def_readonly("angle_uncertainty", &PyFit::angle_uncertainty,
                    "its uncertainty; None without a heel profile")
      .def_readonly("angle_at_limit", &PyFit::angle_at_limit, "the best angle lies at 10 or 20 degrees")
      .def_readonly("output_scale", &PyFit::output_scale,
                    "µGy/mAs at 100 cm per unit of the beam-axis air-kerma sum; None without outputs")
      .def_readonly("output_scale_uncertainty", &PyFit::output_scale_uncertainty)
      .def_readonly("output_spread_percent", &PyFit::output_spread_percent,
                    "largest minus smallest scale of a single output, % of the fitted scale")
      .def_readonly("hvl", &PyFit::hvl,
                    "(kv, measured_mm, model_mm, residual_mm, total_filtration_mm) per HVL")
      .def_readonly("heel", &PyFit::heel,
                    "(position_cm, measured, model, residual) per point, normalised to the centre")
      .def_readonly("outputs", &PyFit::outputs, "(kv, distance_cm, measured, model, residual) in µGy/mAs")
      .def_readonly("reduced_chi_square", &PyFit::reduced_chi_square,
                    "chi-square per degree of freedom of all the measurements; None without a degree of "
                    "freedom")
      .def_readonly("degrees_of_freedom", &PyFit::degrees_of_freedom,
                    "measurements that carry information, less the parameters fitted")
      .def_readonly("disagrees", &PyFit::disagrees,
                    "some group of measurements disagrees with the model beyond chance (1 in 1000); a "
                    "UserWarning says so too")
      .def_readonly("agreement", &PyFit::agreement,
                    "the chi-square in words, and whose uncertainty is multiplied by the Birge ratio")
      .def_readonly("model", &PyFit::model, modelDoc.c_str())
      .def_readonly("words", &PyFit::words)
      .def_readonly("csv", &PyFit::csv, "as orvane-fit --output writes it")
      .def_readonly("report", &PyFit::report, "as orvane-fit prints it")
      .def("__repr__", [](const PyFit& f) {
        // None prints as None; a value prints with Python's own float repr.
        const std::string chi =
            f.reduced_chi_square.is_none() ? "None" : std::string(py::repr(f.reduced_chi_square));
        return "Fit(" + f.words + "; reduced_chi_square=" + chi +
               ", degrees_of_freedom=" + std::to_string(f.degrees_of_freedom) + ")";
      });
  static const std::string fitDoc =
      "The tube fitted to QA measurements: hvl=[(kv, hvl_mm[, added_al_mm])], measured=[(kv, uGy_per_mAs[, "
      "distance_cm])], heel=[(position_cm, relative_air_kerma)] with heel_kv, or the QA_Measurements.dat of "
      "folder; as orvane-fit fits it, with the emission model " +
      ModelsInEnglish() + " (default: the folder's Spectrum_Model.dat with folder, else the default).";
  m.def(
      "fit",
      [tables](std::vector<std::vector<double>> hvl, std::vector<std::vector<double>> measured,
               std::vector<std::vector<double>> heel, std::optional<double> heelKv, double heelDistanceCm,
               bool heelNormalised, double angle, double inherentMm, double alMm, double cuMm,
               std::optional<std::string> model, std::optional<std::string> folder, std::string date) {
        // The shared_ptr returned by tables() lives until this full expression ends, keeping the
        // table alive for the whole fit.
        return Fit(*tables(), std::move(hvl), std::move(measured), std::move(heel), heelKv, heelDistanceCm,
                   heelNormalised, angle, inherentMm, alMm, cuMm, model, std::move(folder), date);
      },
      py::arg("hvl") = std::vector<std::vector<double>>{},
      py::arg("measured") = std::vector<std::vector<double>>{},
      py::arg("heel") = std::vector<std::vector<double>>{}, py::arg("heel_kv") = py::none(),
      py::arg("heel_distance") = kReferenceDistanceCm, py::arg("heel_normalised") = true,
      py::arg("angle") = kDefaultFitTube.angleDegrees, py::arg("inherent_mm") = kDefaultFitTube.inherentMm,
      py::arg("al_mm") = kDefaultFitTube.addedAlMm, py::arg("cu_mm") = kDefaultFitTube.addedCuMm,
      py::arg("model") = py::none(), py::arg("folder") = py::none(), py::arg("date") = "", fitDoc.c_str());
}

}  // namespace orvane
