// Cubic Bézier timing and the damped spring.
#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

double bezier(double t, double p1, double p2) {
  // One coordinate of a cubic Bézier from 0 to 1 with control values p1 and p2.
  const double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

TimingCurve TimingCurve::linear() { return {Kind::Bezier, 0, 0, 1, 1}; }
TimingCurve TimingCurve::easeIn() { return {Kind::Bezier, 0.42, 0, 1, 1}; }
TimingCurve TimingCurve::easeOut() { return {Kind::Bezier, 0, 0, 0.58, 1}; }
TimingCurve TimingCurve::easeInOut() { return {Kind::Bezier, 0.42, 0, 0.58, 1}; }
TimingCurve TimingCurve::spring(double dampingRatio, double initialVelocity) {
  return {Kind::Spring, std::max(dampingRatio, 0.01), initialVelocity, 0, 0};
}

double TimingCurve::progress(double x) const {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  if (m_kind == Kind::Spring) {
    const double zeta = m_p[0], velocity = m_p[1];
    // Natural frequency chosen so that the envelope falls to a thousandth by the end.
    const double omega = std::log(1000.0) / std::min(zeta, 1.0);
    if (zeta >= 1) return 1 - std::exp(-omega * x) * (1 + (omega - velocity) * x);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * x) *
                   (std::cos(damped * x) + (zeta * omega - velocity) / damped * std::sin(damped * x));
  }
  // Solve bezier(t, x1, x2) = x by bisection (monotone for control x values in [0, 1]).
  double low = 0, high = 1, t = x;
  for (int i = 0; i < 60; ++i) {
    t = (low + high) / 2;
    (bezier(t, m_p[0], m_p[2]) < x ? low : high) = t;
  }
  return bezier(t, m_p[1], m_p[3]);
}

}  // namespace ui
