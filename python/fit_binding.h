#pragma once
// orvane.fit: the tube fitted to QA measurements, as in orvane-fit.
#include <pybind11/pybind11.h>

#include <functional>
#include <memory>

#include "conditions_field.h"

namespace orvane {

// Adds `fit` and its result class to `m`; `tables` gives the module's attenuation table.
void DefineFit(pybind11::module_& m, std::function<std::shared_ptr<const ConditionTables>()> tables);

}  // namespace orvane
