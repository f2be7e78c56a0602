#pragma once
// The commands of the "ファイル(&F)" menus: pictures to PNG files or the clipboard, data to CSV, the
// report to PDF. Data and report come from the results as loaded (Module1::Results and the point
// spectra on the graph), never from what a box says now. Save dialogs start in the working folder
// with a proposed name of the quantity and the conditions; a file that cannot be written is named in
// a message and nothing else changes.
#include <QImage>
#include <QString>
#include <functional>

#include "module1.h"
#include "result_export.h"

class QWidget;

namespace orvane {

enum class DataChoice { Field, Profile, Spectra };
enum class PictureChoice { Image, Profile, Spectrum, WholeForm };  // Image: the distribution with its legend

// Asks where to save: returns the chosen path, or an empty text when the user cancels. The default
// is the desktop's save dialog, which asks before replacing an existing file; tests replace it.
using SaveDialog = std::function<QString(QWidget* parent, const QString& caption, const QString& proposedPath,
                                         const QString& filter)>;
void SetSaveDialog(SaveDialog dialog);

// The working folder joined with a proposed name: "air-kerma_100kV_16deg.png".
QString ProposedPath(const QString& stem, const RunParametersOf<double>& conditions, const char* extension);

// Each returns true when a file was written (false when cancelled or refused, the user told why).
bool SavePicture(QWidget* parent, const QImage& picture, const QString& proposedPath);
void CopyPicture(const QImage& picture);
bool ExportData(QWidget* parent, const Module1& module, DataChoice choice);
bool SaveReport(QWidget* parent, const Module1& module, Quantity quantity);
// A CSV text as it is, through the same save dialog.
bool SaveCsvText(QWidget* parent, const std::string& csv, const QString& proposedPath);

}  // namespace orvane
