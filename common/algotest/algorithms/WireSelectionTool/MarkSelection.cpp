// Rasterising a wire band into the removal mask.
#include "algotest/algorithms/WireSelectionTool/MarkSelection.h"

#include <algorithm>
#include <cstdlib>

namespace FindWires {

namespace {
constexpr unsigned char KMarked = 128;
}

void MarkSelection(algotest::ImageIndexer<unsigned char>& mask, vect2<int> p0, vect2<int> p1, int width) {
  if (width <= 0) return;
  int dx = p1.x - p0.x;
  int dy = p1.y - p0.y;
  int n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) {
    p0.x -= width / 2;
    dx = width;
    dy = 0;
    n = width;
  }
  // The band is stepped across along the axis the segment runs less along.
  const int ux = std::abs(dy) <= std::abs(dx) ? 0 : -dy;
  const int uy = std::abs(dy) <= std::abs(dx) ? dx : 0;
  const int ox = (ux * width + n) / n / 2;
  const int oy = (uy * width + n) / n / 2;
  for (int t = 0; t <= n; ++t) {
    for (int m = 0; m < width; ++m) {
      mask(p0.x - ox + dx * t / n + m * ux / n, p0.y - oy + dy * t / n + m * uy / n)[3] = KMarked;
    }
  }
}

}  // namespace FindWires
