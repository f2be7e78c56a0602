#include "keyword_arguments.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <utility>

#include "language.h"
#include "number_text.h"

namespace py = pybind11;

namespace orvane {
namespace {
PyObject* rangeWarning = nullptr;  // orvane.RangeWarning, made at import and kept for the process
}  // namespace

// A message as Python text; bytes of a path that are not UTF-8 are shown as escapes.
py::str Decoded(const std::string& message) {
  PyObject* text =
      PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace");
  if (!text) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

[[noreturn]] void Raise(PyObject* type, const std::string& message) {
  PyErr_SetObject(type, Decoded(message).ptr());
  throw py::error_already_set();
}

// An OSError subclass as Python's own functions raise it: str() gives "[Errno 2] message: 'file'".
[[noreturn]] void RaiseOsError(PyObject* type, int code, const std::string& message, const py::object& file) {
  const py::object error = py::reinterpret_borrow<py::object>(type)(code, Decoded(message), file);
  PyErr_SetObject(type, error.ptr());
  throw py::error_already_set();
}

// The keywords of the conditions, which the model's refusals name.
const ConditionNames kKeywordNames = {{
    {"", ""},
    {"kv", "kv"},
    {"inherent_mm", "inherent_mm"},
    {"al_mm", "al_mm"},
    {"cu_mm", "cu_mm"},
    {"angle", "angle"},
}};

// A folder given as str, bytes or os.PathLike, as the file system names it.
std::string FolderPath(const py::object& folderLike) {
  return py::bytes(py::module_::import("os").attr("fsencode")(folderLike));
}

// The folder must be there and be a folder; otherwise the OSError Python's own functions raise.
void CheckFolder(const std::string& folder, const py::object& folderLike) {
  struct stat s;
  if (stat(folder.c_str(), &s) == 0) {
    if (!S_ISDIR(s.st_mode))
      RaiseOsError(PyExc_NotADirectoryError, ENOTDIR,
                   std::string(Text({"作業フォルダではありません（フォルダでないものです）",
                                     "not a working folder: not a folder"})),
                   folderLike);
    return;
  }
  const int error = errno;
  if (error == ENOENT)
    RaiseOsError(PyExc_FileNotFoundError, ENOENT,
                 std::string(Text({"作業フォルダがありません", "no such working folder"})), folderLike);
  if (error == ENOTDIR)
    RaiseOsError(PyExc_NotADirectoryError, ENOTDIR,
                 std::string(Text({"作業フォルダではありません（途中にフォルダでないものがあります）",
                                   "not a working folder: a part of the path is not a folder"})),
                 folderLike);
  errno = error;
  PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, folderLike.ptr());
  throw py::error_already_set();
}

void RefuseNonFinite(std::initializer_list<KeywordValue> given) {
  for (const KeywordValue& k : given)
    if (!std::isfinite(k.value))
      Raise(PyExc_ValueError, Text({"{1}={2}: 有限の数にしてください", "{1}={2}: not a finite number"},
                                   {k.keyword, FormatShortest(k.value)}));
}

void DefineRangeWarning(py::module_& m) {
  rangeWarning = PyErr_NewExceptionWithDoc(
      "orvane.RangeWarning",
      "A voltage or angle outside its range was brought to the nearer end, as orvane-prepare does.",
      PyExc_UserWarning, nullptr);
  if (!rangeWarning) throw py::error_already_set();
  m.add_object("RangeWarning", py::reinterpret_borrow<py::object>(rangeWarning));
}

void WarnBroughtIntoRange(const std::vector<double>& kvs, double angleDegrees) {
  for (const std::string& said : BroughtIntoRange(kvs, angleDegrees, kKeywordNames))
    if (PyErr_WarnEx(rangeWarning, said.c_str(), 1) != 0) throw py::error_already_set();
}

}  // namespace orvane
