// The geometry the magnifier placement uses to move along the circle of its offset.
#include "OpenGL/Tools/HintPlacement.h"

#include <algorithm>
#include <cmath>

namespace hint_placement {

int circleOffset(double radiusSquared, double distance) {
  const double d = std::trunc(distance);
  return static_cast<int>(std::sqrt(std::max(0.0, radiusSquared - d * d)));
}

}  // namespace hint_placement
