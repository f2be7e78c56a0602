#pragma once
// Natural cubic spline through N knots (second derivative 0 at both ends): C2-smooth interpolation of
// tabulated physics data. Outside the knots the end polynomials are not extended: x is taken at the
// nearer end.
#include <algorithm>
#include <array>
#include <cstddef>

namespace orvane::physics {

// Second derivatives at the knots x (rising) of the natural spline through y.
template <std::size_t N>
std::array<double, N> SplineSecondDerivatives(const std::array<double, N>& x,
                                              const std::array<double, N>& y) {
  static_assert(N >= 3);
  // Tridiagonal system for the inner knots, solved by elimination downwards and substitution upwards.
  std::array<double, N> m{}, diagonal{}, right{};
  for (std::size_t k = 1; k + 1 < N; ++k) {
    const double hBelow = x[k] - x[k - 1], hAbove = x[k + 1] - x[k];
    diagonal[k] = 2.0 * (hBelow + hAbove);
    right[k] = 6.0 * ((y[k + 1] - y[k]) / hAbove - (y[k] - y[k - 1]) / hBelow);
    if (k > 1) {
      const double factor = hBelow / diagonal[k - 1];
      diagonal[k] -= factor * hBelow;
      right[k] -= factor * right[k - 1];
    }
  }
  for (std::size_t k = N - 2; k >= 1; --k) {
    const double hAbove = x[k + 1] - x[k];
    m[k] = (right[k] - hAbove * m[k + 1]) / diagonal[k];
  }
  return m;
}

// The spline through (x, y) with second derivatives m, at xv.
template <std::size_t N>
double SplineAt(const std::array<double, N>& x, const std::array<double, N>& y,
                const std::array<double, N>& m, double xv) {
  if (!(xv > x[0])) return y[0];
  if (!(xv < x[N - 1])) return y[N - 1];
  // The interval [x[k], x[k + 1]] with x[k + 1] the first knot at or above xv.
  const std::size_t k =
      static_cast<std::size_t>(std::lower_bound(x.begin() + 1, x.end(), xv) - x.begin()) - 1;
  const double h = x[k + 1] - x[k];
  const double a = (x[k + 1] - xv) / h, b = (xv - x[k]) / h;
  return a * y[k] + b * y[k + 1] + ((a * a * a - a) * m[k] + (b * b * b - b) * m[k + 1]) * (h * h) / 6.0;
}

}  // namespace orvane::physics
