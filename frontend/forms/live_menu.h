#pragma once
// The "表示(&V)" menu of the working forms: "ライブ表示" (Ctrl+L) opens the live field window, "線質表"
// the beam-quality table across tube voltage, and
// "言語 / Language" switches every window between Japanese and English at once.
#include <QAction>

#include "form_window.h"

namespace orvane {

class FormRegistry;

// Adds the menu to the form's menu bar; returns its "ライブ表示" action.
QAction* AddViewMenu(toolkit::FormWindow& form, FormRegistry& registry);

}  // namespace orvane
