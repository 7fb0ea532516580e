// Corner finding of drawn paths by recursive chord splitting.
#include "algotest/algorithms/WireSelectionTool/CurveApproximator.h"

#include <cmath>

#include "algotest/algotest/algotest_assert.h"

namespace FindWires {

namespace {

// Perpendicular distance of p from the line through a and b, |cross(p - a, b - a)| / |b - a|; for
// a = (0, 0), b = (4, 0), p = (2, 3) it is |2 * 0 - 3 * 4| / 4 = 3.
float distanceFromChord(const algotest::ImagePoint& p, const algotest::ImagePoint& a, const algotest::ImagePoint& b) {
  const float dx = static_cast<float>(b.x - a.x);
  const float dy = static_cast<float>(b.y - a.y);
  const float px = static_cast<float>(p.x - a.x);
  const float py = static_cast<float>(p.y - a.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  // A closed run (both ends on one pixel) measures the distance from that pixel.
  if (length == 0.0f) return std::sqrt(px * px + py * py);
  return std::fabs(px * dy - py * dx) / length;
}

}  // namespace

CurveApproximator::CurveApproximator(float max_delta) : m_max_delta(max_delta) { ALGOTEST_ASSERT(max_delta>0); }

std::vector<algotest::ImagePoint> CurveApproximator::approximate(const algotest::ImagePath& path) const {
  std::vector<algotest::ImagePoint> corners;
  if (path.empty()) return corners;
  // A one-point path yields just that point; for two points the run (0, 1) adds the first and the
  // next line adds the last.
  approximateRun(path, 0, static_cast<int>(path.size()) - 1, corners);
  if (path.size() >= 2) corners.push_back(path.back());
  return corners;
}

void CurveApproximator::approximateRun(const algotest::ImagePath& path, int a, int b,
                                       std::vector<algotest::ImagePoint>& corners) const {
  // Runs push only their first point, so a split point shared by two runs is added once, by the
  // run it starts, and the corners come out in path order.
  if (b <= a + 1) {
    corners.push_back(path[a]);
    return;
  }
  int farthest = a + 1;
  float largest = -1.0f;
  for (int f = a + 1; f < b; ++f) {
    const float d = distanceFromChord(path[f], path[a], path[b]);
    // Strictly greater, so of equally far points the first one becomes the split.
    if (d > largest) {
      largest = d;
      farthest = f;
    }
  }
  if (largest <= m_max_delta) {
    corners.push_back(path[a]);
    return;
  }
  approximateRun(path, a, farthest, corners);
  approximateRun(path, farthest, b, corners);
}

}  // namespace FindWires
