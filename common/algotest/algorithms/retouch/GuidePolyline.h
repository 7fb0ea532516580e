// A polyline of whole downscaled pixels and the distance of a point to it.
#pragma once

#include <vector>

#include "algotest/mathutils/vect.h"

namespace retouch {

// The guide line along which object removal takes its sources.
class GuidePolyline {
 public:
  void append(vect2<int> point) { m_points.push_back(point); }
  const std::vector<vect2<int>>& points() const { return m_points; }

  // Distance from (px, py) to the nearest point of the polyline; a polyline without points is
  // infinitely far.
  double distance(int px, int py) const;

 private:
  std::vector<vect2<int>> m_points;
};

}  // namespace retouch
