#pragma once
// The working folder on a form with a menu bar: "作業フォルダを開く…" and "作業フォルダを表示" in its
// file menu, and the folder in use at the right of its menu bar.
#include <QString>

#include "form_window.h"

namespace orvane {

class FormRegistry;

// Adds the two entries to `fileMenu` and the folder to the form's menu bar.
void AddWorkingFolderEntries(toolkit::FormWindow& form, QMenu* fileMenu, FormRegistry& registry);

// Makes `folder` the working folder: created when missing, the table copied in when absent, and the
// table read from it, and every open window told. On failure the user is told why and the working
// folder stays as it was.
bool ChangeWorkingFolder(QWidget* parent, FormRegistry& registry, const QString& folder);

}  // namespace orvane
