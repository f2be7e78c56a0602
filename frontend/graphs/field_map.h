#pragma once
// The false-colour picture of the whole field, its legend and its profiles, as Form1 draws them and
// the live window shares. Image surface: user frame x -6..607, y -306 (top) .. 307, in the field
// image's drawing units (bins.h: FieldColumnAt and FieldRowAt give the cell under a point).
// Legend surface: x 0..10, y 262 (top) .. -7. Profile surface: x -6..607, y 123 (top) .. -10,
// 100 units for the relative value 1.0.
#include <QColor>

#include "bins.h"
#include "canvas.h"
#include "drawing_surface.h"

namespace orvane {

// Relative value to (255, c, c): white at 0.7 and below, (255, 102, 102) at 1.0, pure red at 1.2
// and above; every 0.1 moves green and blue by 51. Halves round to even (0.75 gives 230).
QColor FieldScaleColour(double value);

// Axes through the beam centre with a small gap around it, and ticks every 5 cm: line controls
// Line1 .. Line16 above the image, or the same lines drawn on a canvas over a picture of it.
void AddFieldAxes(toolkit::DrawingSurface* image);
void DrawFieldAxes(toolkit::Canvas& image);

// The grid as false colours over the whole field, the beam centre in yellow. `greyed` draws every
// colour as its grey, lightened: a picture that no longer stands for the conditions shown. A grid in
// absolute units is coloured by its values over `unit`, the value at the beam centre.
void DrawFieldImage(toolkit::Canvas& image, const FieldGridOf<double>& grid, bool greyed = false,
                    double unit = 1.0);

// The colour scale from 0.70 at the bottom to 1.20 at the top, the yellow mark at 1.00, the ticks,
// and the per-cent labels beside it (AddFieldLegendLabels, once per surface).
void PaintFieldLegend(toolkit::Canvas& legend);
void AddFieldLegendLabels(toolkit::DrawingSurface* legend);
// The marks as per cent again, or with `unit` > 0 as the values of an absolute scale whose 1.00 is
// `unit` (three significant figures, moved left so the longer numbers fit).
void LabelFieldLegend(toolkit::DrawingSurface* legend, double unit = 0);

// Grid lines every 20 units across and 10 up, the frame, the centre line and the positions "−10 cm",
// "0", "+10 cm" (the cathode side negative). `numbered`: the relative values 0 .. 1.2 beside the
// value axis too, left of x = 0
// (the surface's frame must reach kNumberedProfileLeft); with `unit` > 0 those values are of an
// absolute scale whose 1.0 is `unit`.
inline constexpr double kNumberedProfileLeft = -44;
void DrawProfileAxes(toolkit::Canvas& profile, bool numbered = false, double unit = 0);
// A curve of 151 values (index 1..151 from x = 0 to 600; index 0 unused) at 100 units per 1.0.
void DrawProfileCurve(toolkit::Canvas& profile, const double* values, const QColor& colour);
// The profile's top: 1.2 times the beam-axis value, at 100 units per 1.0.
inline constexpr double kProfileTopUnits = 120;
// The centre line (X = 0) from the bottom to the top of a profile, in the current pen: drawn with the
// axes and again over the curves, so that they never hide it.
void DrawProfileCentreLine(toolkit::Canvas& profile);

// The profile along the X axis (row 1) and across it at X = 0 (column 76, mirrored: -15 .. 15 cm).
void AlongProfile(const FieldGridOf<double>& grid, double (&values)[kGridX + 1]);
void AcrossProfile(const FieldGridOf<double>& grid, double (&values)[kGridX + 1]);

}  // namespace orvane
