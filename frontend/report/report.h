#pragma once
// The one-page report of a loaded run: an A4 PDF page with vector text and lines. Title, date,
// conditions, beam-axis HVL, the false-colour map of one quantity with its legend, the anode-cathode
// profiles of air kerma and HVL, the beam-axis spectrum with the point spectra, and a table of
// heel-effect figures, and the tube output with its calibration when there is one. The pictures are drawn by
// the same routines as Form1's surfaces.
#include <QByteArray>
#include <QDate>
#include <QPainter>
#include <optional>
#include <vector>

#include "loaded_run.h"
#include "module1.h"
#include "result_export.h"
#include "tube_output.h"

namespace orvane {

struct ReportContent {
  const LoadedRun* run = nullptr;
  const std::vector<PointSpectrum>* points = nullptr;
  Quantity quantity = Quantity::AirKerma;
  QDate date;
  std::optional<RunOutput> output;  // the run's tube output when the folder is calibrated
};

// Draws the page on a painter whose unit is 0.1 mm, the page's top-left corner at (0, 0).
void PaintReport(QPainter& painter, const ReportContent& content);

// The report as the bytes of a one-page PDF.
QByteArray ReportPdf(const ReportContent& content);

}  // namespace orvane
