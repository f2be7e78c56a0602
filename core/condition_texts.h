#pragma once
// Condition boxes held as plain texts: what the model reads when no form is around
// (tests, the console preparation tool).
#include <array>
#include <string>
#include <utility>

#include "default_conditions.h"
#include "spectrum_model.h"

namespace orvane {

class ConditionTexts : public ConditionBoxes {
 public:
  // Starts with the default conditions.
  ConditionTexts()
      : texts_{"",
               kDefaultVoltageText,
               kDefaultInherentText,
               kDefaultAddedAlText,
               kDefaultAddedCuText,
               kDefaultAngleText} {}
  ConditionTexts(std::string voltage, std::string angle, std::string inherent, std::string addedAl,
                 std::string addedCu)
      : texts_{"",
               std::move(voltage),
               std::move(inherent),
               std::move(addedAl),
               std::move(addedCu),
               std::move(angle)} {}

  std::string Text(int box) const override { return texts_.at(box); }
  void SetText(int box, const std::string& text) override { texts_.at(box) = text; }

  // Messages name the conditions by `names` (kept by reference: a table that lives as long as the
  // program) instead of the conditions form's boxes.
  void NameBy(const ConditionNames& names) { names_ = &names; }
  std::string Name(int box) const override {
    return names_ ? std::string(orvane::Text(names_->at(box))) : ConditionBoxes::Name(box);
  }

 private:
  std::array<std::string, 6> texts_;  // index = box number 1..5; 0 unused
  const ConditionNames* names_ = nullptr;
};

}  // namespace orvane
