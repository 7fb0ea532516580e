// How an animation's progress follows time: linear, the ease curves, or a damped spring.
#pragma once

namespace ui {

// Maps the fraction of the duration elapsed (0 to 1) to the fraction of the change shown.
class TimingCurve {
 public:
  static TimingCurve linear();
  static TimingCurve easeIn();
  static TimingCurve easeOut();
  static TimingCurve easeInOut();
  // A spring that settles within the duration: dampingRatio 1 just does not overshoot, smaller
  // values oscillate; initialVelocity is in changes per duration (1: as fast as a linear move).
  static TimingCurve spring(double dampingRatio, double initialVelocity);

  // Exactly 0 at 0 and 1 at 1 and beyond; a spring may overshoot in between.
  double progress(double elapsedFraction) const;

 private:
  enum class Kind { Bezier, Spring };
  TimingCurve(Kind kind, double p1, double p2, double p3, double p4) : m_kind(kind), m_p{p1, p2, p3, p4} {}

  Kind m_kind;
  // Bezier: the control points (x1, y1, x2, y2); spring: damping ratio and velocity.
  double m_p[4];
};

}  // namespace ui
