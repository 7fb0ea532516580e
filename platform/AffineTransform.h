// A 2D affine transform as the drawing contexts and the view layer use it:
// x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include <cmath>

namespace platform {

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles turn from the x axis towards the y axis (clockwise when y grows downwards).
  // Quarter turns are exact: the rounding left in cos(π/2) would otherwise give a turned view a
  // trace of the other axis (a turned list drifting off its edge while it scrolls).
  static AffineTransform rotation(double radians) {
    const auto exact = [](double value) { return std::abs(value) < 1e-15 ? 0.0 : value; };
    const double cosine = exact(std::cos(radians)), sine = exact(std::sin(radians));
    return {cosine, sine, -sine, cosine, 0, 0};
  }

  bool isIdentity() const { return *this == AffineTransform{}; }
  // This transform applied first, then `then`.
  AffineTransform concat(const AffineTransform& then) const {
    return {a * then.a + b * then.c,          a * then.b + b * then.d,
            c * then.a + d * then.c,          c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx, tx * then.b + ty * then.d + then.ty};
  }
  // The transform that undoes this one; a singular transform (a zero scale) has no inverse and is
  // returned as it is.
  AffineTransform inverted() const {
    const double determinant = a * d - b * c;
    if (determinant == 0) return *this;
    const double ia = d / determinant, ib = -b / determinant, ic = -c / determinant, id = a / determinant;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
  }
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace platform
