#pragma once
// The "ヘルプ(&H)" menu of the forms with a menu bar: "バージョン情報" (the version, the model's
// reference, where the data come from and under which terms, where the validation page is).
#include <QAction>
#include <QString>

#include "form_window.h"

namespace orvane {

// The text of the "バージョン情報" box (rich text).
QString AboutText();

// Adds the menu to the form's menu bar; returns its "バージョン情報" action.
QAction* AddHelpMenu(toolkit::FormWindow& form);

}  // namespace orvane
