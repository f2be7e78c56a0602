// The compiled part of the Python package `orvane`: the engine's field and the model's point spectrum
// as NumPy arrays. The calculation runs without the GIL on the engine's threads; every array owns its
// buffer through a capsule, is C-contiguous and read-only.
#include <cxxabi.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "beam_quality.h"
#include "bins.h"
#include "condition_texts.h"
#include "file_error.h"
#include "fit_binding.h"
#include "keyword_arguments.h"
#include "language.h"
#include "model_choice.h"
#include "number_text.h"
#include "orvane_version.h"
#include "result_export.h"
#include "tube_output.h"
#include "whole_field.h"

namespace py = pybind11;

namespace orvane {
namespace {

// Set only by ReadTables. Each call copies the pointer through Tables(), so a later _read_table
// that swaps it leaves a running calculation's table alive.
std::shared_ptr<const ConditionTables> tables;  // read once, at import; shared read-only afterwards

// Where a loaded field's output comes from, as a script tests it.
struct PyCalibration {
  std::string source;  // "measured" or "typical"
  std::string date, note;
  double output_uGy_per_mAs = 0, distance_cm = 0;  // as measured (or published), before the inverse square
  FieldConditions conditions;                      // of the measurement, thicknesses in mm
};

// Each grid array has shape (kWholeRows, kGridX), indexed [y, x], and all arrays are read-only
// views of buffers owned by capsules.
struct PyField {
  FieldConditions conditions;
  py::array x_mm, y_mm, photon_fluence, energy_fluence, air_kerma, hvl_rel, hvl_mm, energy_keV, axis_spectrum;
  double axis_hvl_mm = 0;
  double axis_peak = 0;
  // The four reference values of the field, in WholeField's order.
  py::tuple references;
  // A field loaded from a calibrated folder: its air kerma per mAs at each point (at 100 cm from the
  // focus), the beam-axis output and the calibration's label; None otherwise.
  py::object air_kerma_uGy_per_mAs = py::none(), output_uGy_per_mAs = py::none(), calibration = py::none();
  py::object provenance = py::none();  // PyCalibration of the same read of the file
};

// A single point's spectrum; `conditions` holds the conditions as the point calculation used them,
// not as typed.
struct PySpectrum {
  FieldConditions conditions;
  double x_mm = 0, y_mm = 0;
  py::array energy_keV, relative;
};

// The beam-quality table across tube voltage, one array per column of orvane-series' CSV.
struct PySeries {
  FieldConditions conditions;  // the voltage of the first row; the others as used for every row
  // One element per row of the series, in the order of the voltages given.
  py::array kv, hvl1_mm_al, hvl2_mm_al, homogeneity, mean_energy_keV, kerma_anode_over_cathode;
  py::object output_uGy_per_mAs = py::none(), calibration = py::none();
};

// Hands `data` to NumPy: the capsule frees it when the last array viewing it goes.
py::array ReadOnlyArray(std::unique_ptr<double[]> data, std::vector<py::ssize_t> shape) {
  // The capsule takes the deleter before the unique_ptr lets go. If the capsule throws, the
  // unique_ptr still frees the buffer; if the array throws, the dropped capsule frees it.
  py::capsule owner(data.get(), [](void* p) { delete[] static_cast<double*>(p); });
  double* raw = data.release();
  py::array array(py::dtype::of<double>(), std::move(shape), raw, owner);
  // Read-only because several arrays may view one buffer.
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

// Calls valueAt for 0 .. count-1 and hands the buffer to NumPy.
template <typename Value>
py::array VectorOf(int count, Value valueAt) {
  auto data = std::make_unique<double[]>(count);
  for (int i = 0; i < count; ++i) data[i] = valueAt(i);
  return ReadOnlyArray(std::move(data), {count});
}

// Bins are numbered from 1, so element 0 holds BinEnergyKeV(1); SpectrumArray shifts the same way,
// so energies and spectra line up element by element.
py::array EnergiesKeV() {
  return VectorOf(kBins, [](int i) { return BinEnergyKeV(i + 1); });
}

py::array SpectrumArray(const BinArray<double>& relative) {
  return VectorOf(kBins, [&](int i) { return relative[i + 1]; });
}

// Runs `work` without the GIL, rethrowing what it throws once the GIL is held again. A daemon thread
// that comes back while the interpreter shuts down is ended by Python with a forced unwind, which
// would reach pybind11's frames and abort the process; the thread is parked here instead until the
// process has ended.
template <typename Work>
void WithoutGil(Work&& work) {
  // An exception thrown here must not leave this frame until the GIL is back, so it is stored and
  // rethrown at the end.
  PyThreadState* const state = PyEval_SaveThread();
  std::exception_ptr failure;
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    PyEval_RestoreThread(state);
  } catch (abi::__forced_unwind&) {
    // pause() returns after each signal handler, hence the loop.
    for (;;) pause();
  }
  // Rethrown with the GIL held, so callers' handlers can raise Python exceptions.
  if (failure) std::rethrow_exception(failure);
}

std::shared_ptr<const ConditionTables> Tables() {
  // Raised when no table has been read, i.e. _read_table was never called.
  if (!tables) throw std::logic_error("orvane: the attenuation table was not read at import");
  return tables;
}

// The model named by Python's `model` argument.
EmissionModel ModelArgument(const std::string& name) {
  const std::optional<EmissionModel> model = physics::ModelNamed(name);
  if (!model) Raise(PyExc_ValueError, UnknownModelMessage("model", name));
  return *model;
}

// The conditions of a call, refused as the command line refuses them; a voltage or angle that the model
// brings into range is said with a RangeWarning when `warn`.
FieldConditions CheckedConditions(double kv, double angle, double inherentMm, double alMm, double cuMm,
                                  const std::string& model, bool warn = true) {
  // Order of checks: a non-finite value first, then an unknown model name, then the range
  // warnings. With kv=nan and a bad model, the ValueError is about kv.
  RefuseNonFinite(
      {{"kv", kv}, {"angle", angle}, {"inherent_mm", inherentMm}, {"al_mm", alMm}, {"cu_mm", cuMm}});
  const FieldConditions c{kv, angle, inherentMm, alMm, cuMm, ModelArgument(model)};
  // Series passes false and warns once itself for all its voltages.
  if (warn) WarnBroughtIntoRange({kv}, angle);
  return c;
}

// The model's refusal for a caller that writes nothing.
[[noreturn]] void RaiseRefusal(const std::exception& refused) {
  Raise(PyExc_ValueError, RefusalReason(refused));
}

// Moves the grids out of `whole`, which leaves whole.grids empty afterwards. ToPythonWithOutput
// therefore reads the air-kerma grid before calling this.
PyField ToPython(WholeField& whole) {
  PyField f;
  f.conditions = whole.conditions;
  // ColumnXMm counts columns from 1; WholeRowYMm below counts rows from 0.
  f.x_mm = VectorOf(kGridX, [](int i) { return double(ColumnXMm(i + 1)); });
  f.y_mm = VectorOf(kWholeRows, [](int r) { return double(WholeRowYMm(r)); });
  // Must follow the order of whole.grids' quantity indices: grid q becomes the field named in slot
  // q.
  py::array* grids[kWholeQuantities] = {&f.photon_fluence, &f.energy_fluence, &f.air_kerma, &f.hvl_rel,
                                        &f.hvl_mm};
  for (int q = 0; q < kWholeQuantities; ++q)
    *grids[q] = ReadOnlyArray(std::move(whole.grids[q]), {kWholeRows, kGridX});
  f.energy_keV = EnergiesKeV();
  f.axis_spectrum = SpectrumArray(whole.axis.relative);
  f.axis_hvl_mm = whole.axis.axisHvlMm;
  f.axis_peak = whole.axis.peak;
  f.references =
      py::make_tuple(whole.references[0], whole.references[1], whole.references[2], whole.references[3]);
  return f;
}

// The output measured at `measured` = (kv, uGy_per_mAs[, distance_cm]) with the series' angle and
// filtration, as orvane-series --measured takes it.
TubeCalibration MeasuredCalibration(const std::vector<double>& measured, const FieldConditions& used) {
  // Exactly two or three numbers are accepted; the third defaults to kReferenceDistanceCm.
  if (measured.size() != 2 && measured.size() != 3)
    Raise(PyExc_ValueError, Text({"measured: (kv, uGy_per_mAs[, distance_cm]) の形が要ります",
                                  "measured: expected (kv, uGy_per_mAs[, distance_cm])"},
                                 {}));
  // Keeps the used angle and filtration and takes only the voltage. With measured (70, 40.0) and a
  // field at 80 kV, the calibration is at 70 kV with the field's filtration.
  FieldConditions at = used;
  at.kv = measured[0];
  TubeCalibration c =
      CalibrationAt(at, measured[1], measured.size() == 3 ? measured[2] : kReferenceDistanceCm);
  c.note = Text({"Python の measured で指定", "given with Python's measured"});
  // A problem refuses the value with ValueError; an output warning below only warns, unless
  // warnings are errors.
  if (const std::string problem = CalibrationProblem(c); !problem.empty())
    Raise(PyExc_ValueError, "measured: " + problem);
  if (const std::string warning = OutputWarning(c.outputUGyPerMas, c.distanceCm); !warning.empty())
    if (PyErr_WarnEx(PyExc_UserWarning, ("measured: " + warning).c_str(), 1) != 0)
      throw py::error_already_set();
  return c;
}

// The field with its absolute figures: the beam-axis air kerma per mAs at 100 cm from the focus, that
// times the relative air kerma at each point, and the label of the calibration they come from.
PyField ToPythonWithOutput(WholeField& whole, double outputUGyPerMas, const TubeCalibration& m) {
  // Computed before ToPython moves the grids out of `whole`. Each point is the output scaled by
  // that point's relative air kerma, in the same row-major (y, x) layout.
  auto data = std::make_unique<double[]>(kWholePoints);
  for (int at = 0; at < kWholePoints; ++at)
    data[at] = PointOutput(outputUGyPerMas, whole.grids[kAirKerma][at]);
  py::array absolute = ReadOnlyArray(std::move(data), {kWholeRows, kGridX});
  PyField f = ToPython(whole);
  f.air_kerma_uGy_per_mAs = absolute;
  f.output_uGy_per_mAs = py::float_(outputUGyPerMas);
  f.calibration = Decoded(CalibrationLabel(m));
  // The label and the provenance come from the same TubeCalibration, so they cannot disagree.
  f.provenance = py::cast(PyCalibration{m.typical ? "typical" : "measured", m.date, m.note, m.outputUGyPerMas,
                                        m.distanceCm, CalibrationConditions(m)});
  return f;
}

PyField Field(double kv, double angle, double inherentMm, double alMm, double cuMm,
              const std::optional<std::vector<double>>& measured, const std::string& model) {
  // Conditions are checked and range warnings issued with the GIL held, before any calculation
  // starts.
  const FieldConditions c = CheckedConditions(kv, angle, inherentMm, alMm, cuMm, model);
  const auto shared = Tables();
  WholeField whole;
  try {
    WithoutGil([&] { whole = ComputeWholeField(*shared, c, &kKeywordNames); });
  } catch (const std::runtime_error& refused) {
    RaiseRefusal(refused);
  }
  if (!measured) return ToPython(whole);
  // Measured with the field's angle and filtration, as the series takes it.
  const TubeCalibration calibration = MeasuredCalibration(*measured, whole.conditions);
  double output = 0;
  try {
    WithoutGil([&] {
      // The calibration factor and the beam-axis figures both run without the GIL. The absolute
      // output is that factor applied to the beam-axis air-kerma sum.
      const double factor = CalibrationFactor(calibration, shared->model, c.model);
      output = OutputOfSum(factor, BeamAxisFigures(shared->model, whole.conditions).airKermaSum);
    });
  } catch (const std::runtime_error& refused) {
    RaiseRefusal(refused);
  }
  return ToPythonWithOutput(whole, output, calibration);
}

PySpectrum Spectrum(double kv, double angle, double inherentMm, double alMm, double cuMm, double xMm,
                    double yMm, const std::string& model) {
  const FieldConditions c = CheckedConditions(kv, angle, inherentMm, alMm, cuMm, model);
  const double halfFieldMm = -ColumnXMm(1);  // 150
  // Written as a negated <= so that NaN, which RefuseNonFinite never sees for x_mm and y_mm, is
  // refused too. x_mm=150 passes; 150.5 or nan is refused.
  if (!(std::abs(xMm) <= halfFieldMm) || !(std::abs(yMm) <= halfFieldMm))
    throw py::value_error(
        std::string(Text({"点 (x_mm, y_mm) は照射野の中、それぞれ -150 から 150 mm にしてください",
                          "the point (x_mm, y_mm) must lie in the field, each from -150 to 150 mm"})));
  const auto shared = Tables();
  PointSpectrumAt point;
  try {
    WithoutGil([&] { point = PointSpectrumFor(*shared, c, xMm, yMm, &kKeywordNames); });
  } catch (const std::runtime_error& refused) {
    RaiseRefusal(refused);
  }
  PySpectrum s;
  s.conditions = point.used;
  s.x_mm = xMm;
  s.y_mm = yMm;
  s.energy_keV = EnergiesKeV();
  s.relative = SpectrumArray(point.relative);
  return s;
}

PyField Load(const py::object& folderLike) {
  // os.fsencode turns str, bytes or os.PathLike into the file system's bytes, so every form
  // reaches stat and the loader alike.
  const std::string folder = FolderPath(folderLike);
  CheckFolder(folder, folderLike);
  namespace fs = std::filesystem;
  WholeField whole;
  try {
    WithoutGil([&] { whole = LoadWholeField(folder); });
  } catch (const FileError& refused) {
    const std::string message = std::string(Text(kResultsRefusal)) + "\n" + refused.what() + "\n" +
                                Text({"作業フォルダ: {1}", "Working folder: {1}"}, {folder});
    // The file the refusal is about when it is missing, in the order the results are checked.
    const py::object base = py::module_::import("os").attr("fspath")(folderLike);
    const bool bytesPath = py::isinstance<py::bytes>(base);
    // The first of the three files that is missing is named in a FileNotFoundError. The path is
    // joined from the caller's own form, so a bytes folder gives a bytes filename. With all three
    // present, the refusal is about content and becomes ValueError.
    for (const char* file : {kFieldResultFile, kRunParametersFile, kBeamAxisSummaryFile}) {
      // With an error code, a failed existence check counts as missing instead of throwing.
      std::error_code ignored;
      if (fs::exists(fs::path(folder) / file, ignored)) continue;
      const py::object name = bytesPath ? py::object(py::bytes(file)) : py::object(py::str(file));
      RaiseOsError(PyExc_FileNotFoundError, ENOENT, message,
                   py::module_::import("os.path").attr("join")(base, name));
    }
    Raise(PyExc_ValueError, message);
  }
  std::string problem;
  // Both LoadedRunOutput's problem text and the output warning become one UserWarning. When an
  // output warning exists, it replaces the problem text rather than adding to it.
  const std::optional<RunOutput> output = LoadedRunOutput(folder, whole, *Tables(), problem);
  if (output)
    if (const std::string warning =
            OutputWarning(output->measurement.outputUGyPerMas, output->measurement.distanceCm);
        !warning.empty())
      problem = std::string(kTubeCalibrationFile) + ": " + warning;
  if (!problem.empty() && PyErr_WarnEx(PyExc_UserWarning, problem.c_str(), 1) != 0)
    throw py::error_already_set();
  if (output) return ToPythonWithOutput(whole, output->beamAxisUGyPerMas, output->measurement);
  return ToPython(whole);
}

// The voltages of orvane-series' default: every kV from one end of the range to the other.
std::vector<double> AllVoltages() {
  // Both ends are included, in steps of 1 kV; for a range of 40 .. 148 that is 109 voltages.
  std::vector<double> kvs;
  for (double kv = kVoltageRangeKv.low; kv <= kVoltageRangeKv.high; ++kv) kvs.push_back(kv);
  return kvs;
}

PySeries Series(const std::optional<std::vector<double>>& kvs, double angle, double inherentMm, double alMm,
                double cuMm, const std::optional<std::vector<double>>& measured, const std::string& model) {
  // A given list is used as it is, duplicates and order included; None means every voltage of the
  // range, and an empty list is refused.
  const std::vector<double> voltages = kvs ? *kvs : AllVoltages();
  if (voltages.empty()) Raise(PyExc_ValueError, Text({"kv: 管電圧がありません", "kv: no voltage given"}, {}));
  // Each voltage is checked on its own, so the message shows the offending value, e.g. "kv=inf:
  // not a finite number".
  for (double kv : voltages) RefuseNonFinite({{"kv", kv}});
  // Checked with the first voltage and without a warning, so that one WarnBroughtIntoRange then
  // speaks for all voltages and the angle together.
  const FieldConditions c = CheckedConditions(voltages.front(), angle, inherentMm, alMm, cuMm, model, false);
  WarnBroughtIntoRange(voltages, angle);
  const auto shared = Tables();
  FieldConditions used;
  std::vector<BeamQualityRow> rows;
  std::optional<TubeCalibration> calibration;
  double factor = 0;
  try {
    // A thickness refused under its keyword before the series starts; the angle as orvane-series uses it.
    used = UsedConditions(c, &kKeywordNames);
  } catch (const std::runtime_error& refused) {
    RaiseRefusal(refused);
  }
  // Built with the GIL held, because MeasuredCalibration may raise or warn in Python.
  if (measured) calibration = MeasuredCalibration(*measured, used);
  try {
    WithoutGil([&] {
      // One factor serves every row; row i's output is OutputOfSum(factor, rows[i].airKermaSum).
      if (calibration) factor = CalibrationFactor(*calibration, shared->model, c.model);
      rows = BeamQualitySeries(shared->engine, shared->model, used, voltages);
    });
  } catch (const std::runtime_error& refused) {
    RaiseRefusal(refused);
  }
  const int n = static_cast<int>(rows.size());
  PySeries series;
  // Reported conditions are the typed ones, with the first row's voltage and the used angle, both
  // as brought into range.
  series.conditions = c;
  series.conditions.kv = rows.front().kv;
  series.conditions.angleDegrees = used.angleDegrees;
  series.kv = VectorOf(n, [&](int i) { return rows[i].kv; });
  series.hvl1_mm_al = VectorOf(n, [&](int i) { return rows[i].hvl1Mm; });
  series.hvl2_mm_al = VectorOf(n, [&](int i) { return rows[i].hvl2Mm; });
  series.homogeneity = VectorOf(n, [&](int i) { return rows[i].Homogeneity(); });
  series.mean_energy_keV = VectorOf(n, [&](int i) { return rows[i].meanEnergyKeV; });
  series.kerma_anode_over_cathode = VectorOf(n, [&](int i) { return rows[i].AnodeOverCathode(); });
  if (calibration) {
    series.output_uGy_per_mAs = VectorOf(n, [&](int i) { return OutputOfSum(factor, rows[i].airKermaSum); });
    series.calibration = Decoded(CalibrationLabel(*calibration));
  }
  return series;
}

void ReadTables(const std::string& path) {
  // Read into a fresh object; `tables` is replaced only after a successful read, so a failure
  // leaves the earlier table in place.
  auto read = std::make_shared<ConditionTables>();
  try {
    ReadConditionTables(*read, path);
  } catch (const FileError& error) {
    std::error_code ignored;
    // A missing file becomes FileNotFoundError; any other read failure becomes ValueError.
    if (!std::filesystem::exists(path, ignored))
      RaiseOsError(PyExc_FileNotFoundError, ENOENT, error.what(), py::str(path));
    Raise(PyExc_ValueError, error.what());
  }
  tables = std::move(read);
}

std::string ConditionsRepr(const FieldConditions& c) {
  return "Conditions(kv=" + ShortestText(c.kv) + ", angle=" + ShortestText(c.angleDegrees) +
         ", inherent_mm=" + ShortestText(c.inherentMm) + ", al_mm=" + ShortestText(c.addedAlMm) +
         ", cu_mm=" + ShortestText(c.addedCuMm) + ", model='" + ModelLabel(c.model) + "')";
}

// "40 .. 148"
std::string RangeText(const BoxRange& range) {
  return ShortestText(range.low) + " .. " + ShortestText(range.high);
}

// __eq__ and __hash__ both go through this tuple, so equal Conditions hash alike. The model is
// compared by its label.
py::tuple ConditionsValues(const FieldConditions& c) {
  return py::make_tuple(c.kv, c.angleDegrees, c.inherentMm, c.addedAlMm, c.addedCuMm, ModelLabel(c.model));
}

std::string FieldRepr(const PyField& f) {
  std::string text =
      "<orvane.Field " + ConditionsRepr(f.conditions) + ", axis_hvl_mm=" + ShortestText(f.axis_hvl_mm);
  // The output appears only for a calibrated field.
  if (!f.output_uGy_per_mAs.is_none())
    text += ", output_uGy_per_mAs=" + ShortestText(f.output_uGy_per_mAs.cast<double>());
  return text + ">";
}

std::string SpectrumRepr(const PySpectrum& s) {
  return "<orvane.Spectrum " + ConditionsRepr(s.conditions) + " at x_mm=" + ShortestText(s.x_mm) +
         ", y_mm=" + ShortestText(s.y_mm) + ">";
}

}  // namespace
}  // namespace orvane

PYBIND11_MODULE(_orvane, m) {
  using namespace orvane;
  m.doc() = "The engine's field and the model's point spectra as NumPy arrays.";
  m.attr("__version__") = kVersion;
  // NumPy's C interface is looked up on the first array made, in a function-local static whose lookup
  // imports NumPy and may let another thread take the GIL; a second thread then waits for the static
  // holding the GIL that the first needs. Making an array here, during the import, looks it up
  // before any call can come.
  ReadOnlyArray(std::make_unique<double[]>(1), {1});
  // Creates the RangeWarning class once per import; WarnBroughtIntoRange raises it through the
  // pointer kept in keyword_arguments.cpp.
  DefineRangeWarning(m);

  // Kept for the module's lifetime: pybind11 holds the documentation texts by pointer.
  static const std::string kvDoc = "tube voltage (kV), brought into " + RangeText(kVoltageRangeKv);
  static const std::string angleDoc = "target angle (degrees), brought into " + RangeText(kAngleRangeDegrees);
  static const std::string modelDoc =
      "the emission model the figures were computed with: " + ModelsInEnglish();
  // No constructor is exposed; scripts get Conditions only from results, and all fields are
  // read-only.
  py::class_<FieldConditions>(m, "Conditions", "The five conditions as used, thicknesses in mm.")
      .def_readonly("kv", &FieldConditions::kv, kvDoc.c_str())
      .def_readonly("angle", &FieldConditions::angleDegrees, angleDoc.c_str())
      .def_readonly("inherent_mm", &FieldConditions::inherentMm, "inherent filtration (mm Al)")
      .def_readonly("al_mm", &FieldConditions::addedAlMm, "added aluminium (mm)")
      .def_readonly("cu_mm", &FieldConditions::addedCuMm, "added copper (mm)")
      .def_property_readonly(
          "model", [](const FieldConditions& c) { return ModelLabel(c.model); }, modelDoc.c_str())
      .def("__repr__", &ConditionsRepr)
      .def(
          "__eq__",
          [](const FieldConditions& a, const FieldConditions& b) {
            // With py::is_operator, comparing with an object of another type returns
            // NotImplemented instead of raising.
            return ConditionsValues(a).equal(ConditionsValues(b));
          },
          py::is_operator())
      .def("__hash__", [](const FieldConditions& c) { return py::hash(ConditionsValues(c)); });

  py::class_<PyCalibration>(m, "Calibration",
                            "Where an output in µGy/mAs comes from: the folder's Tube_Output.dat.")
      .def_readonly("source", &PyCalibration::source,
                    "'measured' (this tube's output) or 'typical' (a published figure, not a measurement)")
      .def_property_readonly("measured", [](const PyCalibration& c) { return c.source == "measured"; })
      .def_readonly("date", &PyCalibration::date, "the date of the measurement, e.g. '2026-12-12'")
      .def_readonly("output_uGy_per_mAs", &PyCalibration::output_uGy_per_mAs,
                    "the output as measured, at distance_cm from the focus")
      .def_readonly("distance_cm", &PyCalibration::distance_cm)
      .def_readonly("conditions", &PyCalibration::conditions, "the conditions of the measurement")
      .def_readonly("note", &PyCalibration::note)
      .def("__repr__", [](const PyCalibration& c) {
        return "Calibration(source='" + c.source + "', date='" + c.date +
               "', output_uGy_per_mAs=" + ShortestText(c.output_uGy_per_mAs) +
               ", distance_cm=" + ShortestText(c.distance_cm) +
               ", conditions=" + ConditionsRepr(c.conditions) + ")";
      });

  py::class_<PyField>(m, "Field", "The field of one set of conditions, relative to the beam centre.")
      .def("__repr__", &FieldRepr)
      .def_readonly("conditions", &PyField::conditions)
      .def_readonly("x_mm", &PyField::x_mm, "151 positions along the anode-cathode axis, anode side positive")
      .def_readonly("y_mm", &PyField::y_mm, "151 positions across it")
      .def_readonly("photon_fluence", &PyField::photon_fluence, "(151, 151) [y, x], relative")
      .def_readonly("energy_fluence", &PyField::energy_fluence, "(151, 151) [y, x], relative")
      .def_readonly("air_kerma", &PyField::air_kerma, "(151, 151) [y, x], relative")
      .def_readonly("hvl_rel", &PyField::hvl_rel, "(151, 151) [y, x], HVL over the beam-axis HVL")
      .def_readonly("hvl_mm", &PyField::hvl_mm, "(151, 151) [y, x], aluminium HVL in mm")
      .def_readonly("axis_hvl_mm", &PyField::axis_hvl_mm, "beam-axis aluminium HVL (mm)")
      .def_readonly("energy_keV", &PyField::energy_keV, "the 300 bin energies (keV)")
      .def_readonly("axis_spectrum", &PyField::axis_spectrum, "beam-axis spectrum relative to its peak")
      .def_readonly("axis_peak", &PyField::axis_peak, "peak of the beam-axis spectrum")
      .def_readonly("references", &PyField::references,
                    "Result.dat's reference values: beam-axis photon fluence, energy fluence and air-kerma "
                    "sums, and the beam-axis HVL in cm")
      .def_readonly(
          "air_kerma_uGy_per_mAs", &PyField::air_kerma_uGy_per_mAs,
          "(151, 151) [y, x], air kerma per mAs (µGy/mAs) at 100 cm from the focus, by the measured "
          "output or the folder's tube output calibration; None without one")
      .def_readonly("output_uGy_per_mAs", &PyField::output_uGy_per_mAs,
                    "beam-axis air kerma per mAs at 100 cm (µGy/mAs) by the calibration, or None")
      .def_readonly("calibration", &PyField::calibration,
                    "the calibration the output comes from: measured (date, conditions) or typical, not "
                    "measured; or None")
      .def_readonly("provenance", &PyField::provenance,
                    "where the output comes from as values (orvane.Calibration: source, measured, date, "
                    "output_uGy_per_mAs, distance_cm, conditions, note); None without an output");

  py::class_<PySpectrum>(m, "Spectrum", "A point spectrum relative to the beam-axis peak.")
      .def("__repr__", &SpectrumRepr)
      .def_readonly("conditions", &PySpectrum::conditions)
      .def_readonly("x_mm", &PySpectrum::x_mm)
      .def_readonly("y_mm", &PySpectrum::y_mm)
      .def_readonly("energy_keV", &PySpectrum::energy_keV, "the 300 bin energies (keV)")
      .def_readonly("relative", &PySpectrum::relative, "photon fluence per bin over the beam-axis peak");

  // A default-constructed FieldConditions supplies the defaults shared by field, spectrum and
  // series.
  const FieldConditions defaults;  // the conditions form's
  static const std::string models = " model is " + ModelsInEnglish() + ".";
  static const std::string fieldDoc =
      "The engine's field for these conditions, as Orvane-Calc writes it; measured=(kv, uGy_per_mAs[, "
      "distance_cm]), an output measured with the same angle and filtration, makes it absolute;" +
      models;
  static const std::string spectrumDoc =
      "The spectrum at (x_mm, y_mm) as the distribution form draws a clicked point;" + models;
  static const std::string seriesDoc =
      "The beam-quality table of orvane-series for the voltages kv (default 40 .. 148 kV in steps of 1) "
      "with the other conditions; measured=(kv, uGy_per_mAs[, distance_cm]) fills the output column;" +
      models;
  m.def("field", &Field, py::arg("kv") = defaults.kv, py::arg("angle") = defaults.angleDegrees,
        py::arg("inherent_mm") = defaults.inherentMm, py::arg("al_mm") = defaults.addedAlMm,
        py::arg("cu_mm") = defaults.addedCuMm, py::arg("measured") = py::none(),
        py::arg("model") = ModelLabel(defaults.model), fieldDoc.c_str());
  m.def("spectrum", &Spectrum, py::arg("kv") = defaults.kv, py::arg("angle") = defaults.angleDegrees,
        py::arg("inherent_mm") = defaults.inherentMm, py::arg("al_mm") = defaults.addedAlMm,
        py::arg("cu_mm") = defaults.addedCuMm, py::arg("x_mm") = 0.0, py::arg("y_mm") = 0.0,
        py::arg("model") = ModelLabel(defaults.model), spectrumDoc.c_str());
  py::class_<PySeries>(m, "Series", "The beam-quality table across tube voltage, as orvane-series writes it.")
      .def("__repr__",
           [](const PySeries& s) {
             // The count is the number of voltages in the kv array, i.e. of rows computed.
             return "<orvane.Series " + ConditionsRepr(s.conditions) + ", " + std::to_string(s.kv.size()) +
                    " voltages>";
           })
      .def_readonly("conditions", &PySeries::conditions, "the conditions as used, the first row's voltage")
      .def_readonly("kv", &PySeries::kv, "the voltages as used, brought into range")
      .def_readonly("hvl1_mm_al", &PySeries::hvl1_mm_al,
                    "first half-value layer (mm Al), as Beam_Axis.dat holds it")
      .def_readonly("hvl2_mm_al", &PySeries::hvl2_mm_al, "second half-value layer (mm Al)")
      .def_readonly("homogeneity", &PySeries::homogeneity, "hvl1_mm_al / hvl2_mm_al")
      .def_readonly("mean_energy_keV", &PySeries::mean_energy_keV,
                    "mean energy of the beam-axis photon spectrum (photon-fluence weighted)")
      .def_readonly("output_uGy_per_mAs", &PySeries::output_uGy_per_mAs,
                    "beam-axis air kerma per mAs at 100 cm by the measured output; None without one")
      .def_readonly("calibration", &PySeries::calibration, "the label of the measured output, or None")
      .def_readonly("kerma_anode_over_cathode", &PySeries::kerma_anode_over_cathode,
                    "relative air kerma at x = +15 cm over x = -15 cm, y = 0");
  // kv=None selects AllVoltages().
  m.def("series", &Series, py::arg("kv") = py::none(), py::arg("angle") = defaults.angleDegrees,
        py::arg("inherent_mm") = defaults.inherentMm, py::arg("al_mm") = defaults.addedAlMm,
        py::arg("cu_mm") = defaults.addedCuMm, py::arg("measured") = py::none(),
        py::arg("model") = ModelLabel(defaults.model), seriesDoc.c_str());
  m.def("load", &Load, py::arg("folder"),
        "The results of the last finished calculation in a working folder.");
  // Tables() raises until this has succeeded once.
  m.def("_read_table", &ReadTables, py::arg("path"));
  // The lambda defers to Tables(), so each fit sees the table current at its call, or the
  // logic_error when none was read.
  DefineFit(m, [] { return Tables(); });
}
