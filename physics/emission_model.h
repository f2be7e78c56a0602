#pragma once
// The emission models of the target, one entry each: what a calculation, a command line, Python, the
// menus, the help texts and the validation page know of a model is read from here. A model is chosen
// once per calculation and handed down as a value; its loops are taken from its entry then, never
// chosen per bin. Adding a model: its file in this folder (the formulas, the loop of emission_loop.h,
// its name, description and reference), its enumerator and its entry below, its vector kernel in
// engine/field_kernel_set.h and its HVL1 tolerance in validation/hvl_tolerance.h (the build checks that
// each model has both).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "emission_loop.h"
#include "language.h"
#include "nist_model.h"
#include "tucker_model.h"

namespace orvane::physics {

// In the order of the entries; the first is the default.
enum class EmissionModel {
  kTucker,  // Tucker's semi-empirical shape and single production depth, the published model as written
  kNist,    // Seltzer-Berger cross-section of tungsten with an exponential spread of production depths
};

struct EmissionModelEntry {
  EmissionModel model;
  std::string_view name;  // in files, on command lines and in Python
  Bilingual description;  // what the model is, one line
  Bilingual menuNote;     // said of it where it is chosen
  std::string_view reference;
  EmissionLoops<double> inDouble;  // the front end's spectrum
  EmissionLoops<float> inSingle;   // the engine's
  bool exactVoltage;               // its spectrum reaches the bin V reaches into
  int revision;                    // of its physics: results of another revision are stale
};

template <class Model>
constexpr EmissionModelEntry EntryOf(EmissionModel model) {
  return {model,
          Model::kName,
          Model::kDescription,
          Model::kMenuNote,
          Model::kReference,
          LoopsOf<Model, double>(),
          LoopsOf<Model, float>(),
          Model::kExactVoltage,
          Model::kRevision};
}

inline constexpr std::array<EmissionModelEntry, 2> kEmissionModels{{
    EntryOf<TuckerEmission>(EmissionModel::kTucker),
    EntryOf<NistEmission>(EmissionModel::kNist),
}};

inline constexpr EmissionModel kDefaultEmissionModel = kEmissionModels[0].model;

// Every model, in the entries' order.
inline constexpr std::array<EmissionModel, kEmissionModels.size()> kAllEmissionModels = [] {
  std::array<EmissionModel, kEmissionModels.size()> all{};
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = kEmissionModels[k].model;
  return all;
}();

constexpr bool EntriesInOrder() {
  for (std::size_t k = 0; k < kEmissionModels.size(); ++k)
    if (static_cast<std::size_t>(kEmissionModels[k].model) != k) return false;
  return true;
}
static_assert(EntriesInOrder(), "each entry sits at its enumerator's place");

constexpr const EmissionModelEntry& EntryOf(EmissionModel model) {
  return kEmissionModels[static_cast<std::size_t>(model)];
}

// The model's loops in the precision Real.
template <typename Real>
constexpr const EmissionLoops<Real>& LoopsFor(EmissionModel model) {
  if constexpr (std::is_same_v<Real, float>)
    return EntryOf(model).inSingle;
  else
    return EntryOf(model).inDouble;
}

// The model's name in files, on command lines and in Python.
constexpr std::string_view ModelName(EmissionModel model) { return EntryOf(model).name; }

// The model named `name` exactly, nullopt for any other text.
constexpr std::optional<EmissionModel> ModelNamed(std::string_view name) {
  for (const EmissionModelEntry& entry : kEmissionModels)
    if (entry.name == name) return entry.model;
  return std::nullopt;
}

}  // namespace orvane::physics
