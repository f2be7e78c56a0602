#pragma once
// Which model of the target's emission a calculation uses. It is chosen once per calculation and handed
// down as a value; each model's loops are compiled on their own, never tested per bin.
#include <optional>
#include <string_view>

namespace orvane::physics {

enum class EmissionModel {
  kTucker,  // Tucker's semi-empirical shape and single production depth, the published model as written
  kNist,    // Seltzer-Berger cross-section of tungsten with an exponential spread of production depths
};

// The model's name in files, on command lines and in Python: "tucker" or "nist".
constexpr std::string_view ModelName(EmissionModel model) {
  return model == EmissionModel::kNist ? "nist" : "tucker";
}

// The model named `name` exactly ("tucker" or "nist"), nullopt for any other text.
constexpr std::optional<EmissionModel> ModelNamed(std::string_view name) {
  if (name == "tucker") return EmissionModel::kTucker;
  if (name == "nist") return EmissionModel::kNist;
  return std::nullopt;
}

}  // namespace orvane::physics
