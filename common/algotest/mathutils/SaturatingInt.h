// Floating-point values turned into int without undefined behaviour.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// The value truncated toward zero after clamping it in floating point to int's range: converting a
// value outside that range (a "no value" answer, a product of a huge size and a huge zoom) is
// undefined. NaN gives ifNaN.
inline int saturatingInt(double value, int ifNaN = 0) {
  if (std::isnan(value)) return ifNaN;
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, lowest, highest));
}
