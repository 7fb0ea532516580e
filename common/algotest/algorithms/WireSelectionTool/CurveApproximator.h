// Simplifies a drawn path to the few corners that keep it within a tolerance.
#pragma once

#include <vector>

#include "algotest/algotest/ImagePath.h"

namespace FindWires {

// Recursive split at the point farthest from the chord: a run is kept as its first point when no
// point between lies farther than the tolerance (which must be positive) from the chord.
class CurveApproximator {
 public:
  explicit CurveApproximator(float max_delta);

  // The corners of path, its last point included when it has at least two.
  std::vector<algotest::ImagePoint> approximate(const algotest::ImagePath& path) const;

 private:
  void approximateRun(const algotest::ImagePath& path, int a, int b, std::vector<algotest::ImagePoint>& corners) const;

  float m_max_delta;
};

}  // namespace FindWires
