// Point-to-polyline distance over integer vertices.
#include "algotest/algorithms/retouch/GuidePolyline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace retouch {

double GuidePolyline::distance(int px, int py) const {
  // With no points, the distance is infinite.
  if (m_points.empty()) return std::numeric_limits<double>::infinity();
  auto squaredTo = [px, py](const vect2<int>& q) {
    const int64_t dx = px - q.x;
    const int64_t dy = py - q.y;
    return dx * dx + dy * dy;
  };
  // The first vertex is measured directly. A segment otherwise contributes only its end, or its
  // perpendicular distance, so a single point gives the distance to that point.
  int64_t best = squaredTo(m_points.front());
  for (size_t i = 0; i + 1 < m_points.size(); ++i) {
    const vect2<int>& a = m_points[i];
    const vect2<int>& b = m_points[i + 1];
    const int64_t length = (int64_t{b.x} - a.x) * (b.x - a.x) + (int64_t{b.y} - a.y) * (b.y - a.y);
    const int64_t toStart = squaredTo(a);
    const int64_t toEnd = squaredTo(b);
    int64_t candidate = toEnd;
    // The perpendicular foot lies on the segment: the perpendicular distance counts.
    if (std::llabs(toStart - toEnd) < length) {
      const int64_t cross = (int64_t{b.y} - a.y) * (px - b.x) - (int64_t{py} - b.y) * (b.x - a.x);
      // Integer division truncates the squared distance.
      candidate = cross * cross / length;
    }
    best = std::min(best, candidate);
  }
  return std::sqrt(static_cast<double>(best));
}

}  // namespace retouch
