#pragma once
// What every function of the Python module does with its keywords: conditions checked and named as a
// script names them, refusals raised as Python's own exceptions, values brought into range said with
// a RangeWarning.
#include <pybind11/pybind11.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "spectrum_model.h"

namespace orvane {

// The keywords of the conditions, which the model's refusals name.
extern const ConditionNames kKeywordNames;

// A message as Python text; bytes of a path that are not UTF-8 are shown as escapes.
pybind11::str Decoded(const std::string& message);
[[noreturn]] void Raise(PyObject* type, const std::string& message);
// An OSError subclass as Python's own functions raise it: str() gives "[Errno 2] message: 'file'".
[[noreturn]] void RaiseOsError(PyObject* type, int code, const std::string& message,
                               const pybind11::object& file);

// A folder given as str, bytes or os.PathLike, as the file system names it.
std::string FolderPath(const pybind11::object& folderLike);
// The folder must be there and be a folder; otherwise the OSError Python's own functions raise
// (FileNotFoundError, NotADirectoryError).
void CheckFolder(const std::string& folder, const pybind11::object& folderLike);

// A keyword's value: {"kv", 100}.
struct KeywordValue {
  const char* keyword;
  double value;
};
// Raises ValueError "kv=inf: not a finite number" for the first value that is not a finite number, as
// the command line refuses it.
void RefuseNonFinite(std::initializer_list<KeywordValue> given);

// orvane.RangeWarning, a UserWarning: made once, when the module is imported, and added to `m`.
void DefineRangeWarning(pybind11::module_& m);
// Warns with a RangeWarning for each sentence of BroughtIntoRange (the voltages `kvs` and the angle
// brought into range, named by their keywords), as orvane-prepare says them.
void WarnBroughtIntoRange(const std::vector<double>& kvs, double angleDegrees);

}  // namespace orvane
