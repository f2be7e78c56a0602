#pragma once
// The fit in words, as a table for the terminal, as CSV, and as the calibration it makes.
#include <string>

#include "qa_measurements.h"
#include "tube_calibration.h"
#include "tube_fit.h"

namespace orvane {

// A value with its uncertainty, both rounded to the uncertainty's first significant digit (two when
// that digit is 1): "3.1 ± 0.2", "12.46 ± 0.14".
std::string ValueWithUncertainty(double value, double uncertainty);

// "effective inherent filtration 3.1 ± 0.2 mm Al; effective target angle 12.5 ± 0.8°", each parameter
// named as typed when nothing was measured to fit it.
std::string FitInWords(const TubeFit& fit);

// "reduced chi-square chi2/dof = 1.31 with 9 degrees of freedom (the HVL1s: 0.80 with 3 degrees of
// freedom, the heel profile: ...)", and a line for each group of measurements that disagrees with the
// model or scatters more than its stated uncertainties, saying whose uncertainty is enlarged by how much.
std::string FitAgreementWords(const TubeFit& fit);
// Some group of measurements disagrees with the model (Agreement::Disagrees).
bool MeasurementsDisagree(const TubeFit& fit);

// "spectrum model: nist (...)": the emission model the fit was made with.
std::string FitModelWords(const TubeFit& fit);

// The model, the fitted parameters, then every measurement beside the fitted model and its residual.
std::string FitReportText(const TubeFit& fit, const QaMeasurements& m);

// "#" lines (the model and the agreement among them), then the header "parameter,value,uncertainty,unit"
// and one row each for the inherent filtration, the target angle (uncertainty empty when typed), when
// outputs were fitted the scale, and last "reduced_chi_square" of all the measurements (value empty
// without a degree of freedom).
std::string FitCsv(const TubeFit& fit, const QaMeasurements& m);

// The unit of the output scale in the CSV, in ASCII as the files keep it.
inline constexpr const char* kOutputScaleUnit = "uGy/mAs per unit of beam-axis air-kerma sum";

// The calibration that carries the fitted output scale: the first output's voltage with the fitted
// tube (angle to 0.1°, filtration to 0.01 mm, as the conditions form receives them), at 100 cm, its output
// the fitted scale times the model's sum there, its note "fitted to QA measurements of <date>" with the
// model it was fitted with, with the attenuation table `tables`. Throws ModelError.
TubeCalibration FittedCalibration(const TubeFit& fit, const QaMeasurements& m, const ModelTable& tables);

}  // namespace orvane
